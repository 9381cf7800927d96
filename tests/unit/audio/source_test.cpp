// SoundSource on the headless recorder and the virtual clock: what `sounds`
// reports (audible or not), one-shots that end after their length, loops,
// play-on-enable, muting, the app's pause, copies and destruction.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>

#include "platform/audio/AudioService.h"
#include "platform/audio/ClipNames.h"
#include "platform/audio/RecorderDevice.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/Engine.h"

using namespace sr;

namespace {

// The step handed to engine.frame(), so the tests' time advances by counted frames and not by the
// wall clock.
constexpr double kFrame = 1.0 / 60.0;

// Members are built in this order and destroyed in reverse, so the audio service goes away before
// the engine. Each test gets a fresh set, with the clock at zero and an empty record of starts.
struct SourceTest : ::testing::Test {
    Engine engine;
    AudioService audio{AudioOutput::Recorder};
    ClipRef click = AudioService::clip(clipnames::kBtnClick);
    ClipRef music = AudioService::clip(clipnames::kBgMusic1);
    ClipRef slow = AudioService::clip(clipnames::kShootSlow);

    // Only the object is named here, with "Source" appended; the sound source's own name stays
    // unset. The recorder test relies on that to see the fallback to the object's name.
    SoundSource* makeSource(const std::string& name) {
        return SceneObject::create(name + "Source")->addComponent<SoundSource>();
    }
    SoundSource* effects() {
        SoundSource* s = makeSource("effect");
        s->setSourceName("effect");
        return s;
    }
    /// Advances whole frames until `seconds` of real time have passed.
    void run(double seconds) {
        // Rounds up to whole frames. The small subtraction keeps a division that lands a hair
        // above a whole number, such as 30.000000000000004, from costing an extra frame.
        for (int i = 0, n = static_cast<int>(std::ceil(seconds / kFrame - 1e-9)); i < n; ++i) engine.frame(kFrame);
    }
    // Empties the record as it reads it, so each call returns only the starts since the previous
    // one.
    std::vector<StartedSound> sounds() { return audio.takeStartedSounds(); }
};

}  // namespace

TEST_F(SourceTest, RecorderListsEachStartWithItsSourceAndAudibility) {
    ASSERT_TRUE(click && music);
    SoundSource* fx = effects();
    SoundSource* bg = makeSource("music");
    bg->setSourceName("music");
    bg->setClip(music);
    bg->setLoop(true);

    fx->playOneShot(click);
    bg->play();
    fx->setVolume(0.0f);
    fx->playOneShot(click);  // volume 0: started, not heard
    fx->setVolume(1.0f);
    fx->playOneShot(click, 0.0f);  // a zero scale is silent too
    fx->setEnabled(false);
    fx->playOneShot(click);  // disabled: recorded, nothing plays
    // Entries are in order of starting, and audibility is taken at the moment of the start: the
    // first click stays true although the volume drops to 0 later. A start on a disabled source is
    // listed too, as not audible.
    EXPECT_EQ(sounds(), (std::vector<StartedSound>{{"BtnClick", "effect", true},
                                                  {"BgMusic_1", "music", true},
                                                  {"BtnClick", "effect", false},
                                                  {"BtnClick", "effect", false},
                                                  {"BtnClick", "effect", false}}));
    EXPECT_TRUE(sounds().empty()) << "taking the record clears it";
    EXPECT_FALSE(fx->isPlaying()) << "disabling stopped everything on the source";

    // An unnamed source reports its object's name; the console's JSON keeps key order.
    SoundSource* plain = makeSource("ui");
    plain->playOneShot(click);
    EXPECT_EQ(startedSoundsJson(sounds()).dump(), R"([{"clip":"BtnClick","source":"uiSource","audible":true}])");
    EXPECT_EQ(startedSoundsJson({}).dump(), "[]");
}

TEST_F(SourceTest, OneShotStopsOnceItsLengthHasPassed) {
    SoundSource* fx = effects();
    fx->playOneShot(slow);
    const double length = slow->lengthSeconds();
    // Slow motion: time scale 0 does not hold a sound back (it runs on real time).
    engine.time().timeScale = 0.0f;
    // Rounding up adds less than one frame, so this stops more than one frame short of the end.
    // The two frames run afterwards then reach or pass it.
    run(length - 2 * kFrame);
    EXPECT_TRUE(fx->isPlaying());
    EXPECT_EQ(fx->playingOneShots(), 1);
    run(2 * kFrame);
    EXPECT_FALSE(fx->isPlaying());
    EXPECT_EQ(fx->playingOneShots(), 0);
    EXPECT_EQ(audio.recorder()->voiceCount(), 0u) << "finished voices are released, not kept";
}

