// The hunt world as the game builds it: the savanna map with its navmesh,
// one template per species with everything a hunt animal carries, eight
// hidden horses, the rider's weapons and both cameras; a full level's
// herds spawned on the real navmesh and left to roam; a ride to the map's
// edge; a thousand animals at once.
#include <gtest/gtest.h>

#include <cmath>

#include "content/Scenes.h"
#include "content/art/Species.h"
#include "content/scenes/HuntScene.h"
#include "hunt/LevelManager.h"
#include "hunt/WanderingAI.h"
#include "menus/MainScene.h"
#include "platform/anim/Animation.h"
#include "platform/anim/ModelView.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/nav/Navigation.h"
#include "platform/physics/Physics.h"
#include "platform/riding/Riding.h"
#include "run/LevelInfo.h"
#include "run/SpeciesTable.h"

using namespace sr;

namespace {

// Each test calls load() once to enter a scene holding the whole hunt world, then steps the engine
// in fixed frames of 1/60 s and reads back components, positions and ground heights. The input
// that differs is the level's target list: the full-herd test passes every species name and waits
// for the spawns, while the others pass an empty list and look at templates, horses and cameras or
// place animals themselves. That list lives in the level record shared through MainScene, so the
// fixture saves and restores it around each test. Nothing in world or ground can be used before
// load() has run.
constexpr double kFrame = 1.0 / 60.0;

// NaN fails no "greater than" check and slips through std::max and similar folds, so positions are
// tested with this before they are compared with the ground or the map's edge.
bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

struct HuntWorldScene : ::testing::Test {
    Engine engine;
    content::HuntWorld world;
    // Copied while the fixture is being constructed, before load() overwrites the shared record,
    // so that TearDown can put the old list back.
    std::vector<std::string> savedTargets = game::MainScene::levelInfo->Target;
    const HeightField* ground = nullptr;

    // The targets go into the record before the scene is loaded, so that what the scene builds
    // finds this level's list. Random is seeded here too, ahead of anything the scene draws from
    // it.
    void load(std::vector<std::string> targets) {
        game::MainScene::levelInfo->Target = std::move(targets);
        Random::seed(3);
        Input::reset();
        Input::install(engine);
        // The builder runs inside loadSceneNow() and fills the fixture's world through the
        // captured this. Until then world holds only empty handles.
        engine.registerScene("GamePlay", [this](Scene&) {
            content::buildEventHub();
            world = content::buildHuntWorld();
            world.horses[0]->setActive(true);   // what the hunt controller does for mount 1
        });
        engine.loadSceneNow("GamePlay");
        ground = Navigation::system().ground();
    }
    void TearDown() override {
        game::MainScene::levelInfo->Target = savedTargets;
        Input::reset();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(kFrame);
    }
    // Rounds to the nearest whole frame: 2.6 s gives 156.5, cut to 156. Without the half, a
    // product a hair under 156 would lose a frame, and the spawn timing below is checked to the
    // frame.
    void seconds(double s) { frames(int(s * 60.0 + 0.5)); }
    // Finds spawned animals by their WanderingAI. The templates carry that component as well, so
    // the isLive() test has to keep them out or the head counts would be too high. The herd test
    // also relies on the result coming in spawn order. The pointers are borrowed, so ask again
    // after anything that may destroy animals.
    std::vector<SceneObject*> animals() const {
        std::vector<SceneObject*> out;
        for (auto* w : engine.findAll<game::WanderingAI>(true))
            if (w->object().isLive()) out.push_back(&w->object());
        return out;
    }
    // The collider's box stands for the size of the body. The template must have a Collider, since
    // the pointer is used unchecked.
    glm::vec3 sizeOf(const Ref<SceneObject>& t) const { return t->getComponent<Collider>()->size; }
};

// Every species of the table, in its order (a level of "any animal").
const std::vector<std::string> kAllSpecies(game::kSpeciesNames.begin(), game::kSpeciesNames.end());

}  // namespace

