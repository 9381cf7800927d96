// Wandering and flight: the flight distance measured in full 3D (exactly 4
// does not count, 3 up and 3 aside is farther than 4), the flight away from
// the player, walks at speed 1 and flights at 4, idle pauses of 3 to 6 s,
// the way back to wandering, killed animals that neither wander nor flee, and
// walks that get nowhere ending where the animal stands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "NavRange.h"

using namespace sr;
using namespace sr::test;

namespace {

struct Wandering : ::testing::Test, NavRange {
    Ref<SceneObject> animal;
    game::WanderingAI* wander = nullptr;
    NavAgent* agent = nullptr;
    Animation* anim = nullptr;

    /// A spawned animal at `at`, standing idle (it wanders nowhere).
    void spawnStill(const glm::vec3& at) {
        if (animal) SceneObject::destroy(animal.get());   // one animal at a time
        player->transform().setPosition({0.0f, 1.7f, -30.0f});
        auto tmpl = animalTemplate("Zebra", at);
        tmpl->getComponent<game::WanderingAI>()->wanderRadius = 0.0f;
        animal = SceneObject::clone(*tmpl, at, {1, 0, 0, 0});
        animal->setActive(true);
        wander = animal->getComponent<game::WanderingAI>();
        agent = animal->getComponent<NavAgent>();
        anim = animal->getComponent<Animation>();
        frames(5);
        ASSERT_TRUE(anim->isPlaying("Idle"));
    }
    /// A spawned animal at `at`, walking, with more than `metres` still to go.
    /// It has fled once: from then on a single wander cycle runs, so each
    /// walk is one cycle's.
    void spawnWalking(const glm::vec3& at, float metres) {
        if (animal) SceneObject::destroy(animal.get());
        auto tmpl = animalTemplate("Zebra", at);
        tmpl->getComponent<game::WanderingAI>()->wanderRadius = 20.0f;
        animal = SceneObject::clone(*tmpl, at, {1, 0, 0, 0});
        animal->setActive(true);
        wander = animal->getComponent<game::WanderingAI>();
        agent = animal->getComponent<NavAgent>();
        anim = animal->getComponent<Animation>();
        frames(2);
        playerAt({1.5f, 0.0f, 0.0f});
        ASSERT_TRUE(fleeing());
        player->transform().setPosition({0.0f, 1.7f, -30.0f});
        for (int i = 0; i < 60 * 60; ++i) {
            frames(1);
            if (anim->isPlaying("Walk") && !agent->pathPending() && agent->remainingDistance() > metres) return;
        }
        FAIL() << "no long walk in a minute";
    }
    glm::vec2 ground() const {
        glm::vec3 p = animal->transform().position();
        return {p.x, p.z};
    }
    /// Puts the player at an offset from the animal and runs one frame.
    void playerAt(const glm::vec3& offset) {
        player->transform().setPosition(animal->transform().position() + offset);
        frames(1);
    }
    bool fleeing() const { return anim->isPlaying("Run") && agent->speed == game::WanderingAI::kRunSpeed; }

    /// A spawned elephant at `at` (the body, legs and flight distance of the
    /// game's): a big agent, standing idle.
    void spawnElephant(const glm::vec3& at) {
        auto tmpl = animalTemplate("Elephant", at);
        auto* legs = tmpl->getComponent<NavAgent>();
        legs->radius = 1.36f;
        legs->acceleration = 6.0f;
        auto* w = tmpl->getComponent<game::WanderingAI>();
        w->wanderRadius = 0.0f;
        w->EnemyDistanceRun = 12.0f;
        animal = SceneObject::clone(*tmpl, at, {1, 0, 0, 0});
        animal->setActive(true);
        wander = animal->getComponent<game::WanderingAI>();
        agent = animal->getComponent<NavAgent>();
        anim = animal->getComponent<Animation>();
    }
    /// Looks at the animal once a second for `looks` seconds, `beforeFrame`
    /// run before every frame: the most seconds in a row it stood playing
    /// "Run" within 0.1 m of one spot.
    template <class BeforeFrame>
    int longestRunInPlace(int looks, BeforeFrame beforeFrame) {
        glm::vec2 spot = ground();
        int standing = 0, longest = 0;
        bool ran = false;
        for (int s = 0; s < looks; ++s) {
            for (int f = 0; f < 60; ++f) {
                beforeFrame();
                frames(1);
            }
            const bool runs = anim->isPlaying("Run");
            if (runs && ran && glm::distance(ground(), spot) < 0.1f) {
                longest = std::max(longest, ++standing);
            } else {
                spot = ground();
                standing = 0;
            }
            ran = runs;
        }
        return longest;
    }
};

}  // namespace

