// The Hunter mode's animal senses in the real hunt world (the map, its
// navmesh, the species' templates, the rider's own gun and bow): a gunshot
// within a species' hearing radius sets it running within half a second and
// one beyond it does not, nor does a bow's release as near; a rider downwind
// is smelled within the scent range and not from upwind; a fall warns the
// nearest of the animal's own kind and no other; a rider who moves is made
// out sooner than one standing still, and only inside the animal's view. In
// Classic none of it happens and the senses neither listen nor draw a wind.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/Scenes.h"
#include "content/scenes/HuntScene.h"
#include "hunt/AnimalAlarm.h"
#include "hunt/AnimalSenses.h"
#include "hunt/WanderingAI.h"
#include "menus/MainScene.h"
#include "platform/anim/Animation.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/nav/Navigation.h"
#include "platform/riding/Riding.h"
#include "run/EventManager.h"
#include "run/HuntRules.h"
#include "run/LevelInfo.h"
#include "run/SpeciesTable.h"

using namespace sr;
using game::AlarmCause;
using game::GameMode;
using game::HuntRules;

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr float kWindToward = 270.0f;   // blows to -X: an animal east of the rider stands upwind

struct Senses : ::testing::Test {
    Engine engine;
    content::HuntWorld world;
    std::vector<std::string> savedTargets = game::MainScene::levelInfo->Target;
    game::AnimalSenses* senses = nullptr;
    Rider* rider = nullptr;

    void SetUp() override {
        HuntRules::mode = GameMode::Hunter;
        game::MainScene::levelInfo->Target = {};   // no herds of the level's: each test places its own
        Random::seed(11);
        Input::reset();
        Input::install(engine);
        engine.registerScene("GamePlay", [this](Scene&) {
            content::buildEventHub();
            world = content::buildHuntWorld();
            world.horses[0]->setActive(true);
        });
        engine.loadSceneNow("GamePlay");
        senses = engine.findAll<game::AnimalSenses>().at(0);
        rider = world.rider->getComponent<Rider>();
        seconds(2.0);   // the rider in the saddle, standing
        senses->setWind(kWindToward, 3.0f);
    }
    void TearDown() override {
        HuntRules::mode = GameMode::Classic;
        Input::reset();
        game::MainScene::levelInfo->Target = savedTargets;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(kFrame);
    }
    void seconds(double s) { frames(int(s * 60.0 + 0.5)); }

    glm::vec3 riderAt() const { return world.rider->transform().position(); }
    const game::SpeciesRow& row(const std::string& species) const { return *game::findSpecies(species); }

    /// A standing copy of `species` `metres` from the rider along `bearing`
    /// (degrees, 0 = +Z), facing `facing`; it wanders nowhere.
    SceneObject* place(const std::string& species, float bearing, float metres, float facing) {
        SceneObject* tmpl = nullptr;
        for (auto& t : world.animalTemplates)
            if (t->name() == species) tmpl = t.get();
        const float b = glm::radians(bearing);
        glm::vec3 at = riderAt() + metres * glm::vec3(std::sin(b), 0.0f, std::cos(b));
        at.y = Navigation::system().ground()->heightAt(at.x, at.z);
        nav::SampleResult on = Navigation::samplePosition(at, 4.0f, nav::kAllAreas);
        EXPECT_TRUE(on.found) << species << " at " << at.x << " " << at.z;
        auto copy = SceneObject::clone(*tmpl, on.position, glm::angleAxis(glm::radians(facing), glm::vec3(0, 1, 0)));
        copy->setName(species);
        copy->getComponent<game::WanderingAI>()->wanderRadius = 0.0f;
        copy->setActive(true);
        frames(2);
        return copy.get();
    }
    static game::AnimalAlarm& alarmOf(SceneObject* animal) { return *animal->getComponent<game::AnimalAlarm>(); }
    static bool running(SceneObject* animal) { return animal->getComponent<game::WanderingAI>()->fleeing(); }
    float groundDistance(SceneObject* animal) const {
        glm::vec3 d = animal->transform().position() - riderAt();
        return std::hypot(d.x, d.z);
    }

