// The hunt's soundscape on the real engine and the headless recorder: the
// ambience started once, animal calls on the seeded rhythm from their own
// positions, a call when an animal breaks into a run, the arrow's strike,
// and all of it on the effects switch.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "content/Scenes.h"
#include "content/scenes/HuntScene.h"
#include "platform/anim/Animation.h"
#include "platform/anim/ProceduralClips.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioService.h"
#include "platform/core/Engine.h"
#include "platform/tween/Tween.h"
#include "run/EventManager.h"
#include "run/HuntRules.h"
#include "run/Quarry.h"
#include "sound/CallTimer.h"
#include "sound/SoundManager.h"
#include "sound/Soundscape.h"

namespace sr::game {
namespace {

// Time here is simulated: 60 calls of engine.frame(kFrame) make one second, however long they take
// to run.
constexpr double kFrame = 1.0 / 60.0;

/// An animal as the soundscape sees one: a named quarry with an Animation.
class FakeQuarry : public ComponentOf<FakeQuarry>, public Quarry {
public:
    // Set directly by a test, so an animal can be down without a shot having been played out.
    bool down = false;
    SceneObject& quarryObject() override { return object(); }
    bool isDown() const override { return down; }
};

// The raw pointer is used after the local root has gone, so it relies on another owner keeping the
// object alive. Each load of a scene that calls this makes new animals.
SceneObject* animal(const char* species, glm::vec3 at) {
    auto root = SceneObject::create(species);
    root->transform().setPosition(at);
    auto* anim = root->addComponent<Animation>();
    // The clips come before the first frame because playOnStart names one of them. The tests later
    // ask the same set for "Run" and "Walk".
    anim->clips = anim::quadrupedClips({}, {});
    anim->playOnStart = "Idle";
    root->addComponent<FakeQuarry>();
    return root.get();
}

// Members are destroyed in reverse order, so the recorder goes before the engine. Tests start in
// the Menu scene with an empty record and go on to the hunt through enterHunt().
struct SoundscapeTest : ::testing::Test {
    Engine engine;
    std::unique_ptr<AudioService> audio = std::make_unique<AudioService>(AudioOutput::Recorder);
    SceneObject* lioness = nullptr;
    SceneObject* zebra = nullptr;
    // Null until the Hunt scene is built, as are the two animals above; the builder sets all three
    // again on each load.
    SoundSource* hooves = nullptr;

