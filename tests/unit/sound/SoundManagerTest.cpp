// The sound manager on the real engine and the headless recorder: one
// instance for the run, switches that are the sources' enabled flags,
// overlapping effects, and the hub's two switch events.
#include <gtest/gtest.h>

#include <memory>

#include "content/Scenes.h"
#include "platform/audio/AudioService.h"
#include "platform/core/Engine.h"
#include "platform/tween/Tween.h"
#include "run/EventManager.h"
#include "sound/SoundManager.h"

namespace sr::game {
namespace {

// One step of a 60 Hz clock, in seconds. The music test counts on it: 120 such frames are about 2
// seconds.
constexpr double kFrame = 1.0 / 60.0;

// SetUp leaves the first scene's music start in the recorder, so a test that counts later starts
// calls started() first to drain it.
struct SoundManagerTest : ::testing::Test {
    Engine engine;
    // Declared after the engine, so it is destroyed before it.
    std::unique_ptr<AudioService> audio = std::make_unique<AudioService>(AudioOutput::Recorder);

    void SetUp() override {
        tween::install(engine);
        // Two screens that both place the managers, as every scene of the game does.
        for (const char* name : {"First", "Second"})
            engine.registerScene(name, [](Scene&) {
                content::buildEventHub();
                content::buildSoundManager();
            });
        // The load builds the objects. The frame after it lets them start, so the music is already
        // playing when a test body begins.
        engine.loadSceneNow("First");
        engine.frame(kFrame);
    }
    // Needs a loaded scene: the static instance is dereferenced without a null check.
    SoundManager& manager() { return *SoundManager::instance; }
    SoundSource& effects() { return *manager().sourceEffect; }
    SoundSource& music() { return *manager().sourceMusic; }
    // Hands over the starts recorded since the last call and empties the list, so two calls in a
    // row give the second one only what is new.
    std::vector<StartedSound> started() { return audio->takeStartedSounds(); }
};

TEST_F(SoundManagerTest, MusicStartsByItselfOnceAndLoops) {
    auto s = started();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0], (StartedSound{"BgMusic_1", "music", true}));
    EXPECT_TRUE(music().isPlaying());
    EXPECT_TRUE(music().loop());
}

TEST_F(SoundManagerTest, EnteringTheSceneAgainKeepsOneManagerWithItsState) {
    SoundManager* first = SoundManager::instance;
    effects().setEnabled(false);
    started();
    // The second scene's builder places another hub and manager. The counts below would be 2
    // managers and 4 sources if that copy stayed.
    engine.loadSceneNow("Second");
    engine.frame(kFrame);
    EXPECT_EQ(SoundManager::instance, first);
    EXPECT_EQ(engine.findAll<SoundManager>(true).size(), 1u);
    EXPECT_EQ(engine.findAll<SoundSource>(true).size(), 2u);
    EXPECT_FALSE(effects().enabled());  // the switch state survives the change
    EXPECT_TRUE(music().isPlaying());
    EXPECT_TRUE(started().empty());     // the copy's music source never woke
}

// A play on a disabled source is still recorded, with its third field false. That is why three
// plays give three entries, the first two inaudible and the last audible.
TEST_F(SoundManagerTest, EffectsOffAreSilentAndOnAgainNeedsNoOtherCall) {
    started();
    effects().setEnabled(false);
    manager().Play_BtnClick();
    manager().Play_unlock();
    effects().setEnabled(true);
    manager().Play_PlayType_1();
    auto s = started();
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0], (StartedSound{"BtnClick", "effect", false}));
    EXPECT_EQ(s[1], (StartedSound{"unlock", "effect", false}));
    EXPECT_EQ(s[2], (StartedSound{"type_1", "effect", true}));
}

TEST_F(SoundManagerTest, EffectsFiredInOneFrameOverlap) {
    started();
    manager().Play_BtnClick();
    manager().Play_PlayType_1();
    EXPECT_EQ(effects().playingOneShots(), 2);
    // The count is taken again after a frame, which shows that both one-shots live on past the
    // call that fired them.
    engine.frame(kFrame);
    EXPECT_EQ(effects().playingOneShots(), 2);  // neither cut the other
    EXPECT_EQ(started().size(), 2u);
}

TEST_F(SoundManagerTest, EveryPlayOperationFiresItsClipOnTheEffectsSource) {
    started();
    struct Case {
        // A pointer to member function, so one loop can drive all eight operations. The call needs
        // the parentheses around manager().*c.op, because the call operator binds tighter than .*
        // does.
        void (SoundManager::*op)();
        const char* clip;
    };
    const Case cases[] = {
        {&SoundManager::Play_BtnClick, "BtnClick"},       {&SoundManager::Play_PlayType_1, "type_1"},
        {&SoundManager::Play_PlayType_2, "type_2"},       {&SoundManager::Play_unlock, "unlock"},
        {&SoundManager::Play_CoinsCollect, "CoinsCollect"}, {&SoundManager::Play_Shoot_slow, "shoot_slow"},
        {&SoundManager::Play_BloodHit, "bloodHit"},       {&SoundManager::Play_ArrowThrow, "ArrowThrow"},
    };
    for (const Case& c : cases) {
        (manager().*c.op)();
        // Drained on each pass, so a size of 1 means that this operation started one sound and no
        // second one.
        auto s = started();
        ASSERT_EQ(s.size(), 1u) << c.clip;
        EXPECT_EQ(s[0], (StartedSound{c.clip, "effect", true}));
    }
    // Kept out of the table because it plays on the music source, while the loop expects "effect".
    manager().Play_BgMusic_1();
    EXPECT_EQ(started(), (std::vector<StartedSound>{{"BgMusic_1", "music", true}}));
}

TEST_F(SoundManagerTest, MusicEventSilencesThenRestartsFromTheStart) {
    started();
    // 120 frames of 1/60 s make 2.0 s of play. The limit of 1.9 leaves a few frames of slack for
    // when the clip's clock began.
    for (int i = 0; i < 120; ++i) engine.frame(kFrame);
    EXPECT_GT(music().time(), 1.9);

    EventManager::instance->OnMusicOnOff.raise();
    EXPECT_FALSE(music().enabled());
    EXPECT_FALSE(music().isPlaying());
    // Switching off also leaves a start in the record, marked inaudible because the source is
    // disabled by then.
    EXPECT_EQ(started(), (std::vector<StartedSound>{{"BgMusic_1", "music", false}}));

    EventManager::instance->OnMusicOnOff.raise();
    EXPECT_TRUE(music().enabled());
    EXPECT_TRUE(music().isPlaying());
    EXPECT_DOUBLE_EQ(music().time(), 0.0);
    // The number of starts is left open here. The restart itself is shown by the time of 0.0
    // above, and this loop checks that what was recorded is audible music.
    for (const StartedSound& s : started()) EXPECT_EQ(s, (StartedSound{"BgMusic_1", "music", true}));
}

TEST_F(SoundManagerTest, EffectsEventFlipsTheEffectsSource) {
    // No frame runs between the raise and the check, so the switch has to flip inside raise()
    // itself.
    EventManager::instance->OnSoundOnOff.raise();
    EXPECT_FALSE(effects().enabled());
    EventManager::instance->OnSoundOnOff.raise();
    EXPECT_TRUE(effects().enabled());
}

}  // namespace
}  // namespace sr::game
