// Placed sounds: the distance law, the pan, and placed one-shots on the
// recorder as the listener moves, goes away or hands back; the record and
// its JSON carry the placement only for placed sounds.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <nlohmann/json.hpp>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/ClipNames.h"
#include "platform/audio/RecorderDevice.h"
#include "platform/audio/SoundSource.h"
#include "platform/audio/SpatialSound.h"
#include "platform/core/Engine.h"

using namespace sr;

namespace {

constexpr double kFrame = 1.0 / 60.0;

TEST(SpatialSound, DistanceLawIsFullNearHalvesWithDoubleDistanceAndEndsAtFar) {
    const Falloff f{5.0f, 105.0f};   // eases to zero over 85..105 m
    const struct {
        float metres, gain;
    } cases[] = {{0.0f, 1.0f}, {5.0f, 1.0f}, {10.0f, 0.5f}, {50.0f, 0.1f}, {85.0f, 5.0f / 85.0f},
                 {95.0f, 0.5f * 5.0f / 95.0f}, {105.0f, 0.0f}, {1e6f, 0.0f}, {NAN, 0.0f}};
    for (const auto& c : cases) EXPECT_NEAR(distanceGain(c.metres, f), c.gain, 1e-5f) << c.metres;
    // Never rising with distance, no step anywhere on the way out.
    float last = 1.0f;
    for (float m = 0.0f; m <= 110.0f; m += 0.25f) {
        const float g = distanceGain(m, f);
        EXPECT_LE(g, last + 1e-6f) << m;
        EXPECT_LT(last - g, 0.05f) << m;
        last = g;
    }
}

TEST(SpatialSound, PanIsTheSideTheSoundLiesOnSeenFromTheEars) {
    const glm::vec3 ears{10.0f, 2.0f, 10.0f}, right{1.0f, 0.0f, 0.0f};   // facing +Z
    const struct {
        glm::vec3 at;
        float pan;
    } cases[] = {{{20, 2, 10}, 1.0f},  {{0, 2, 10}, -1.0f},  {{10, 2, 30}, 0.0f},
                 {{10, 2, -5}, 0.0f},  {{20, 2, 20}, 0.7071f}, {{10, 50, 10}, 0.0f},   // overhead
                 {{15, -30, 10}, 1.0f}};   // height does not move it sideways
    for (const auto& c : cases)
        EXPECT_NEAR(stereoPan(ears, right, c.at), c.pan, 1e-3f) << c.at.x << "," << c.at.y << "," << c.at.z;
}

struct PlacedTest : ::testing::Test {
    Engine engine;
    AudioService audio{AudioOutput::Recorder};
    ClipRef roar = AudioService::clip(clipnames::kLionRoar);
    SoundSource* world = nullptr;

    void SetUp() override {
        world = SceneObject::create("worldSource")->addComponent<SoundSource>();
        world->setSourceName("world");
        world->setFalloff({10.0f, 1000.0f});
    }
    AudioListener* listenerAt(glm::vec3 at, float headingDegrees = 0.0f) {
        auto ears = SceneObject::create("ears");
        ears->transform().setPosition(at);
        ears->transform().setLocalEulerAngles({0.0f, headingDegrees, 0.0f});
        return ears->addComponent<AudioListener>();
    }
    const RecorderDevice::VoiceState& onlyVoice() {
        EXPECT_EQ(audio.recorder()->voiceCount(), 1u);
        return audio.recorder()->voices().begin()->second;
    }
};

TEST_F(PlacedTest, APlacedOneShotIsRecordedAndPlayedWithItsLevelAndSide) {
    listenerAt({0, 0, 0});
    world->setVolume(0.5f);
    world->playOneShotAt(roar, {40, 0, 0});   // 40 m to the right: a quarter of the level
    auto s = audio.takeStartedSounds();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].clip, "lion_roar");
    EXPECT_TRUE(s[0].audible);
    ASSERT_TRUE(s[0].placed);
    EXPECT_EQ(s[0].placed->position, (std::array<float, 3>{40, 0, 0}));
    EXPECT_NEAR(s[0].placed->pan, 1.0f, 1e-5f);
    EXPECT_NEAR(s[0].placed->gain, 0.5f * 0.25f, 1e-5f);
    EXPECT_NEAR(onlyVoice().gain, 0.125f, 1e-5f);
    EXPECT_NEAR(onlyVoice().pan, 1.0f, 1e-5f);
}