    void SetUp() override {
        tween::install(engine);
        // The menu has its own event hub and sound manager, so a test can raise the effects switch
        // before any hunt exists.
        engine.registerScene("Menu", [](Scene&) {
            content::buildEventHub();
            content::buildSoundManager();
        });
        engine.registerScene("Hunt", [this](Scene&) {
            content::buildEventHub();
            content::buildSoundManager();
            SceneObject::create("camera")->addComponent<AudioListener>();   // at the origin, facing +Z
            lioness = animal("lioness", {30, 0, 0});
            zebra = animal("Zebra", {-30, 0, 0});
            // If it did call, the check that each clip is a roar or a bray would fail.
            animal("Giraffe", {0, 0, 30});   // no call of its own
            content::HuntWorld world;
            world.horses.push_back(SceneObject::create("horse"));
            hooves = world.horses[0]->addComponent<SoundSource>();
            // A name of its own keeps the horse's source apart from the calls, which the tests
            // pick out by the source "world".
            hooves->setSourceName("hooves");
            content::buildSoundscape(world);
        });
        engine.loadSceneNow("Menu");
        engine.frame(kFrame);
        // Drops whatever the menu started, so that the first take in a test holds nothing older
        // than the test.
        started();
    }
    void enterHunt() {
        engine.loadSceneNow("Hunt");
        engine.frame(kFrame);
    }
    // Adding 0.5 rounds to the nearest frame: 0.5 s is 30 frames even if the division gives
    // 29.999.
    void run(double seconds) {
        for (int i = 0, n = int(seconds / kFrame + 0.5); i < n; ++i) engine.frame(kFrame);
    }
    // Taking empties the record, so each call returns what started since the one before. Many
    // checks below rest on this, and a call whose result is ignored serves to clear the record.
    std::vector<StartedSound> started() { return audio->takeStartedSounds(); }
    // Keeps the order of starting, so neighbours in the result are consecutive sounds of that
    // source.
    static std::vector<StartedSound> only(const std::vector<StartedSound>& all, const char* source) {
        std::vector<StartedSound> out;
        std::copy_if(all.begin(), all.end(), std::back_inserter(out), [&](const StartedSound& s) { return s.source == source; });
        return out;
    }
    // Needs a loaded scene with a soundscape in it, since front() has no meaning on an empty list.
    Soundscape& scape() { return *engine.findAll<Soundscape>().front(); }
};

TEST_F(SoundscapeTest, AmbienceOnceThenCallsOfAlternatingSpeciesFromWhereTheyStand) {
    enterHunt();
    // The values are clip, source and audible. Comparing the whole list also catches a second
    // start.
    EXPECT_EQ(only(started(), "ambience"), (std::vector<StartedSound>{{"savanna_ambience", "ambience", true}}));
    EXPECT_TRUE(scape().sourceAmbience->isPlaying());

    // The frame run by enterHunt() counts too, but 1/60 s is less than the 0.1 s held back, so the
    // earliest call is still ahead.
    run(scape().rhythm.firstMinSeconds - 0.1);
    EXPECT_TRUE(only(started(), "world").empty());   // not on the hunt's first seconds

    run(60.0);
    auto all = started();
    EXPECT_TRUE(only(all, "ambience").empty());      // never restarted
    auto calls = only(all, "world");
    // Stops here on too few calls, as the loop below would pass on an empty list.
    ASSERT_GE(calls.size(), 4u);
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const StartedSound& c = calls[i];
        ASSERT_TRUE(c.placed) << c.clip;
        EXPECT_TRUE(c.audible);
        const bool lion = c.clip == "lion_roar";
        EXPECT_TRUE(lion || c.clip == "zebra_bray") << c.clip;
        EXPECT_EQ(c.placed->position, (std::array<float, 3>{lion ? 30.0f : -30.0f, 0, 0}));
        EXPECT_NEAR(c.placed->pan, lion ? 1.0f : -1.0f, 1e-4f);   // right and left of the camera
        // At 30 m a call is weakened by distance but has not faded out.
        EXPECT_GT(c.placed->gain, 0.0f);
        EXPECT_LT(c.placed->gain, 1.0f);
        // With two voiced species in the scene this means strict turns: roar, bray, roar.
        if (i > 0) {
            EXPECT_NE(c.clip, calls[i - 1].clip);   // another species than the last
        }
    }
}

// A hyena and a buffalo have voices Classic never uses; Hunter mode hears
// them, each from where it stands; the giraffe keeps still in both.
TEST_F(SoundscapeTest, HunterModeHearsEveryVoicedSpeciesClassicOnlyItsThree) {
    // The default HuntWorld has no horses, so this also builds a soundscape without any hooves to
    // control.
    engine.registerScene("Wild", [this](Scene&) {
        content::buildEventHub();
        content::buildSoundManager();
        SceneObject::create("camera")->addComponent<AudioListener>();
        animal("Hyena", {30, 0, 0});
        animal("Buffalo", {-30, 0, 0});
        animal("Giraffe", {0, 0, 30});
        content::buildSoundscape(content::HuntWorld{});
    });
    for (GameMode mode : {GameMode::Classic, GameMode::Hunter}) {
        SCOPED_TRACE(gameModeName(mode));
        // Set before the scene loads, so the soundscape is built under the mode being tested.
        HuntRules::mode = mode;
        engine.loadSceneNow("Wild");
        started();
        run(90.0);
        auto calls = only(started(), "world");
        const auto heard = [&](const char* clip) {
            return std::count_if(calls.begin(), calls.end(), [&](const StartedSound& c) { return c.clip == clip; });
        };
        // Comparing two booleans tests both directions: some whoops in Hunter mode, none at all in
        // Classic.
        EXPECT_EQ(heard("hyena_whoop") > 0, mode == GameMode::Hunter);
        EXPECT_EQ(heard("buffalo_bellow") > 0, mode == GameMode::Hunter);
        // In Classic both counts are zero, so this demands that no call was made, and the loop
        // below has nothing to check.
        EXPECT_EQ(heard("hyena_whoop") + heard("buffalo_bellow"), std::ptrdiff_t(calls.size()));   // no one else
        for (const StartedSound& c : calls) {
            ASSERT_TRUE(c.placed);
            EXPECT_EQ(c.placed->position[0], c.clip == "hyena_whoop" ? 30.0f : -30.0f);
        }
    }
    // The mode is static and outlives the fixture; without this, later tests in the same process
    // would run in Hunter mode.
    HuntRules::mode = GameMode::Classic;
}

TEST_F(SoundscapeTest, WithEffectsOffEverythingIsInaudibleUntilTheyComeBack) {
    // The event carries no value and flips the switch: this raise turns effects off, the one
    // further down turns them on. The setting has to outlast the change of scene.
    EventManager::instance->OnSoundOnOff.raise();   // off in the menu
    started();
    enterHunt();
    run(30.0);
    auto all = started();
    // With effects off a start is still recorded, but marked as not audible.
    EXPECT_EQ(only(all, "ambience"), (std::vector<StartedSound>{{"savanna_ambience", "ambience", false}}));
    auto calls = only(all, "world");
    // The rhythm goes on while muted; without this check the loop after it could pass on no calls.
    EXPECT_FALSE(calls.empty());
    for (const StartedSound& c : calls) EXPECT_FALSE(c.audible) << c.clip;
    EXPECT_FALSE(scape().sourceAmbience->isPlaying());
    EXPECT_FALSE(hooves->enabled());

    EventManager::instance->OnSoundOnOff.raise();
    // One frame is enough for the soundscape to notice the switch and start the ambience again.
    engine.frame(kFrame);
    EXPECT_EQ(only(started(), "ambience"), (std::vector<StartedSound>{{"savanna_ambience", "ambience", true}}));
    EXPECT_TRUE(scape().sourceAmbience->isPlaying());
    EXPECT_TRUE(hooves->enabled());
}

TEST_F(SoundscapeTest, AnAnimalCallsAsItBreaksIntoARunOncePerFlight) {
    enterHunt();
    run(1.0);   // found by the scan, well before the first timed call
    started();
    // Returns all world sounds since the last take, not just those of this animal, so the record
    // must be cleared before a call.
    auto flee = [&](SceneObject* a) {
        a->getComponent<Animation>()->Play("Run");
        engine.frame(kFrame);
        return only(started(), "world");
    };
    auto calls = flee(zebra);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].clip, "zebra_bray");
    EXPECT_EQ(calls[0].placed->position, (std::array<float, 3>{-30, 0, 0}));
    run(0.5);
    EXPECT_TRUE(only(started(), "world").empty());   // still running: no second cry

    // Leaving "Run" ends the flight, so the next Play("Run") counts as breaking into a run anew.
    zebra->getComponent<Animation>()->Play("Walk");
    // The zebra's own cooldown must be longer than this wait plus the half second before it, or
    // its silence below would not hold.
    run(scape().fleeCallGapSeconds + 0.5f);   // past the herd's gap between cries
    // Timed calls may have fallen in the wait; they must not be taken for cries of flight.
    started();
    lioness->getComponent<FakeQuarry>()->down = true;
    EXPECT_TRUE(flee(lioness).empty());   // a downed animal is silent
    EXPECT_TRUE(flee(zebra).empty());     // too soon after its own last cry
    zebra->getComponent<Animation>()->Play("Walk");
    run(scape().fleeCallCooldownSeconds);
    started();
    calls = flee(zebra);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].clip, "zebra_bray");
}