TEST_F(HuntWorldScene, EverySpeciesHasAnInactiveTemplateWithWhatAHuntAnimalCarries) {
    load({});
    ASSERT_EQ(world.animalTemplates.size(), kAllSpecies.size());
    // The spawner's own list must hold the very same objects as world.animalTemplates, in the same
    // order; the loop compares the pointers, not just the names.
    auto* spawner = engine.findAll<game::LevelManager>().front();
    ASSERT_EQ(spawner->All_Animal.size(), kAllSpecies.size());
    for (std::size_t i = 0; i < kAllSpecies.size(); ++i) {
        SceneObject* t = world.animalTemplates[i].get();
        SCOPED_TRACE(kAllSpecies[i]);
        EXPECT_EQ(t->name(), kAllSpecies[i]);
        EXPECT_EQ(spawner->All_Animal[i].get(), t);
        EXPECT_EQ(t->tag(), "Enemy");
        EXPECT_EQ(t->parent(), nullptr);
        EXPECT_FALSE(t->activeSelf());
        EXPECT_NE(t->getComponent<Collider>(), nullptr);
        EXPECT_NE(t->getComponent<Stats>(), nullptr);
        EXPECT_NE(t->getComponent<NavAgent>(), nullptr);
        auto* anim = t->getComponent<Animation>();
        ASSERT_NE(anim, nullptr);
        for (const char* clip : {"Idle", "Walk", "Run", "Death"}) EXPECT_GT(anim->clipLength(clip), 0.0f) << clip;
        auto* wander = t->getComponent<game::WanderingAI>();
        ASSERT_NE(wander, nullptr);
        EXPECT_EQ(wander->Player.get(), world.rider.get());
        // Row i of the species table is matched with name i and template i, so the table, the name
        // list and the templates must keep one order. A new species goes into the same place in
        // each.
        EXPECT_EQ(wander->EnemyDistanceRun, game::kSpeciesTable[i].fleeDistanceMetres);
        EXPECT_EQ(wander->wanderRadius, game::kSpeciesTable[i].wanderRadiusMetres);
        ASSERT_TRUE(wander->Green_Cirle);
        EXPECT_EQ(wander->Green_Cirle->parent(), t);
        EXPECT_FALSE(wander->Green_Cirle->activeSelf());
        EXPECT_EQ(t->getComponent<ModelView>()->parts.front()->name(), "body");
    }
    // Each herd at its own spot.
    for (std::size_t i = 0; i < world.animalTemplates.size(); ++i)
        for (std::size_t j = i + 1; j < world.animalTemplates.size(); ++j)
            EXPECT_GT(glm::distance(world.animalTemplates[i]->transform().position(),
                                    world.animalTemplates[j]->transform().position()), 5.0f)
                << kAllSpecies[i] << " and " << kAllSpecies[j];
    // Told apart at a glance: the giraffe tallest, the elephant biggest, the gazelle small.
    auto byName = [&](const char* n) { return world.animalTemplates[std::size_t(std::find(kAllSpecies.begin(), kAllSpecies.end(), n) - kAllSpecies.begin())]; };
    // Height alone is compared with the giraffe and box volume with the elephant. Each is left out
    // of its own comparison, because a strict "less than" against itself would fail.
    for (const auto& t : world.animalTemplates) {
        glm::vec3 s = sizeOf(t), e = sizeOf(byName("Elephant"));
        if (t->name() != "Giraffe") {
            EXPECT_LT(s.y, sizeOf(byName("Giraffe")).y) << t->name();
        }
        if (t->name() != "Elephant") {
            EXPECT_LT(s.x * s.y * s.z, e.x * e.y * e.z) << t->name();
        }
    }
    glm::vec3 g = sizeOf(byName("Gazelle")), z = sizeOf(byName("Zebra"));
    // By volume, not by height: the gazelle's box must fill less than half of the zebra's.
    EXPECT_LT(g.x * g.y * g.z, 0.5f * z.x * z.y * z.z);
}

