// Hunter mode's horses that differ, in the real hunt world: the horse the
// rider sits on gallops at its mount's speed and tires after its stamina;
// a noisy horse's gallop is heard farther than a quiet one's; in Classic
// every horse rides as the riding package sets it and is heard alike, and a
// change of mode mid-hunt counts at once.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/Scenes.h"
#include "content/scenes/HuntScene.h"
#include "hunt/AnimalAlarm.h"
#include "hunt/AnimalSenses.h"
#include "hunt/HorseTraits.h"
#include "hunt/WanderingAI.h"
#include "menus/MainScene.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/nav/Navigation.h"
#include "platform/riding/Riding.h"
#include "run/EventManager.h"
#include "run/HuntRules.h"
#include "run/LevelInfo.h"
#include "run/MountTraits.h"
#include "run/SpeciesTable.h"

using namespace sr;
using game::AlarmCause;
using game::GameMode;
using game::HuntRules;

namespace {

constexpr double kFrame = 1.0 / 60.0;

struct HorseTraits : ::testing::Test {
    Engine engine;
    content::HuntWorld world;
    std::vector<std::string> savedTargets = game::MainScene::levelInfo->Target;
    game::AnimalSenses* senses = nullptr;
    game::HorseTraits* traits = nullptr;
    Rider* rider = nullptr;

    void TearDown() override {
        HuntRules::mode = GameMode::Classic;
        Input::reset();
        game::MainScene::levelInfo->Target = savedTargets;
    }
    /// A hunt with no herds, the rider in the saddle of mount `mount`.
    void ride(int mount, GameMode mode) {
        HuntRules::mode = mode;
        game::MainScene::levelInfo->Target = {};
        Random::seed(11);
        Input::reset();
        Input::install(engine);
        engine.registerScene("GamePlay", [this, mount](Scene&) {
            content::buildEventHub();
            world = content::buildHuntWorld();
            world.horses[std::size_t(mount - 1)]->setActive(true);
        });
        engine.loadSceneNow("GamePlay");
        senses = engine.findAll<game::AnimalSenses>().at(0);
        traits = engine.findAll<game::HorseTraits>().at(0);
        rider = world.rider->getComponent<Rider>();
        seconds(2.0);
        ASSERT_TRUE(rider->mounted());
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(kFrame);
    }
    void seconds(double s) { frames(int(s * 60.0 + 0.5)); }
    Horse& horse() { return *rider->horse(); }
    glm::vec3 riderAt() const { return world.rider->transform().position(); }

    /// A zebra `metres` behind the rider (south of him as he rides north), facing away.
    SceneObject* zebraBehind(float metres) {
        SceneObject* tmpl = nullptr;
        for (auto& t : world.animalTemplates)
            if (t->name() == "Zebra") tmpl = t.get();
        glm::vec3 at = riderAt() - glm::vec3(0.0f, 0.0f, metres);
        at.y = Navigation::system().ground()->heightAt(at.x, at.z);
        nav::SampleResult on = Navigation::samplePosition(at, 4.0f, nav::kAllAreas);
        EXPECT_TRUE(on.found);
        auto copy = SceneObject::clone(*tmpl, on.position, glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)));
        copy->setName("Zebra");
        copy->getComponent<game::WanderingAI>()->wanderRadius = 0.0f;
        copy->setActive(true);
        return copy.get();
    }
};

}  // namespace

TEST_F(HorseTraits, InHunterModeTheHorseGallopsAtItsMountsSpeedAndTiresAfterItsStamina) {
    ride(2, GameMode::Hunter);   // the Black: fast, and soon out of breath
    const game::MountTraits& black = game::mountTraits(2);
    EXPECT_EQ(traits->mount(), 2);
    EXPECT_TRUE(traits->applied());
    EXPECT_EQ(horse().gallopSpeed, black.gallopMetresPerSecond);
    // Full gallop north, over the open middle of the map.
    Input::setHeadlessRide({0.0f, 1.0f});
    double galloped = 0.0;
    float fastest = 0.0f;
    for (int i = 0; i < 60 * 20 && !horse().winded(); ++i) {
        frames(1);
        fastest = std::max(fastest, horse().speed());
        if (horse().gait() == Horse::Gait::Gallop) galloped += kFrame;
    }
    ASSERT_TRUE(horse().winded());
    EXPECT_NEAR(galloped, black.staminaSeconds, 0.1);
    EXPECT_NEAR(fastest, black.gallopMetresPerSecond, 0.01f);
    seconds(1.5);
    EXPECT_LE(horse().speed(), horse().trotSpeed + 1e-3f);

    // Classic mid-hunt: the riding package's horse again, rested and tireless.
    HuntRules::mode = GameMode::Classic;
    frames(1);
    EXPECT_FALSE(traits->applied());
    EXPECT_EQ(horse().gallopSpeed, 10.5f);
    EXPECT_EQ(horse().staminaSeconds, 0.0f);
    seconds(3.0);
    EXPECT_FALSE(horse().winded());
    EXPECT_NEAR(horse().speed(), 10.5f, 1e-3f);
    Input::setHeadlessRide({0.0f, 0.0f});
}

TEST_F(HorseTraits, ClassicRidesEveryHorseAlike) {
    ride(8, GameMode::Classic);
    EXPECT_EQ(traits->mount(), 8);
    EXPECT_FALSE(traits->applied());
    EXPECT_EQ(traits->noise(), 1.0f);
    EXPECT_EQ(horse().gallopSpeed, 10.5f);
    EXPECT_EQ(horse().staminaSeconds, 0.0f);
}

// A zebra hears a gallop at hearing × 0.3 × the horse's noise: 30 m behind
// the rider it hears the Black (33.75 m), not the Bay (27 m) nor the
// Appaloosa (18.9 m); in Classic no horse's gallop alarms it at all (there
// only the flight distance does).
TEST_F(HorseTraits, ANoisyHorseIsHeardFartherInHunterMode) {
    struct Case {
        int mount;
        GameMode mode;
        bool heard;
    } cases[] = {
        {2, GameMode::Hunter, true},
        {1, GameMode::Hunter, false},
        {6, GameMode::Hunter, false},
        {2, GameMode::Classic, false},
    };
    const float hearing = game::findSpecies("Zebra")->senses.hearingMetres;
    for (const Case& c : cases) {
        SCOPED_TRACE("mount " + std::to_string(c.mount) + (c.mode == GameMode::Hunter ? " hunter" : " classic"));
        ride(c.mount, c.mode);
        EXPECT_NEAR(traits->noise(), c.mode == GameMode::Hunter ? game::mountTraits(c.mount).noise : 1.0f, 1e-6f);
        senses->setWind(0.0f, 3.0f);   // north, the way he rides: the zebra behind him stands upwind
        Input::setHeadlessRide({0.0f, 1.0f});
        seconds(3.0);
        ASSERT_EQ(horse().gait(), Horse::Gait::Gallop);
        SceneObject* zebra = zebraBehind(30.0f);
        frames(3);
        auto& alarm = *zebra->getComponent<game::AnimalAlarm>();
        EXPECT_EQ(alarm.cause == AlarmCause::Hooves, c.heard);
        if (c.mode == GameMode::Hunter) {
            EXPECT_NEAR(senses->riderNoise(), 0.3f * game::mountTraits(c.mount).noise, 1e-5f);
            EXPECT_EQ(30.0f < hearing * senses->riderNoise(), c.heard);
        }
        Input::setHeadlessRide({0.0f, 0.0f});
    }
}