TEST_F(SourceTest, OneShotsOverlapAndPlayDoesNotCutThem) {
    SoundSource* fx = effects();
    fx->setClip(music);
    fx->playOneShot(click);
    fx->playOneShot(AudioService::clip(clipnames::kType1));  // same frame: both play
    fx->play();
    // play() has a voice of its own that is not counted as a one-shot, so the source reports 2
    // while the recorder holds 3.
    EXPECT_EQ(fx->playingOneShots(), 2);
    EXPECT_EQ(sounds().size(), 3u);
    EXPECT_EQ(audio.recorder()->voiceCount(), 3u);
    fx->stop();
    EXPECT_FALSE(fx->isPlaying());
    EXPECT_EQ(audio.recorder()->voiceCount(), 0u);
}

TEST_F(SourceTest, LoopKeepsPlayingAndItsPositionWraps) {
    SoundSource* bg = makeSource("music");
    // The click serves as the loop because it is far shorter than the half second run below, so
    // the position has to wrap.
    bg->setClip(click);
    bg->setLoop(true);
    bg->play();
    run(0.5);
    EXPECT_TRUE(bg->isPlaying());
    EXPECT_LT(bg->time(), click->lengthSeconds());
    // Comparing with the engine's clock works because play() was called before the first frame, at
    // time zero.
    EXPECT_NEAR(bg->time(), std::fmod(engine.time().unscaledTime, click->lengthSeconds()), 1e-9);
    // play() restarts from the start; a new clip stops the old one.
    bg->play();
    EXPECT_DOUBLE_EQ(bg->time(), 0.0);
    bg->setClip(music);
    EXPECT_FALSE(bg->isPlaying());
}

TEST_F(SourceTest, PlayOnEnableStartsWhenEnabledAndStopsWhenDisabled) {
    // Set up on an inactive object, as a scene would before it goes live.
    auto object = SceneObject::create("music");
    // Must come before the component is added: on an active object the source would be enabled at
    // once, before its clip and play-on-enable are set.
    object->setActive(false);
    auto* bg = object->addComponent<SoundSource>();
    bg->setSourceName("music");
    bg->setClip(music);
    bg->setLoop(true);
    bg->setPlayOnEnable(true);
    EXPECT_TRUE(sounds().empty());

    object->setActive(true);
    EXPECT_TRUE(bg->isPlaying());
    EXPECT_EQ(sounds(), (std::vector<StartedSound>{{"BgMusic_1", "music", true}}));
    run(1.0);

    // The music switch: off stops it, a play() while off is silent, on restarts it.
    bg->setEnabled(false);
    EXPECT_FALSE(bg->isPlaying());
    bg->play();
    EXPECT_FALSE(bg->isPlaying());
    bg->setEnabled(true);
    EXPECT_TRUE(bg->isPlaying());
    EXPECT_DOUBLE_EQ(bg->time(), 0.0) << "restarted from the beginning";
    // The first entry is the play() made while switched off, the second the restart on enabling.
    // Switching off adds no entry.
    EXPECT_EQ(sounds(), (std::vector<StartedSound>{{"BgMusic_1", "music", false}, {"BgMusic_1", "music", true}}));
}

TEST_F(SourceTest, VolumeIsClampedAndFollowedByPlayingVoices) {
    SoundSource* fx = effects();
    fx->setVolume(0.5f);
    fx->playOneShot(slow, 0.5f);
    ASSERT_EQ(audio.recorder()->voiceCount(), 1u);
    // A reference into the recorder's own voice, so the checks below see each gain change. No
    // frame runs in this test, so the voice cannot finish and be released under it.
    const auto& voice = audio.recorder()->voices().begin()->second;
    EXPECT_FLOAT_EQ(voice.gain, 0.25f) << "volume × one-shot scale";
    fx->setVolume(2.0f);
    EXPECT_FLOAT_EQ(fx->volume(), 1.0f);
    // 2.0 is cut to 1.0 and the one-shot's scale of 0.5 still applies, giving 1.0 * 0.5.
    EXPECT_FLOAT_EQ(voice.gain, 0.5f) << "a fade reaches sounds already playing";
    fx->setVolume(-1.0f);
    EXPECT_FLOAT_EQ(fx->volume(), 0.0f);
    EXPECT_FLOAT_EQ(voice.gain, 0.0f);
    EXPECT_FALSE(fx->audible());
    // NaN compares false with both bounds, so an ordinary clamp would pass it on into the gain.
    fx->setVolume(std::nanf(""));
    EXPECT_FLOAT_EQ(fx->volume(), 0.0f);
    fx->setVolume(0.8f);
    EXPECT_TRUE(fx->audible());
}