TEST_F(Wandering, FlightDistanceCountsHeightAndIsStrict) {
    spawnStill({0, 0, 0});
    ASSERT_EQ(wander->EnemyDistanceRun, 4.0f);
    struct Case {
        glm::vec3 offset;
        bool flees;
    } cases[] = {
        {{4.0f, 0.0f, 0.0f}, false},    // exactly at the flight distance
        {{3.0f, 3.0f, 0.0f}, false},    // 3 up, 3 aside: about 4.24
        {{0.0f, 0.0f, -6.0f}, false},
        {{3.99f, 0.0f, 0.0f}, true},
        {{0.0f, 2.5f, 2.5f}, true},     // about 3.54
    };
    float x = -16.0f;
    for (const Case& c : cases) {
        spawnStill({x += 6.0f, 0, 10});
        playerAt(c.offset);
        EXPECT_EQ(fleeing(), c.flees) << c.offset.x << " " << c.offset.y << " " << c.offset.z;
    }
}

TEST_F(Wandering, FleesToThePointBeyondItselfAwayFromThePlayer) {
    spawnStill({5, 0, 5});
    glm::vec3 a = animal->transform().position();
    playerAt({-2.0f, 0.0f, 0.0f});   // the animal stands 2 m east of the player
    ASSERT_TRUE(fleeing());
    glm::vec3 d = agent->destination();
    EXPECT_NEAR(d.x, a.x + 2.0f, 0.05f);
    EXPECT_NEAR(d.z, a.z, 0.05f);
    seconds(1.0);
    EXPECT_GT(animal->transform().position().x, a.x + 1.0f);   // it ran east
}

TEST_F(Wandering, AfterTheFlightItWandersAgainAtWalkingSpeed) {
    spawnStill({0, 0, 0});
    playerAt({-3.0f, 0.0f, 0.0f});
    ASSERT_TRUE(fleeing());
    player->transform().setPosition({-25.0f, 1.7f, -25.0f});   // the rider rides off
    for (int i = 0; i < 60 * 8 && !anim->isPlaying("Walk") && !anim->isPlaying("Idle"); ++i) frames(1);
    EXPECT_FALSE(fleeing());
    EXPECT_EQ(agent->speed, game::WanderingAI::kWalkSpeed);
    EXPECT_TRUE(wander->coroutainRunning());
}

TEST_F(Wandering, WalksAtOneIdlesThreeToSixSecondsAndWalksAgain) {
    auto tmpl = animalTemplate("Gazelle", {0, 0, 0});
    animal = SceneObject::clone(*tmpl, {0, 0, 0}, {1, 0, 0, 0});
    animal->setActive(true);
    agent = animal->getComponent<NavAgent>();
    anim = animal->getComponent<Animation>();
    frames(2);
    // A flight first: until then two cycles run side by side and cut each
    // other's pauses short; after it, one cycle walks and rests on its own.
    playerAt({1.5f, 0.0f, 0.0f});
    ASSERT_TRUE(anim->isPlaying("Run"));
    player->transform().setPosition({-30.0f, 1.7f, -30.0f});
    std::vector<double> idles;
    double idleSince = -1.0;
    std::string last;
    for (int i = 0; i < 60 * 90; ++i) {
        frames(1);
        const std::string& clip = anim->currentClip();
        if (clip == "Walk") {
            EXPECT_EQ(agent->speed, 1.0f);
        }
        if (clip != last) {
            if (clip == "Idle") idleSince = engine.time().time;
            if (last == "Idle" && idleSince >= 0.0) idles.push_back(engine.time().time - idleSince);
            last = clip;
        }
        glm::vec3 p = animal->transform().position();
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    }
    ASSERT_GE(idles.size(), 5u);
    for (double t : idles) {   // within 3..6 s, a frame either way
        EXPECT_GE(t, 3.0 - 0.02);
        EXPECT_LE(t, 6.0 + 0.02);
    }
}

TEST_F(Wandering, KilledAnimalNeitherWandersNorFlees) {
    spawnStill({0, 0, 0});
    // What hit resolution does to a kill.
    wander->Custom_StopCoroutain();
    wander->setEnabled(false);
    agent->setEnabled(false);
    wander->isAnimalDead = true;
    anim->Play("Death");
    glm::vec3 lying = animal->transform().position();
    playerAt({1.0f, 0.0f, 0.0f});
    seconds(3.0);
    EXPECT_TRUE(anim->isPlaying("Death"));
    EXPECT_EQ(animal->transform().position(), lying);
    EXPECT_EQ(engine.runningSequenceCount(), 0u);
}

