// NavAgent, NavMeshSurface and NavObstacle in a scene run by the engine on
// the virtual clock: the mesh built when the scene is ready and reused by
// the next load, animals cloned from an inactive template walking on the
// terrain's height, live fields, disable, warp by hand, time scale 0.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/nav/Navigation.h"

using namespace sr;

namespace {

constexpr double kFrame = 1.0 / 60.0;
const glm::quat kIdentity{1.0f, 0.0f, 0.0f, 0.0f};

// Makes a 64 m square centred on the origin: 65 samples 1 m apart span 64 intervals, from -32 to
// 32 on X and Z. Heights stay within 1.2 m of zero, so an agent left at a fixed height would show
// up in the height checks.
std::shared_ptr<HeightField> hills() {
    auto hf = std::make_shared<HeightField>(HeightField::flat(65, 65, 1.0f, {-32.0f, 0.0f, -32.0f}));
    for (int r = 0; r < hf->rows; ++r)
        for (int c = 0; c < hf->columns; ++c) hf->height(c, r) = 1.2f * std::sin(c * 0.2f) * std::cos(r * 0.17f);
    return hf;
}

// Distance on the ground plane. Y is left out because the tests give targets at y = 0 while the
// animals stand on rolling ground.
float flat(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

// The engine is new for each test, but the mesh cache is static and outlives it, so the fixture
// empties the cache on both sides. The terrain is shared with the surface, which lets a test
// compare positions with the same heights the animals walk on.
struct NavScene : ::testing::Test {
    Engine engine;
    std::shared_ptr<HeightField> ground = hills();

    void SetUp() override {
        nav::NavBuildSettings settings;
        // Tiles come out 16 m wide, so the 64 m ground takes 4 x 4 = 16 of them, the count the
        // first test expects.
        settings.tileSizeCells = 32;
        // The builder runs again on a second load, after SetUp has returned, so the local settings
        // are captured by value. Every load gets the same terrain object.
        engine.registerScene("Savanna", [this, settings](Scene&) {
            auto terrain = SceneObject::create("Terrain");
            auto* surface = terrain->addComponent<NavMeshSurface>();
            surface->terrain = ground;
            surface->settings = settings;
            auto tree = SceneObject::create("Acacia");
            tree->transform().setPosition({0, 0, 0});
            auto* trunk = tree->addComponent<NavObstacle>();
            trunk->radius = 1.5f;
            trunk->height = 6.0f;
            // Sinks the cylinder so that it reaches below the ground, which can dip under y = 0.
            trunk->center = {0, -2, 0};
            auto zebra = SceneObject::create("Zebra");
            zebra->setTag("Enemy");
            auto* agent = zebra->addComponent<NavAgent>();
            agent->speed = 1.0f;
            agent->stoppingDistance = 0.2f;
            zebra->setActive(false);   // a template: only copies roam
        });
        // Must come before the load: a mesh left in the cache could be reused, and the first test
        // expects a fresh build.
        NavSystem::clearMeshCache();
        engine.loadSceneNow("Savanna");
    }
    void TearDown() override { NavSystem::clearMeshCache(); }

    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(kFrame);
    }
    // Needs a loaded scene, since the point is sampled on its mesh. The clone of the inactive
    // template has to be switched on. A failed sample is reported but does not end the test, and
    // the copy is then placed at the query point.
    Ref<SceneObject> spawn(const glm::vec3& near) {
        nav::SampleResult at = Navigation::samplePosition(near, 10.0f, 1);
        EXPECT_TRUE(at.found);
        auto copy = SceneObject::clone(*engine.scene().findRoot("Zebra"), at.position, kIdentity);
        copy->setActive(true);
        return copy;
    }
    // Tests the condition before each frame and returns the virtual seconds spent. After a timeout
    // the last frame goes untested, so callers check the outcome themselves.
    template <class Pred>
    float runUntil(Pred done, float seconds) {
        float t = 0.0f;
        while (t < seconds && !done()) {
            engine.frame(kFrame);
            t += float(kFrame);
        }
        return t;
    }
};

// The pending check matters because an agent without a route reports a remaining distance of 0,
// which would otherwise pass for arrival right after an order.
bool arrived(NavAgent* a) { return !a->pathPending() && a->remainingDistance() <= a->stoppingDistance; }

}  // namespace