TEST_F(SourceTest, AppPauseFreezesPlaybackWithTheClock) {
    SoundSource* fx = effects();
    fx->playOneShot(click);
    engine.setAppPaused(true);
    // One second is several times the click's length, so the sound would be over if the pause did
    // not hold the clock.
    run(1.0);  // a full-screen ad: no time passes for the game
    EXPECT_TRUE(fx->isPlaying());
    engine.setAppPaused(false);
    run(click->lengthSeconds() + kFrame);
    EXPECT_FALSE(fx->isPlaying());
}

TEST_F(SourceTest, CopiesStartSilentAndDestroyedSourcesStop) {
    auto original = SceneObject::create("effect");
    auto* fx = original->addComponent<SoundSource>();
    fx->setVolume(0.7f);
    fx->setClip(music);
    fx->setLoop(true);
    fx->play();
    auto copy = SceneObject::clone(*original, {0, 0, 0}, glm::quat(1, 0, 0, 0));
    auto* twin = copy->getComponent<SoundSource>();
    ASSERT_TRUE(twin);
    EXPECT_FLOAT_EQ(twin->volume(), 0.7f);
    EXPECT_EQ(twin->clip(), music);
    // A copy takes over the settings but not the playback, even though the original is playing at
    // the time.
    EXPECT_FALSE(twin->isPlaying());

    SceneObject::destroy(original.get());
    engine.frame(kFrame);
    // Zero covers both objects: the original's looping voice ended with it, and the copy never
    // started one.
    EXPECT_EQ(audio.recorder()->voiceCount(), 0u);
}

// Uses TEST and not the fixture, which would install an audio service. The first check also
// requires that services from earlier tests have unregistered themselves.
TEST(SoundSourceAlone, WithoutAServiceSourcesStillKeepTime) {
    // Other subsystems' tests may run with no audio installed.
    Engine engine;
    ASSERT_EQ(AudioService::current(), nullptr);
    {
        AudioService outer(AudioOutput::Recorder);
        {
            // Services nest: constructing one makes it current, and destroying it brings back the
            // one before, down to none.
            AudioService inner(AudioOutput::Recorder);
            EXPECT_EQ(AudioService::current(), &inner);
        }
        EXPECT_EQ(AudioService::current(), &outer) << "the replaced service is current again";
    }
    EXPECT_EQ(AudioService::current(), nullptr);
    ClipRef click = AudioService::clip(clipnames::kBtnClick);  // the standard library, without a service
    ASSERT_TRUE(click);
    auto* fx = SceneObject::create("effect")->addComponent<SoundSource>();
    fx->playOneShot(click);
    EXPECT_TRUE(fx->isPlaying());
    // Ten frames are about 0.167 s, which has to cover the whole click. The source keeps time from
    // its clip's length, with no device behind it.
    for (int i = 0; i < 10; ++i) engine.frame(kFrame);
    EXPECT_FALSE(fx->isPlaying());
}

TEST_F(SourceTest, PlayersMixMultipliesEveryVoiceAndReachesSoundsAlreadyPlaying) {
    SoundSource* fx = effects();
    fx->setVolume(0.8f);
    float effectsBus = 0.5f;
    // The function captures effectsBus by reference, so assigning to the variable later changes
    // what it returns.
    SoundSource::setBusGain([&](std::string_view source) { return source == "effect" ? effectsBus : 1.0f; });
    fx->playOneShot(slow);
    const auto& voice = audio.recorder()->voices().begin()->second;
    EXPECT_FLOAT_EQ(voice.gain, 0.4f) << "source volume × the player's effects mix";
    effectsBus = 0.0f;
    // No frame runs in this test, so this call has to carry the new mix to the voice that is
    // already playing.
    SoundSource::refreshBusGains();
    EXPECT_FLOAT_EQ(voice.gain, 0.0f);
    EXPECT_TRUE(fx->audible()) << "the game's own switch and volume decide audibility, not the slider";
    // The function is static, shared by all sources, and refers to a local variable. Left in place
    // it would outlive that variable and affect later tests.
    SoundSource::setBusGain(nullptr);
    SoundSource::refreshBusGains();
    EXPECT_FLOAT_EQ(voice.gain, 0.8f);
}