TEST_F(Wandering, AWalkThatGetsNowhereEndsWhereItStandsASlowOneGoesOn) {
    struct Case {
        const char* what;
        bool held;       // the legs stopped (a neighbour or an obstacle in the way)
        float speed;     // what the legs manage
        bool walksOn;
    } cases[] = {
        {"held", true, 1.0f, false},
        {"a tenth of its speed", false, 0.1f, false},
        {"a third of its speed", false, 0.33f, true},
    };
    const double frame = 1.0 / 60.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        spawnWalking({0, 0, 0}, 5.0f);   // more than 12 s at a third of its speed
        double longestLaterWalk = 0.0, walk = 0.0;
        int walks = 1;
        float idleCreep = 0.0f;
        glm::vec2 from = ground(), idleAt = from;
        for (int i = 0; i < 60 * 12; ++i) {
            agent->isStopped = c.held;
            agent->speed = c.speed;   // each frame: every new walk asks for 1 again
            const bool walked = anim->isPlaying("Walk");
            frames(1);
            if (anim->isPlaying("Walk")) {
                walks += !walked;
                walk += frame;
                if (walks > 1) longestLaterWalk = std::max(longestLaterWalk, walk);
                continue;
            }
            walk = 0.0;
            if (walked) idleAt = ground();
            idleCreep = std::max(idleCreep, glm::distance(idleAt, ground()));
        }
        if (c.walksOn) {
            EXPECT_EQ(walks, 1);   // all the way, never cut short
            EXPECT_GT(glm::distance(from, ground()), 1.0f);
            continue;
        }
        // The walk under way ends once it has slowed down, each later try a
        // second in, where it stands; the next comes after the pause.
        EXPECT_GE(walks, 2);
        EXPECT_LE(longestLaterWalk, game::WanderingAI::kStallSeconds + 2 * frame);
        EXPECT_LT(idleCreep, 0.01f);   // nothing left pulling it on under "Idle"
        // Let go, it walks off again.
        agent->isStopped = false;
        glm::vec2 at = ground();
        seconds(8.0);
        EXPECT_GT(glm::distance(at, ground()), 1.0f);
    }
}

TEST_F(Wandering, AnAnimalWithoutADestinationNeverPlaysWalk) {
    auto tmpl = animalTemplate("Zebra", {0, 0, 0});
    animal = SceneObject::clone(*tmpl, {0, 0, 0}, {1, 0, 0, 0});
    animal->getComponent<NavAgent>()->setEnabled(false);   // off the mesh: no destination can be given
    animal->setActive(true);
    anim = animal->getComponent<Animation>();
    for (int i = 0; i < 60 * 10; ++i) {
        frames(1);
        ASSERT_FALSE(anim->isPlaying("Walk")) << "frame " << i;
    }
}

TEST(RandomNavSphere, OffTheMeshItReportsThePointItTried) {
    NavRange range;
    range.frames(1);
    for (int i = 0; i < 20; ++i) {
        glm::vec3 p = game::WanderingAI::RandomNavSphere({0, 0, 200}, 5.0f, -1);
        EXPECT_LE(glm::distance(p, glm::vec3(0, 0, 200)), 5.0f + 1e-4f);   // unchanged, not sampled
        glm::vec3 on = game::WanderingAI::RandomNavSphere({0, 0, 0}, 5.0f, -1);
        EXPECT_NEAR(on.y, 0.0f, 0.3f);   // on the flat mesh
        EXPECT_LE(glm::length(glm::vec2(on.x, on.z)), 5.0f + 1e-3f);
    }
}


// A flight ends short of its goal when a herd mate stands near that goal:
// the crowd brakes the animal to a crawl for the last metre while the
// separation from the mate (twelve radii: 16 m for an elephant) keeps
// pushing it back. It stood there playing "Run" for good.
TEST_F(Wandering, AFlightHeldShortOfItsGoalEndsWhereTheAnimalStands) {
    spawnElephant({0, 0, 0});
    auto mate = animalTemplate("Zebra", {0, 0, 0});
    mate->getComponent<game::WanderingAI>()->wanderRadius = 0.0f;
    SceneObject::clone(*mate, {11.0f, 0.0f, 1.0f}, {1, 0, 0, 0})->setActive(true);   // grazing past the goal
    frames(5);
    playerAt({-8.0f, 1.7f, 0.0f});   // the elephant bolts toward (8, 0, 0)
    ASSERT_TRUE(fleeing());
    player->transform().setPosition({-30.0f, 1.7f, -30.0f});   // and the rider rides off
    EXPECT_LT(longestRunInPlace(12, [] {}), 3);
    EXPECT_FALSE(anim->isPlaying("Run"));
    EXPECT_EQ(agent->speed, game::WanderingAI::kWalkSpeed);
    EXPECT_GT(ground().x, 7.0f);   // it got as close as the mate let it
}

// The rider presses an elephant into a corner of the map and stays on its
// heels: straight away from him is off the map, so the flight goal is where
// it stands. It takes another way instead of running on the spot.
TEST_F(Wandering, ACorneredFlightTakesAnotherWay) {
    spawnElephant({26, 0, 20});
    frames(5);
    bool detoured = false, ranAllAlong = true;
    const int longest = longestRunInPlace(15, [&] {
        player->transform().setPosition(animal->transform().position() + glm::vec3(-4.0f, 1.7f, -4.0f));
        detoured = detoured || wander->detouring();
        ranAllAlong = ranAllAlong && (engine.time().frameCount < 10 || anim->isPlaying("Run"));
    });
    EXPECT_LT(longest, 3);
    EXPECT_TRUE(detoured);
    EXPECT_TRUE(ranAllAlong);   // the rider never let it go
}