TEST_F(PlacedTest, APlayingPlacedSoundFollowsTheListenerEveryFrame) {
    AudioListener* ears = listenerAt({0, 0, 0});
    world->playOneShotAt(roar, {20, 0, 0});
    EXPECT_NEAR(onlyVoice().gain, 0.5f, 1e-5f);
    // Ridden up to it and turned round: now close by, on the left.
    ears->transform().setPosition({15, 0, 0});
    ears->transform().setLocalEulerAngles({0.0f, 180.0f, 0.0f});
    engine.frame(kFrame);
    EXPECT_NEAR(onlyVoice().gain, 1.0f, 1e-5f);
    EXPECT_LT(onlyVoice().pan, -0.99f);
    // Options' volume changes re-send the placed level, not the bare volume.
    ears->transform().setPosition({20, 0, -40});
    world->setVolume(0.5f);
    EXPECT_NEAR(onlyVoice().gain, 0.5f * 10.0f / 40.0f, 1e-4f);
}

TEST_F(PlacedTest, ListenersHandBackAndWithNoneASoundIsCentredAtFullLevel) {
    world->playOneShotAt(roar, {300, 0, 0});
    auto s = audio.takeStartedSounds();
    ASSERT_TRUE(s[0].placed);
    EXPECT_EQ(s[0].placed->pan, 0.0f);
    EXPECT_EQ(s[0].placed->gain, 1.0f);

    AudioListener* play = listenerAt({0, 0, 0});
    AudioListener* kill = listenerAt({300, 0, 0});
    EXPECT_EQ(AudioListener::current(), kill);
    kill->setEnabled(false);
    EXPECT_EQ(AudioListener::current(), play);
    kill->setEnabled(true);
    EXPECT_EQ(AudioListener::current(), kill);
    SceneObject::destroy(&kill->object());
    engine.frame(kFrame);
    EXPECT_EQ(AudioListener::current(), play);
}

TEST_F(PlacedTest, DisabledOrOutOfRangePlacedSoundsAreRecordedInaudible) {
    listenerAt({0, 0, 0});
    world->playOneShotAt(roar, {5000, 0, 0});   // beyond the far distance
    EXPECT_EQ(audio.recorder()->voiceCount(), 1u);   // it plays, at 0 (as fades do)
    world->setEnabled(false);
    world->playOneShotAt(roar, {10, 0, 0});
    auto s = audio.takeStartedSounds();
    ASSERT_EQ(s.size(), 2u);
    EXPECT_FALSE(s[0].audible);
    EXPECT_FALSE(s[1].audible);
    EXPECT_TRUE(s[1].placed);
    EXPECT_EQ(audio.recorder()->voiceCount(), 0u);
}

TEST_F(PlacedTest, TheReplyAddsPositionPanAndGainToPlacedSoundsOnly) {
    listenerAt({0.123f, 1.0f, 0.0f}, 90.0f);   // facing +X: +Z lies to the left
    world->playOneShot(roar);
    world->playOneShotAt(roar, {0.123f, 1.0f, 20.0f});
    EXPECT_EQ(startedSoundsJson(audio.takeStartedSounds()).dump(),
              R"([{"clip":"lion_roar","source":"world","audible":true},)"
              R"({"clip":"lion_roar","source":"world","audible":true,"position":[0.12,1.0,20.0],"pan":-1.0,"gain":0.5}])");
}

}  // namespace