    RiderCamera& camera() { return *rider->aimer->aimCamera->getComponent<RiderCamera>(); }
    void fireGunAt(const glm::vec3& point) {
        rider->SelectWeapon(Rider::Weapon::Gun);
        camera().aimAt(point);
        ASSERT_EQ(rider->Fire(), Gun::TriggerResult::Fired);
    }
    void releaseBowAt(const glm::vec3& point) {
        rider->SelectWeapon(Rider::Weapon::Bow);
        camera().aimAt(point);
        Input::setHeadlessFire(true);
        seconds(1.0);
        Input::setHeadlessFire(false);
        camera().aimAt(point);
        ASSERT_TRUE(rider->Release());
    }
    /// Hit resolution's kill: stopped, dead, falling.
    static void kill(SceneObject* animal) {
        auto* wander = animal->getComponent<game::WanderingAI>();
        wander->Custom_StopCoroutain();
        wander->setEnabled(false);
        animal->getComponent<NavAgent>()->setEnabled(false);
        wander->isAnimalDead = true;
        animal->getComponent<Animation>()->Play("Death");
    }
};

// East of the rider, facing farther east: it neither sees him nor, with the
// wind blowing west, smells him.
constexpr float kEast = 90.0f;

TEST_F(Senses, AShotIsHeardWithinTheHearingRadiusTheBowsReleaseIsNot) {
    struct Case {
        const char* species;
        bool gun;                 // else the bow
        float shareOfHearing;     // the animal's distance, as a share of its hearing radius
        bool flees;
    } cases[] = {
        {"crocodile", true, 0.8f, true},
        {"crocodile", true, 1.2f, false},
        {"crocodile", false, 0.8f, false},
        {"Zebra", true, 0.8f, true},
        {"Zebra", false, 0.8f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.species) + (c.gun ? " gun " : " bow ") + std::to_string(c.shareOfHearing));
        const float metres = c.shareOfHearing * row(c.species).senses.hearingMetres;
        SceneObject* animal = place(c.species, kEast, metres, kEast);
        ASSERT_NEAR(groundDistance(animal), metres, 4.0f);
        ASSERT_FALSE(running(animal));
        const glm::vec3 awayUp = riderAt() + glm::vec3(-20.0f, 60.0f, 0.0f);   // into the western sky
        if (c.gun) {
            fireGunAt(awayUp);
        } else {
            releaseBowAt(awayUp);
        }
        seconds(0.5);
        EXPECT_EQ(running(animal), c.flees);
        if (c.flees) {
            EXPECT_EQ(alarmOf(animal).cause, AlarmCause::Gunshot);
            // Away from the shot: its flight ends farther from the rider than it stood.
            const glm::vec3 to = animal->getComponent<NavAgent>()->destination();
            EXPECT_GT(std::hypot(to.x - riderAt().x, to.z - riderAt().z), metres + 20.0f);
        } else {
            EXPECT_EQ(alarmOf(animal).cause, AlarmCause::None);
        }
        SceneObject::destroy(animal);
        seconds(2.0);   // the gun ready again, the arrow gone
    }
}