TEST_F(NavScene, MeshIsBuiltWhenTheSceneIsReadyAndReusedByTheNextLoad) {
    NavSystem& nav = Navigation::system();
    ASSERT_NE(nav.mesh(), nullptr);
    EXPECT_FALSE(nav.lastMeshReused());
    EXPECT_EQ(nav.lastBuildStats().tiles, 16);   // 64 m in 16 m tiles
    const nav::NavMesh* first = nav.mesh();
    // The trunk is carved out.
    nav::SampleResult trunk = Navigation::samplePosition({0, 1, 0}, 1.0f, nav::kAllAreas);
    // A 1 m reach from the axis ends inside the 1.5 m trunk. With all areas allowed, the carving
    // alone explains the miss.
    EXPECT_FALSE(trunk.found);
    EXPECT_EQ(trunk.position, glm::vec3(0, 1, 0));
    engine.loadSceneNow("Savanna");
    EXPECT_TRUE(Navigation::system().lastMeshReused());
    EXPECT_EQ(Navigation::system().mesh(), first);
}

TEST_F(NavScene, ClonedAnimalWalksOnTheTerrainToItsDestination) {
    auto zebra = spawn({-20, 0, -20});
    auto* agent = zebra->getComponent<NavAgent>();
    frames(1);
    ASSERT_TRUE(agent->isOnNavMesh());
    EXPECT_FALSE(engine.scene().findRoot("Zebra")->getComponent<NavAgent>()->isOnNavMesh());   // the template

    const glm::vec3 target{-8, 0, -14};
    ASSERT_TRUE(agent->setDestination(target));
    EXPECT_TRUE(agent->pathPending());
    float worstHeight = 0.0f;
    float t = runUntil(
        [&] {
            glm::vec3 p = zebra->transform().position();
            // Measured inside the condition, so the height is checked frame by frame and not just
            // at the end.
            worstHeight = std::max(worstHeight, std::abs(p.y - ground->heightAt(p.x, p.z)));
            return arrived(agent);
        },
        30.0f);
    EXPECT_TRUE(arrived(agent));
    EXPECT_GT(t, 12.0f);   // about 13.4 m at 1 m/s
    EXPECT_LT(t, 16.0f);
    // The 0.2 m stopping distance plus 0.1 m of slack.
    EXPECT_LT(flat(zebra->transform().position(), target), 0.3f);
    EXPECT_LT(worstHeight, 1e-4f);   // on the ground the whole way
    // Facing the way it walked (+X and +Z: a yaw between 0 and 90 degrees).
    glm::vec3 forward = zebra->transform().forward();
    // The straight direction is (12, 6) over 13.4, about (0.89, 0.45); the limits leave room for a
    // last turn.
    EXPECT_GT(forward.x, 0.5f);
    EXPECT_GT(forward.z, 0.2f);
}

TEST_F(NavScene, FieldsWrittenDirectlyTakeEffect) {
    auto zebra = spawn({-20, 0, 10});
    auto* agent = zebra->getComponent<NavAgent>();
    frames(1);
    agent->setDestination({25, 0, 10});
    frames(60);
    glm::vec3 a = zebra->transform().position();
    agent->speed = 4.0f;   // fleeing, as the wandering behaviour sets it
    frames(60);
    glm::vec3 b = zebra->transform().position();
    // One second at 4 m/s is 4 m, less the time to speed up from 1 m/s. At the old speed it would
    // cover about 1 m.
    EXPECT_GT(flat(a, b), 3.2f);
    agent->isStopped = true;
    // Half a second to brake, before the half second in which it must stand still.
    frames(30);
    glm::vec3 c = zebra->transform().position();
    frames(30);
    EXPECT_LT(flat(c, zebra->transform().position()), 0.01f);
    EXPECT_TRUE(agent->hasPath());
}

