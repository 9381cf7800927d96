// Captions word every sound worth a caption: the animals' calls as the
// species table words them, the game's own sounds as before, nothing else;
// in Hunter mode a sound in the world also says where it came from.
#include <gtest/gtest.h>

#include <string>

#include "options/CaptionDirection.h"
#include "options/Captions.h"
#include "options/OptionsStore.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/ClipNames.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/Engine.h"
#include "run/HuntRules.h"
#include "run/SpeciesTable.h"

namespace sr::game {
namespace {

TEST(Captions, EachAnimalCallIsCaptionedAsItsSpeciesRowSays) {
    int calls = 0;
    for (const SpeciesRow& row : kSpeciesTable) {
        if (row.callClip.empty()) continue;
        ++calls;
        EXPECT_EQ(Captions::captionFor(row.callClip), row.callCaption) << row.name;
    }
    EXPECT_EQ(calls, 3);
}

TEST(Captions, HunterModesCallsAreCaptionedTooOneCallASpeciesAtMost) {
    int calls = 0;
    for (const SpeciesRow& row : kSpeciesTable) {
        if (row.hunterCallClip.empty()) continue;
        ++calls;
        EXPECT_TRUE(row.callClip.empty()) << row.name;
        EXPECT_EQ(Captions::captionFor(row.hunterCallClip), row.hunterCallCaption) << row.name;
        EXPECT_EQ(callClipOf(row, true), row.hunterCallClip);
        EXPECT_EQ(callClipOf(row, false), "") << row.name << " is quiet in Classic";
    }
    EXPECT_EQ(calls, 10);   // every species but the giraffe has a voice
    EXPECT_EQ(callClipOf(*findSpecies("Giraffe"), true), "");
    EXPECT_EQ(callClipOf(*findSpecies("Zebra"), false), clipnames::kZebraBray);
}

// Ears at the origin facing +Z (right hand +X).
TEST(Captions, ASoundsDirectionFromTheEars) {
    const glm::vec3 ears(0.0f, 1.5f, 0.0f), right(1.0f, 0.0f, 0.0f);
    const struct {
        glm::vec3 at;
        const char* words;
    } cases[] = {
        {{0, 0, 50}, "ahead"},         {{-120, 0, 10}, "far left"},    {{30, 0, 0}, "right"},
        {{0, 0, -10}, "close behind"}, {{10, 0, 15}, "close ahead"},   {{-60, 0, -61}, "far behind"},
        {{0, 5, 0.5f}, ""},            {{-50, 0, 49}, "left"},          {{50, 0, 51}, "ahead"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(soundDirectionWords(ears, right, c.at), c.words) << c.at.x << " " << c.at.z;
    // Turned to face +X (right hand −Z): what lay to the right lies ahead.
    EXPECT_EQ(soundDirectionWords(ears, {0, 0, -1}, {30, 0, 0}), "ahead");
    EXPECT_EQ(captionWithDirection("[An elephant trumpets]", "far left"), "[An elephant trumpets, far left]");
    EXPECT_EQ(captionWithDirection("[Gunshot]", ""), "[Gunshot]");
}

// On the engine: a lion heard far to the left of the ears, a zebra close
// behind; Hunter mode says so, Classic words them as it always has.
TEST(Captions, InHunterModeAPlacedSoundSaysWhereItCameFrom) {
    Engine engine;
    AudioService audio(AudioOutput::Recorder);
    auto store = OptionsStore::inMemory();
    ASSERT_FALSE(store->setText("access.captions", "true"));
    auto previous = OptionsStore::install(std::move(store));
    engine.registerScene("Hunt", [](Scene&) {
        SceneObject::create("camera")->addComponent<AudioListener>();   // at the origin, facing +Z
        SceneObject::create("Captions")->addComponent<Captions>();
        SceneObject::create("world")->addComponent<SoundSource>()->setSourceName("world");
    });
    engine.loadSceneNow("Hunt");
    engine.frame(1.0 / 60.0);
    for (GameMode mode : {GameMode::Hunter, GameMode::Classic}) {
        HuntRules::mode = mode;
        SoundSource* world = engine.findAll<SoundSource>().front();
        world->playOneShotAt(AudioService::clip(clipnames::kLionRoar), {-120.0f, 0.0f, 10.0f});
        world->playOneShotAt(AudioService::clip(clipnames::kZebraBray), {2.0f, 0.0f, -12.0f});
        engine.frame(1.0 / 60.0);
        const auto shown = Captions::instance->shown();
        ASSERT_GE(shown.size(), 2u);
        const bool hunter = mode == GameMode::Hunter;
        EXPECT_EQ(shown[shown.size() - 2], hunter ? "[A lion roars, far left]" : "[A lion roars]");
        EXPECT_EQ(shown.back(), hunter ? "[A zebra brays, close behind]" : "[A zebra brays]");
    }
    HuntRules::mode = GameMode::Classic;
    OptionsStore::install(std::move(previous));
}

TEST(Captions, EveryCaptionedClipAndSomeThatAreNot) {
    using namespace clipnames;
    const std::pair<const char*, std::string> cases[] = {
        {kGunshot, "[Gunshot]"},
        {kShootSlow, "[Gunshot, slow motion]"},
        {kGunEmpty, "[Empty click: no bullets]"},
        {kBowRelease, "[Arrow loosed]"},
        {kArrowThrow, "[Arrow flies]"},
        {kLionRoar, "[A lion roars]"},
        {kElephantTrumpet, "[An elephant trumpets]"},
        {kZebraBray, "[A zebra brays]"},
        {kHyenaWhoop, "[A hyena whoops]"},
        {kCamelGroan, "[A camel groans]"},
        {kHorseNeigh, "[Your horse neighs]"},
        {kUnlock, "[Unlock chime]"},
        {kBtnClick, ""},
        {kHoovesWalk, ""},
        {"", ""},
        {"Zebra", ""},   // a species' name is not its call
        {"ZEBRA_BRAY", ""},
    };
    for (const auto& [clip, caption] : cases) EXPECT_EQ(Captions::captionFor(clip), caption) << '"' << clip << '"';
}

}  // namespace
}  // namespace sr::game