TEST_F(Senses, ARiderIsSmelledDownwindWithinTheScentRangeAndNotFromUpwind) {
    const float scent = row("Rhino").senses.scentMetres;
    struct Case {
        const char* what;
        float windToward;
        float share;   // of the scent range
        bool flees;
    } cases[] = {
        {"downwind", kEast, 0.8f, true},
        {"downwind, a little aside", kEast + 15.0f, 0.8f, true},
        {"upwind", kWindToward, 0.8f, false},
        {"across the wind", 0.0f, 0.8f, false},
        {"downwind beyond its range", kEast, 1.2f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        senses->setWind(kWindToward, 3.0f);
        SceneObject* rhino = place("Rhino", kEast, c.share * scent, kEast);
        senses->setWind(c.windToward, 3.0f);
        seconds(0.5);
        EXPECT_EQ(running(rhino), c.flees);
        EXPECT_EQ(alarmOf(rhino).cause, c.flees ? AlarmCause::Scent : AlarmCause::None);
        SceneObject::destroy(rhino);
        frames(1);
    }
}

TEST_F(Senses, AFallWarnsTheNearestOfItsOwnKindWithinTheHerdRadius) {
    struct Case {
        const char* what;
        const char* species;
        const char* mate;
        float mateMetres;   // from the one that falls, farther east
        bool warned;
    } cases[] = {
        {"a zebra beside it", "Zebra", "Zebra", 10.0f, true},
        {"a zebra beyond the herd radius", "Zebra", "Zebra", game::AnimalSenses::kHerdAlarmMetres + 10.0f, false},
        {"a gazelle beside it", "Zebra", "Gazelle", 8.0f, false},
        {"a tiger, who lives alone", "Tiger", "Tiger", 10.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const float at = row(c.species).senses.sightMetres + 5.0f;   // out of the rider's sight reach anyway
        SceneObject* falls = place(c.species, kEast, at, kEast);
        SceneObject* mate = place(c.mate, kEast, at + c.mateMetres, kEast);
        seconds(0.5);
        ASSERT_FALSE(running(mate));
        kill(falls);
        seconds(0.5);
        EXPECT_EQ(running(mate), c.warned);
        EXPECT_EQ(alarmOf(mate).cause, c.warned ? AlarmCause::Herd : AlarmCause::None);
        SceneObject::destroy(falls);
        SceneObject::destroy(mate);
        frames(1);
    }
}

TEST_F(Senses, AHerdWarnsAsManyAsItsSizeAndTheWarningSpreads) {
    // A gazelle herd (herd size 12) in a line 6 m apart: the first bolts,
    // each warns its nearest, and the whole line runs; a zebra among them stays.
    std::vector<SceneObject*> line;
    const float start = row("Gazelle").senses.sightMetres + 5.0f;
    for (int i = 0; i < 6; ++i) line.push_back(place("Gazelle", kEast, start + 6.0f * float(i), kEast));
    SceneObject* zebra = place("Zebra", kEast + 4.0f, start + 12.0f, kEast);
    seconds(0.5);
    ASSERT_TRUE(line.front()->getComponent<game::WanderingAI>()->Alarm(riderAt()));
    seconds(0.5);
    for (SceneObject* g : line) EXPECT_TRUE(running(g));
    for (std::size_t i = 1; i < line.size(); ++i) EXPECT_EQ(alarmOf(line[i]).cause, AlarmCause::Herd);
    EXPECT_FALSE(running(zebra));
}

TEST_F(Senses, AMovingRiderIsMadeOutSoonerThanAStillOneAndOnlyInView) {
    // A walker the senses follow in place of the rider, moved by hand.
    auto walker = SceneObject::create("Walker");
    senses->Player = walker;
    struct Case {
        const char* what;
        float metresPerSecond;   // across the animal's line of sight (a trot: heard only within 14 m)
        bool inView;
        bool madeOutIn8Seconds;
    } cases[] = {
        {"trotting in view", 4.0f, true, true},
        {"standing in view", 0.0f, true, false},
        {"trotting behind it", 4.0f, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        walker->transform().setPosition(riderAt());
        SceneObject* zebra = place("Zebra", kEast, 40.0f, c.inView ? kEast + 180.0f : kEast);
        float awareness = 0.0f;
        double alarmedAfter = -1.0;
        for (int f = 0; f < 8 * 60 && alarmedAfter < 0.0; ++f) {
            walker->transform().setPosition(walker->transform().position() +
                                            glm::vec3(0.0f, 0.0f, c.metresPerSecond * float(kFrame)));
            frames(1);
            awareness = alarmOf(zebra).awareness;
            if (running(zebra)) alarmedAfter = f * kFrame;
        }
        EXPECT_EQ(alarmedAfter >= 0.0, c.madeOutIn8Seconds) << "after " << alarmedAfter << " s";
        if (c.madeOutIn8Seconds) {
            EXPECT_EQ(alarmOf(zebra).cause, AlarmCause::Sight);
            EXPECT_GT(alarmedAfter, 1.0);   // it takes a while: he is 40 m off
        } else if (c.inView) {
            EXPECT_GT(awareness, 0.0f);     // it watches him all the same
        } else {
            EXPECT_EQ(awareness, 0.0f);
        }
        SceneObject::destroy(zebra);
        frames(1);
    }
}

TEST(SensesClassic, InClassicNothingIsSensedNothingListensAndNoWindIsDrawn) {
    ASSERT_EQ(HuntRules::mode, GameMode::Classic);
    Engine engine;
    content::HuntWorld world;
    const std::vector<std::string> saved = game::MainScene::levelInfo->Target;
    game::MainScene::levelInfo->Target = {};
    Input::reset();
    Input::install(engine);
    engine.registerScene("GamePlay", [&world](Scene&) {
        content::buildEventHub();
        world = content::buildHuntWorld();
        world.horses[0]->setActive(true);
    });
    engine.loadSceneNow("GamePlay");
    auto run = [&engine](double s) {
        for (int i = 0; i < int(s * 60.0); ++i) engine.frame(kFrame);
    };
    run(2.0);
    auto* senses = engine.findAll<game::AnimalSenses>().at(0);
    Rider* rider = world.rider->getComponent<Rider>();
    const glm::vec3 start = world.rider->transform().position();
    // A crocodile well within a gunshot's reach, a rhino downwind of the rider in
    // scent range if there were a wind, a zebra herd mate beside a falling zebra.
    auto place = [&](const char* species, glm::vec3 offset) {
        SceneObject* tmpl = nullptr;
        for (auto& t : world.animalTemplates)
            if (t->name() == species) tmpl = t.get();
        glm::vec3 at = start + offset;
        at.y = Navigation::system().ground()->heightAt(at.x, at.z);
        auto copy = SceneObject::clone(*tmpl, Navigation::samplePosition(at, 4.0f, -1).position,
                                       glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
        copy->setName(species);
        copy->getComponent<game::WanderingAI>()->wanderRadius = 0.0f;
        copy->setActive(true);
        return copy.get();
    };
    SceneObject* croc = place("crocodile", {30.0f, 0.0f, 0.0f});
    SceneObject* falls = place("Zebra", {70.0f, 0.0f, 0.0f});
    SceneObject* mate = place("Zebra", {78.0f, 0.0f, 0.0f});
    run(0.5);
    rider->aimer->aimCamera->getComponent<RiderCamera>()->aimAt(start + glm::vec3(-20.0f, 60.0f, 0.0f));
    ASSERT_EQ(rider->Fire(), Gun::TriggerResult::Fired);
    auto* wander = falls->getComponent<game::WanderingAI>();
    wander->Custom_StopCoroutain();
    wander->setEnabled(false);
    wander->isAnimalDead = true;
    run(1.0);
    for (SceneObject* a : {croc, mate}) {
        EXPECT_FALSE(a->getComponent<game::WanderingAI>()->fleeing()) << a->name();
        EXPECT_EQ(a->getComponent<game::AnimalAlarm>()->cause, AlarmCause::None) << a->name();
    }
    EXPECT_FALSE(senses->windDrawn());
    // The hub's weapon events keep exactly their own listeners (the console counts them).
    EXPECT_EQ(game::EventManager::instance->OnHitSomethingBulletSuccessfully.liveListenerCount(), 0u);
    EXPECT_EQ(game::EventManager::instance->OnArrowReachedSuccessfully.liveListenerCount(), 0u);
    Input::reset();
    game::MainScene::levelInfo->Target = saved;
}

}  // namespace
