// The SDL2_mixer device on SDL's dummy driver: what it actually outputs.
// A muted source (disabled, or at volume 0) leaves the mixed stream all
// zeros; an audible one does not; every clip of the game plays through it.
//
// The dummy driver pulls audio at real-time pace, so these tests wait for a
// number of mixed frames (a fraction of a second each), never for game time.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/ClipNames.h"
#include "platform/audio/MixerDevice.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

using namespace sr;

namespace {

struct MixerTest : ::testing::Test {
    static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 0); }

    Engine engine;
    std::unique_ptr<AudioService> audio;
    MixerDevice* mixer = nullptr;

    void SetUp() override {
        audio = std::make_unique<AudioService>(AudioOutput::Mixer);
        mixer = audio->mixer();
        if (!mixer) GTEST_SKIP() << "no SDL audio driver here";
        audio->clips().finishWarming();  // every clip ready: no pending starts
    }

    SoundSource* source(const char* name) {
        auto* s = SceneObject::create(name)->addComponent<SoundSource>();
        s->setSourceName(name);
        return s;
    }

    /// Lets the mixer produce at least `frames` more frames (real time).
    MixerDevice::OutputStats mixFor(std::uint64_t frames) {
        mixer->resetOutputStats();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (mixer->outputStats().frames < frames && std::chrono::steady_clock::now() < deadline) {
            audio->update();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        auto stats = mixer->outputStats();
        EXPECT_GE(stats.frames, frames) << "the mixer stopped pulling audio";
        return stats;
    }
};

constexpr std::uint64_t kProbeFrames = 4096;  // about 0.1 s at 44.1 kHz

}  // namespace

TEST_F(MixerTest, MutedSourcesOutputExactSilence) {
    ClipRef music = AudioService::clip(clipnames::kBgMusic1);
    SoundSource* bg = source("music");
    bg->setClip(music);
    bg->setLoop(true);

    bg->setEnabled(false);
    bg->play();  // the music switch is off
    source("effect")->setEnabled(false);
    EXPECT_EQ(mixFor(kProbeFrames).peak, 0.0f);

    // Enabled at volume 0 (a fade's bottom): playing, and still all zeros.
    bg->setVolume(0.0f);
    bg->setEnabled(true);
    bg->play();
    EXPECT_TRUE(bg->isPlaying());
    EXPECT_EQ(mixFor(kProbeFrames).peak, 0.0f);

    // The same source turned up is heard: the probe does see sound.
    bg->setVolume(0.6f);
    EXPECT_GT(mixFor(kProbeFrames).peak, 0.01f);

    // Switched off while playing: after the short stop fade, silence again.
    bg->setEnabled(false);
    mixFor(kProbeFrames);
    EXPECT_EQ(mixFor(kProbeFrames).peak, 0.0f);
}

TEST_F(MixerTest, APlacedSoundBeyondItsFarDistanceIsSilentAndHeardWhenTheListenerNears) {
    auto ears = SceneObject::create("ears");
    ears->addComponent<AudioListener>();
    ears->transform().setPosition({0, 0, 500});
    ClipRef ambience = AudioService::clip(clipnames::kSavannaAmbience);   // 20 s: outlasts the test
    SoundSource* world = source("world");
    world->setFalloff({5.0f, 100.0f});
    world->playOneShotAt(ambience, {0, 0, 0});
    EXPECT_EQ(mixFor(kProbeFrames).peak, 0.0f);

    // Ridden up to it, off to one side: level and balance follow on the next frame.
    ears->transform().setPosition({3, 0, 0});
    engine.frame(1.0 / 60.0);
    EXPECT_GT(mixFor(kProbeFrames).peak, 0.01f);
    world->stop();
}

TEST_F(MixerTest, EveryClipPlaysWithoutErrors) {
    Log::clear();
    SoundSource* fx = source("effect");
    fx->setVolume(0.5f);
    for (const ClipRef& clip : audio->clips().all()) fx->playOneShot(clip);
    EXPECT_GT(mixer->busyChannels(), 0);
    auto stats = mixFor(kProbeFrames);
    EXPECT_GT(stats.peak, 0.0f);
    EXPECT_LE(stats.peak, 1.0f);
    for (const std::string& line : Log::lines())
        EXPECT_EQ(line.find("failed"), std::string::npos) << line;
    fx->stop();
    mixFor(kProbeFrames);
    EXPECT_EQ(mixer->busyChannels(), 0) << "stopped voices free their channels";
    EXPECT_EQ(audio->takeStartedSounds().size(), audio->clips().all().size()) << "the mixer keeps the record too";
}

TEST_F(MixerTest, PendingClipStartsOnceSynthesized) {
    // A clip still being made on another thread is not waited for: the
    // voice starts on a later update().
    std::atomic<bool> release{false};
    auto clip = std::make_shared<AudioClip>("slow-to-make", 0.5, 1, false, ClipKind::Effect, [&](const AudioClip& c) {
        while (!release) std::this_thread::yield();
        return std::vector<std::int16_t>(c.frameCount(), 8000);
    });
    std::thread maker([&] { clip->pcm(); });
    while (!clip->synthesizing()) std::this_thread::yield();
    SoundSource* fx = source("effect");
    fx->playOneShot(clip);
    EXPECT_EQ(mixer->pendingVoices(), 1u);
    release = true;
    maker.join();
    audio->update();
    EXPECT_EQ(mixer->pendingVoices(), 0u);
    EXPECT_GT(mixFor(kProbeFrames).peak, 0.1f);  // 8000 / 32767 less the headroom
}

TEST_F(MixerTest, AClipNobodyMakesIsMadeOffTheCallersThread) {
    // Playing a clip whose samples do not exist yet never blocks the caller
    // (the main menu's music before the first frame): it is made elsewhere.
    std::atomic<bool> release{false};
    std::atomic<std::thread::id> madeOn{};
    auto clip = std::make_shared<AudioClip>("made-on-demand", 0.5, 1, false, ClipKind::Effect, [&](const AudioClip& c) {
        madeOn = std::this_thread::get_id();
        while (!release) std::this_thread::yield();
        return std::vector<std::int16_t>(c.frameCount(), 8000);
    });
    SoundSource* fx = source("effect");
    fx->playOneShot(clip);
    fx->playOneShot(clip);  // asked twice while it is made: still made once
    EXPECT_EQ(mixer->pendingVoices(), 2u);
    release = true;
    while (!clip->synthesized()) std::this_thread::yield();
    EXPECT_NE(madeOn.load(), std::this_thread::get_id());
    audio->update();
    EXPECT_EQ(mixer->pendingVoices(), 0u);
    EXPECT_GT(mixFor(kProbeFrames).peak, 0.1f);
}

TEST(MixerFallback, NoSoundDeviceMeansTheRecorderAndALogLine) {
    // A machine without a usable driver still runs the game, silently.
    const char* saved = std::getenv("SDL_AUDIODRIVER");
    const std::string previous = saved ? saved : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    Log::clear();
    {
        AudioService audio(AudioOutput::Mixer);
        EXPECT_EQ(audio.mixer(), nullptr);
        ASSERT_NE(audio.recorder(), nullptr);
        EXPECT_EQ(audio.device().kind(), "recorder");
        bool logged = false;
        for (const std::string& line : Log::lines()) logged |= line.find("audio: no sound device") == 0;
        EXPECT_TRUE(logged);
    }
    if (saved) setenv("SDL_AUDIODRIVER", previous.c_str(), 1);
    else unsetenv("SDL_AUDIODRIVER");
}