TEST_F(HuntWorldScene, HorsesRiderCamerasBulletAndBlood) {
    load({});
    ASSERT_EQ(world.horses.size(), 8u);
    const char* coats[] = {"Bay", "Black", "Grey", "Chestnut", "Palomino", "Appaloosa", "Pinto", "Dun"};
    // The order of the coats is part of the check: horse i must carry coat i, and load() shows
    // horse 0 only, so the Bay alone is active.
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(world.horses[i]->name(), std::string("Horse_") + coats[i]);
        EXPECT_EQ(world.horses[i]->activeSelf(), i == 0);   // hidden, but the one the test showed
        auto* horse = world.horses[i]->getComponent<Horse>();
        ASSERT_NE(horse, nullptr);
        EXPECT_TRUE(horse->saddle);
    }
    auto* rider = world.rider->getComponent<Rider>();
    ASSERT_NE(rider, nullptr);
    EXPECT_TRUE(rider->gun && rider->bow && rider->aimer);
    EXPECT_EQ(rider->aimer->aimCamera.get(), world.freeCamera.get());
    EXPECT_TRUE(rider->aimer->aimOrigin);
    EXPECT_NE(world.freeCamera->getComponent<CameraLens>(), nullptr);
    EXPECT_NE(world.freeCamera->getComponent<RiderCamera>(), nullptr);
    EXPECT_EQ(world.bulletCamera->name(), "bullet_Camera");
    EXPECT_FALSE(world.bulletCamera->activeSelf());
    EXPECT_NE(world.bulletCamera->getComponent<CameraLens>(), nullptr);
    EXPECT_FALSE(world.bullet->activeSelf());
    EXPECT_FALSE(world.blood->activeSelf());
    EXPECT_TRUE(world.freeCamera->isLive());
}

TEST_F(HuntWorldScene, EveryHerdSpotLiesOnTheRealNavmesh) {
    load({});
    for (const auto& t : world.animalTemplates) {
        // The 40 m search is wide on purpose: a spot that has drifted off the mesh is still found,
        // and the 1 m limit below then reports how far off it lies.
        nav::SampleResult s = Navigation::samplePosition(t->transform().position(), 40.0f, 1);
        EXPECT_TRUE(s.found) << t->name();
        EXPECT_LT(s.distance, 1.0f) << t->name();
    }
    // The water hole and the trunks are carved out; the open grass is not.
    EXPECT_FALSE(Navigation::samplePosition({-30.0f, 1.0f, 34.0f}, 2.0f, 1).found);
    // The height comes from the ground itself, because a search of only 1 m around a guessed
    // height could miss the mesh on a slope.
    EXPECT_TRUE(Navigation::samplePosition({0.0f, ground->heightAt(0.0f, -70.0f), -70.0f}, 1.0f, 1).found);
}

