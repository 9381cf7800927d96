// Hunter mode's signs on the ground in the real hunt world: a running
// animal leaves a print each stride that fades after its time; a leg-wounded
// one limps at half its speed and bleeds a trail whose metres it counts; the
// rings and the decal pass hold no more than their caps, and prints far
// from the rider are not drawn. In Classic nothing is left or drawn.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/Scenes.h"
#include "content/scenes/HuntScene.h"
#include "hunt/AnimalWound.h"
#include "hunt/GroundSigns.h"
#include "hunt/WanderingAI.h"
#include "menus/MainScene.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/nav/Navigation.h"
#include "platform/render/GroundDecals.h"
#include "run/HuntRules.h"

using namespace sr;
using game::GameMode;
using game::GroundSigns;
using game::HuntRules;
using game::Wound;

namespace {

constexpr double kFrame = 1.0 / 60.0;

struct Signs : ::testing::Test {
    Engine engine;
    content::HuntWorld world;
    std::vector<std::string> savedTargets = game::MainScene::levelInfo->Target;
    GroundSigns* signs = nullptr;

    void SetUp() override {
        HuntRules::mode = GameMode::Hunter;
        game::MainScene::levelInfo->Target = {};   // each test places its own animal
        Random::seed(5);
        Input::reset();
        Input::install(engine);
        engine.registerScene("GamePlay", [this](Scene&) {
            content::buildEventHub();
            world = content::buildHuntWorld();
            world.horses[0]->setActive(true);
        });
        engine.loadSceneNow("GamePlay");
        signs = engine.findAll<GroundSigns>().at(0);
        seconds(1.0);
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

    /// A copy of `species` standing `metres` east of the rider; it wanders nowhere.
    SceneObject* place(const std::string& species, float metres) {
        SceneObject* tmpl = nullptr;
        for (auto& t : world.animalTemplates)
            if (t->name() == species) tmpl = t.get();
        glm::vec3 at = riderAt() + glm::vec3(metres, 0.0f, 0.0f);
        at.y = Navigation::system().ground()->heightAt(at.x, at.z);
        nav::SampleResult on = Navigation::samplePosition(at, 4.0f, nav::kAllAreas);
        EXPECT_TRUE(on.found);
        auto copy = SceneObject::clone(*tmpl, on.position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        copy->setName(species);
        copy->getComponent<game::WanderingAI>()->wanderRadius = 0.0f;
        copy->setActive(true);
        frames(2);
        return copy.get();
    }
    static float groundMetres(const glm::vec3& a, const glm::vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }
    /// Runs it from a point west of it (30 m east, the game's alarm flight) and returns the metres it went.
    float runEast(SceneObject* animal, double forSeconds) {
        const glm::vec3 from = animal->transform().position();
        EXPECT_TRUE(animal->getComponent<game::WanderingAI>()->Alarm(from - glm::vec3(5.0f, 0.0f, 0.0f)));
        seconds(forSeconds);
        return groundMetres(animal->transform().position(), from);
    }
};

TEST_F(Signs, ARunningAnimalLeavesAPrintEachStrideThatFadesAfterItsTime) {
    SceneObject* zebra = place("Zebra", 25.0f);
    const std::size_t before = signs->tracks();
    const float metres = runEast(zebra, 10.0);   // the whole flight, and standing
    ASSERT_GT(metres, 20.0f);
    const float prints = float(signs->tracks() - before);
    EXPECT_NEAR(prints, metres / GroundSigns::kTrackStrideMetres, 2.0f);
    std::vector<render::GroundDecal> decals;
    signs->decals(decals);
    EXPECT_GE(decals.size(), std::size_t(prints));
    for (const render::GroundDecal& d : decals) {
        EXPECT_NEAR(d.centre.y, Navigation::system().ground()->heightAt(d.centre.x, d.centre.z), 1e-3f);
        EXPECT_GT(d.opacity, 0.0f);
    }
    // It stands where the flight ended (no wandering): its prints go with their time.
    seconds(GroundSigns::kTrackSeconds + 1.0);
    EXPECT_EQ(signs->tracks(), 0u);
    decals.clear();
    signs->decals(decals);
    EXPECT_TRUE(decals.empty());
}

TEST_F(Signs, ALegWoundLimpsAtHalfSpeedAndBleedsATrailItCounts) {
    SceneObject* zebra = place("Zebra", 25.0f);
    auto* wound = zebra->getComponent<game::AnimalWound>();
    wound->wound = Wound::Leg;
    const glm::vec3 at = zebra->transform().position();
    wound->lastBlood = {at.x, at.z};
    const float metres = runEast(zebra, 4.0);
    EXPECT_FLOAT_EQ(zebra->getComponent<NavAgent>()->speed, game::WanderingAI::kRunSpeed * game::AnimalWound::kLimpShare);
    EXPECT_LT(metres, 4.0f * game::WanderingAI::kRunSpeed * 0.6f);   // well short of a sound zebra's 16 m
    EXPECT_GT(wound->trailMetres, metres - 2.0f * game::AnimalWound::kBloodSpacingMetres);
    EXPECT_LE(wound->trailMetres, metres + 0.5f);
    EXPECT_NEAR(float(signs->bloodMarks()), wound->trailMetres / game::AnimalWound::kBloodSpacingMetres, 2.0f);
    // Dead, it bleeds no more.
    auto* wander = zebra->getComponent<game::WanderingAI>();
    wander->isAnimalDead = true;
    const float trail = wound->trailMetres;
    seconds(1.0);
    EXPECT_FLOAT_EQ(wound->trailMetres, trail);
}

// Within its flight distance the wandering sets the running speed every
// frame; the limp still holds it to half before the crowd moves.
TEST_F(Signs, ALimpHoldsWhileTheRiderIsClose) {
    SceneObject* zebra = place("Zebra", 1.5f);
    zebra->getComponent<game::AnimalWound>()->wound = Wound::Leg;
    const glm::vec3 from = zebra->transform().position();
    seconds(1.0);
    EXPECT_FLOAT_EQ(zebra->getComponent<NavAgent>()->speed, game::WanderingAI::kRunSpeed * game::AnimalWound::kLimpShare);
    EXPECT_LT(groundMetres(zebra->transform().position(), from), 2.6f);   // a sound zebra would be 4 m off
}

TEST_F(Signs, ClassicLeavesNothingAndDrawsNothing) {
    HuntRules::mode = GameMode::Classic;
    SceneObject* zebra = place("Zebra", 25.0f);
    zebra->getComponent<game::AnimalWound>()->wound = Wound::Leg;
    runEast(zebra, 3.0);
    EXPECT_EQ(signs->tracks(), 0u);
    EXPECT_EQ(signs->bloodMarks(), 0u);
    EXPECT_FLOAT_EQ(zebra->getComponent<game::AnimalWound>()->trailMetres, 0.0f);
    EXPECT_FLOAT_EQ(zebra->getComponent<NavAgent>()->speed, game::WanderingAI::kRunSpeed);  // no limp either
    std::vector<render::GroundDecal> decals;
    signs->decals(decals);
    EXPECT_TRUE(decals.empty());
}

TEST_F(Signs, PrintsFarFromTheRiderAreNotDrawn) {
    SceneObject* zebra = place("Zebra", 25.0f);
    runEast(zebra, 3.0);
    ASSERT_GT(signs->tracks(), 0u);
    std::vector<render::GroundDecal> decals;
    signs->decals(decals);
    EXPECT_EQ(decals.size(), signs->tracks());
    // Seen from a rider far away, none of them is drawn (and none is lost).
    auto far = SceneObject::create("FarRider");
    far->transform().setPosition(riderAt() + glm::vec3(0.0f, 0.0f, GroundSigns::kDrawMetres + 60.0f));
    signs->Player = far;
    decals.clear();
    signs->decals(decals);
    EXPECT_TRUE(decals.empty());
    EXPECT_GT(signs->tracks(), 0u);
}

TEST(MarkRing, HoldsItsCapacityAndLetsTheOldestGo) {
    game::MarkRing ring(4);
    for (int i = 0; i < 10; ++i) {
        game::GroundMark m;
        m.bornSeconds = i;
        ring.add(m);
    }
    EXPECT_EQ(ring.live(10.0, 100.0f), 4u);
    double oldest = 1e9;
    ring.forEach([&](const game::GroundMark& m) { oldest = std::min(oldest, m.bornSeconds); });
    EXPECT_EQ(oldest, 6.0);
    EXPECT_EQ(ring.live(10.0, 3.5f), 3u);   // born at 7, 8 and 9
}

TEST(GroundDecalBuilder, CapsTheQuadsOfAFrame) {
    render::GroundDecalBuilder builder;
    std::vector<render::GroundDecal> many(render::GroundDecalBuilder::kMaxDecals + 100);
    many[3].opacity = 0.0f;   // nothing to draw: left out
    builder.add(many);
    EXPECT_EQ(builder.count(), render::GroundDecalBuilder::kMaxDecals);
    EXPECT_EQ(builder.indices().size(), builder.count() * 6);
    builder.clear();
    EXPECT_TRUE(builder.empty());
}

}  // namespace