TEST_F(SoundscapeTest, AnArrowStrikeIsHeardWhereItStruck) {
    enterHunt();
    started();
    RayHit hit;
    hit.point = {0, 1, 12};
    // No frame runs between this and the check, so the strike has to sound while the event is
    // being raised.
    EventManager::instance->OnArrowReachedSuccessfully.raise(hit);
    auto s = only(started(), "world");
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].clip, "arrow_impact");
    EXPECT_EQ(s[0].placed->position, (std::array<float, 3>{0, 1, 12}));
}

TEST(CallTimer, SameSeedSameRhythmWithinItsBoundsAndPostponed) {
    // First call after 2 to 3 s, later ones 4 to 6 s apart.
    const CallRhythm rhythm{2.0f, 3.0f, 4.0f, 6.0f};
    // Plays one minute in 3600 steps and notes the frames in which advance() says a call is due.
    auto dueTimes = [&](std::uint64_t seed) {
        CallTimer t(rhythm, seed);
        std::vector<int> at;
        for (int frame = 1; frame <= 60 * 60; ++frame)
            if (t.advance(1.0f / 60.0f)) at.push_back(frame);
        return at;
    };
    const auto a = dueTimes(7);
    EXPECT_EQ(a, dueTimes(7));
    EXPECT_NE(a, dueTimes(8));
    ASSERT_FALSE(a.empty());
    // One frame of slack at each end absorbs rounding in the summed steps: 119 to 181 here, 239 to
    // 361 for the later gaps.
    EXPECT_GE(a[0], 2 * 60 - 1);
    EXPECT_LE(a[0], 3 * 60 + 1);
    for (std::size_t i = 1; i < a.size(); ++i) {
        EXPECT_GE(a[i] - a[i - 1], 4 * 60 - 1);
        EXPECT_LE(a[i] - a[i - 1], 6 * 60 + 1);
    }
    CallTimer t(rhythm, 7);
    // Unpostponed, the first call would be due within 3 s, so silence after 9.9 s shows that the
    // delay took effect.
    t.postpone(10.0f);
    EXPECT_FALSE(t.advance(9.9f));
    EXPECT_TRUE(t.advance(0.2f));
    // A due call is reported once; a step of zero right after it finds a new wait already running.
    EXPECT_FALSE(t.advance(0.0f));
}

}  // namespace
}  // namespace sr::game
