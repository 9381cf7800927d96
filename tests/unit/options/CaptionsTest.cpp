// Captions word every sound worth a caption: the animals' calls as the
// species table words them, the game's own sounds as before, nothing else;
// in Hunter mode a sound in the world also says where it came from.
#include <gtest/gtest.h>

#include <string>

#include "options/Captions.h"
#include "platform/audio/ClipNames.h"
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
        EXPECT_EQ(Captions::directionWords(ears, right, c.at), c.words) << c.at.x << " " << c.at.z;
    // Turned to face +X (right hand −Z): what lay to the right lies ahead.
    EXPECT_EQ(Captions::directionWords(ears, {0, 0, -1}, {30, 0, 0}), "ahead");
    EXPECT_EQ(Captions::withDirection("[An elephant trumpets]", "far left"), "[An elephant trumpets, far left]");
    EXPECT_EQ(Captions::withDirection("[Gunshot]", ""), "[Gunshot]");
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