TEST_F(HuntWorldScene, AFullLevelsHerdsRoamOnTheGroundWithoutFaults) {
    load(kAllSpecies);
    seconds(2.6);   // the first at once, the last 2.6 s later
    // One frame short of the last spawn, so one animal is still missing; the next frame brings it.
    // The two counts together pin the moment from both sides, and a change to the spawn spacing
    // must change the 2.6 s as well.
    EXPECT_EQ(animals().size(), kAllSpecies.size() - 1);
    frames(1);
    ASSERT_EQ(animals().size(), kAllSpecies.size());
    for (std::size_t i = 0; i < kAllSpecies.size(); ++i) EXPECT_EQ(animals()[i]->name(), kAllSpecies[i]);
    std::vector<glm::vec3> start;
    for (SceneObject* a : animals()) start.push_back(a->transform().position());
    for (int i = 0; i < 60 * 30; ++i) {
        frames(1);
        // Looks at the herds every 30th frame, twice a second, which makes 60 looks over the 1800
        // frames.
        if (i % 30) continue;
        for (SceneObject* a : animals()) {
            glm::vec3 p = a->transform().position();
            ASSERT_TRUE(finite(p)) << a->name();
            ASSERT_NEAR(p.y, ground->heightAt(p.x, p.z), 0.05f) << a->name();
            // The map is taken as a square reaching 128 either side of the origin, so the larger
            // of |x| and |z| decides.
            ASSERT_LT(std::max(std::abs(p.x), std::abs(p.z)), 128.0f) << a->name();
        }
    }
    int moved = 0;
    for (std::size_t i = 0; i < start.size(); ++i)
        if (glm::distance(start[i], animals()[i]->transform().position()) > 1.0f) ++moved;
    // This is the distance between start and end, not the path walked: an animal that is resting
    // or has wandered back counts as unmoved, so the test does not ask for all of them.
    EXPECT_GE(moved, 10);   // they graze and walk, not stand like boxes
}

TEST_F(HuntWorldScene, RidingToTheMapsEdgeStaysOnTheMapAndTheGround) {
    load({});
    auto* rider = world.rider->getComponent<Rider>();
    seconds(2.0);
    // Needed before going on: rider->horse() is used unchecked below, and the two seconds give the
    // rider time to be in the saddle.
    ASSERT_TRUE(rider->mounted());
    // Held for the whole 40 s ride without any steering, and the horse is expected to end up far
    // along +z.
    Input::setHeadlessRide({0.0f, 1.0f});
    auto* horse = rider->horse();
    float worst = 0.0f;
    for (int i = 0; i < 60 * 40; ++i) {
        frames(1);
        glm::vec3 p = horse->transform().position();
        ASSERT_TRUE(finite(p));
        // Only the largest gap is kept and it is checked once after the ride, so a failure reports
        // one number instead of one for each frame.
        worst = std::max(worst, std::abs(p.y - ground->heightAt(p.x, p.z)));
        ASSERT_LE(std::max(std::abs(p.x), std::abs(p.z)), 128.0f - horse->edgeMarginMetres + 1e-3f);
    }
    EXPECT_LT(worst, 1e-3f);
    EXPECT_GT(horse->transform().position().z, 100.0f);   // it got there, round whatever stood in the way
    glm::vec3 eye = world.freeCamera->transform().position();
    EXPECT_GT(eye.y, ground->heightAt(eye.x, eye.z));
}

TEST_F(HuntWorldScene, AThousandAnimalsStayFiniteAndOnTheGround) {
    load({});
    frames(1);
    // Seeded again, so that the scatter does not depend on how many numbers the scene has drawn so
    // far.
    Random::seed(11);
    const auto& templates = world.animalTemplates;
    for (int i = 0; i < 1000; ++i) {
        // Takes the templates in turn, so the species are mixed evenly.
        SceneObject& t = *templates[std::size_t(i) % templates.size()];
        glm::vec3 near = t.transform().position() + glm::vec3(Random::range(-20.0f, 20.0f), 0.0f, Random::range(-20.0f, 20.0f));
        nav::SampleResult at = Navigation::samplePosition(near, 10.0f, 1);
        // A point with no navmesh within 10 m is skipped, not retried. The count after the loop
        // keeps this honest: it fails if 100 or more are lost.
        if (!at.found) continue;
        // The handle goes at the end of each turn and the animal stays in the scene; animals()
        // finds it again through the engine.
        auto copy = SceneObject::clone(t, at.position, {1, 0, 0, 0});
        copy->setActive(true);
    }
    ASSERT_GT(animals().size(), 900u);
    seconds(2.0);
    for (SceneObject* a : animals()) {
        glm::vec3 p = a->transform().position();
        ASSERT_TRUE(finite(p));
        ASSERT_NEAR(p.y, ground->heightAt(p.x, p.z), 0.05f);
    }
}