TEST_F(NavScene, DisabledAgentStaysAndReenabledStartsWhereItStands) {
    auto zebra = spawn({10, 0, -20});
    auto* agent = zebra->getComponent<NavAgent>();
    frames(1);
    agent->setDestination({10, 0, 20});
    frames(60);
    agent->setEnabled(false);   // what hit resolution does to a killed animal
    glm::vec3 fell = zebra->transform().position();
    frames(120);
    EXPECT_EQ(zebra->transform().position(), fell);
    // A disabled agent refuses the order and leaves nothing pending, so code waiting on a path
    // does not wait for one.
    EXPECT_FALSE(agent->setDestination({10, 0, 20}));
    EXPECT_FALSE(agent->pathPending());
    agent->setEnabled(true);
    EXPECT_TRUE(agent->isOnNavMesh());
    // Disabling dropped the old route, so the animal needs a new order to walk again.
    EXPECT_FALSE(agent->hasPath());
    EXPECT_LT(flat(zebra->transform().position(), fell), 0.05f);
}

TEST_F(NavScene, MovingTheTransformByHandWarpsTheAgent) {
    auto zebra = spawn({-20, 0, 20});
    auto* agent = zebra->getComponent<NavAgent>();
    frames(1);
    agent->setDestination({-20, 0, 28});
    frames(30);
    // Y = 5 is well above the highest ground, so the checks below also show the agent being set
    // down on the terrain.
    zebra->transform().setPosition({20, 5, 20});
    frames(2);
    glm::vec3 p = zebra->transform().position();
    EXPECT_LT(flat(p, {20, 0, 20}), 0.05f);
    EXPECT_NEAR(p.y, ground->heightAt(p.x, p.z), 1e-4f);
    // The old route is gone too; otherwise the animal would head back towards its earlier target.
    EXPECT_FALSE(agent->hasPath());
}

TEST_F(NavScene, NothingMovesAtTimeScaleZero) {
    auto zebra = spawn({-10, 0, 0});
    auto* agent = zebra->getComponent<NavAgent>();
    frames(1);
    agent->setDestination({-10, 0, 25});
    frames(30);
    engine.time().timeScale = 0.0f;   // the bullet camera's slow motion stop
    glm::vec3 held = zebra->transform().position();
    frames(60);
    EXPECT_EQ(zebra->transform().position(), held);
    engine.time().timeScale = 1.0f;
    frames(30);
    // The route survived the pause: half a second at 1 m/s gives up to 0.5 m without a new order.
    EXPECT_GT(flat(zebra->transform().position(), held), 0.3f);
}

// With no mesh, a failed sample hands back the query point, orders are refused, and a frame leaves
// the animal at the origin.
TEST(NavSceneWithoutSurface, SamplingFailsSafelyAndAgentsWait) {
    Engine engine;
    NavSystem::clearMeshCache();
    auto deer = SceneObject::create("Gazelle");
    auto* agent = deer->addComponent<NavAgent>();
    nav::SampleResult s = Navigation::samplePosition({1, 2, 3}, 40.0f, 1);
    EXPECT_FALSE(s.found);
    EXPECT_EQ(s.position, glm::vec3(1, 2, 3));
    EXPECT_FALSE(agent->setDestination({5, 0, 5}));
    EXPECT_FALSE(agent->pathPending());
    EXPECT_EQ(agent->remainingDistance(), 0.0f);
    engine.frame(kFrame);
    EXPECT_EQ(deer->transform().position(), glm::vec3(0.0f));
}
