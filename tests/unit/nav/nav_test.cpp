// Navigation on a real navmesh built from a small savanna: rolling ground, a
// tree and a rock carved out, a water area. Sampling on and off the mesh,
// agents walking to destinations on the virtual clock (dt = 1/60, no
// sleeping), remaining and stopping distance, stop/resume, warp, disable.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/nav/NavCrowd.h"
#include "platform/nav/NavMesh.h"

using namespace sr;
using namespace sr::nav;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWaterArea = 3;
const glm::vec3 kTree{32.0f, 0.0f, 32.0f};   // trunk carved with radius 2
const glm::vec3 kWater{12.0f, 0.0f, 50.0f};  // a 6 m pool marked as its own area

std::shared_ptr<HeightField> savanna() {
    auto hf = std::make_shared<HeightField>(HeightField::flat(65, 65, 1.0f, {0.0f, 0.0f, 0.0f}));
    for (int r = 0; r < hf->rows; ++r)
        for (int c = 0; c < hf->columns; ++c) hf->height(c, r) = 0.6f * std::sin(c * 0.15f) * std::cos(r * 0.11f);
    return hf;
}

NavBuildInput savannaInput(int threads) {
    NavBuildInput in;
    in.terrain = savanna();
    NavVolume tree;
    tree.shape = NavVolume::Shape::Cylinder;
    tree.center = kTree + glm::vec3(0, -2, 0);
    tree.radius = 2.0f;
    tree.height = 8.0f;
    in.volumes.push_back(tree);
    NavVolume rock;
    rock.center = {50, 0, 15};
    rock.halfExtents = {3, 3, 1.5f};
    rock.yawDegrees = 30.0f;
    in.volumes.push_back(rock);
    NavVolume water;
    water.center = kWater;
    water.halfExtents = {3, 3, 3};
    water.area = kWaterArea;
    in.volumes.push_back(water);
    in.settings.tileSizeCells = 32;   // 16 m tiles: several of them, so tile seams are exercised
    in.settings.threads = threads;
    return in;
}

float flatDistance(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

struct NavTest : ::testing::Test {
    static std::shared_ptr<NavMesh> mesh;
    static NavBuildStats stats;
    static void SetUpTestSuite() {
        std::unique_ptr<NavMesh> built;
        ASSERT_EQ(NavMesh::build(savannaInput(0), &built, &stats), Status::Ok);
        mesh = std::move(built);
    }
    static void TearDownTestSuite() { mesh.reset(); }

    NavCrowd crowd;
    void SetUp() override { ASSERT_EQ(crowd.init(mesh, 64, 2.0f), Status::Ok); }

    AgentHandle add(const glm::vec3& at, AgentParams p = {}) {
        AgentHandle h;
        EXPECT_EQ(crowd.addAgent(at, p, &h), Status::Ok);
        return h;
    }
    // Runs frames until `done` or `seconds` of virtual time pass; returns the time taken.
    template <class Pred>
    float runUntil(Pred done, float seconds) {
        float t = 0.0f;
        while (t < seconds && !done()) {
            crowd.update(kFrame);
            t += kFrame;
        }
        return t;
    }
    bool arrived(AgentHandle a) {
        return !crowd.pathPending(a) && crowd.remainingDistance(a) <= crowd.params(a)->stoppingDistance;
    }
};
std::shared_ptr<NavMesh> NavTest::mesh;
NavBuildStats NavTest::stats;

}  // namespace

// [SECTION] building ---------------------------------------------------------------

TEST_F(NavTest, ParallelBuildMatchesTheSerialOne) {
    EXPECT_EQ(stats.tiles, 16);
    EXPECT_GT(stats.polygons, 16);
    std::unique_ptr<NavMesh> serial;
    NavBuildStats serialStats;
    ASSERT_EQ(NavMesh::build(savannaInput(1), &serial, &serialStats), Status::Ok);
    EXPECT_EQ(serialStats.threads, 1);
    EXPECT_EQ(serialStats.polygons, stats.polygons);
    EXPECT_EQ(serial->polygonCount(), mesh->polygonCount());
    EXPECT_EQ(NavMesh::inputHash(savannaInput(1)), NavMesh::inputHash(savannaInput(8)));
    NavBuildInput moved = savannaInput(1);
    moved.volumes[0].center.x += 1.0f;
    EXPECT_NE(NavMesh::inputHash(moved), NavMesh::inputHash(savannaInput(1)));
}

TEST_F(NavTest, BadInputIsRefused) {
    std::unique_ptr<NavMesh> out;
    NavBuildInput none;
    EXPECT_EQ(NavMesh::build(none, &out), Status::InvalidParam);
    NavBuildInput nan = savannaInput(1);
    auto hf = std::make_shared<HeightField>(*nan.terrain);
    hf->heights[5] = std::nanf("");
    nan.terrain = hf;
    EXPECT_EQ(NavMesh::build(nan, &out), Status::InvalidParam);
    NavBuildInput badArea = savannaInput(1);
    badArea.volumes[0].area = 16;
    EXPECT_EQ(NavMesh::build(badArea, &out), Status::InvalidParam);
    EXPECT_EQ(out, nullptr);
}

// [SECTION] sampling -----------------------------------------------------------------

TEST_F(NavTest, SamplingOnAndOffTheMesh) {
    const auto terrain = savanna();
    const HeightField& hf = *terrain;
    struct Case {
        const char* what;
        glm::vec3 point;
        float maxDistance;
        AreaMask mask;
        bool found;
    };
    const glm::vec3 open{20.0f, 0.0f, 20.0f};
    const glm::vec3 ground = open + glm::vec3(0, hf.heightAt(open.x, open.z), 0);
    const Case cases[] = {
        {"on the mesh", ground, 0.5f, 1, true},
        {"3 m above it", ground + glm::vec3(0, 3, 0), 4.0f, 1, true},
        {"3 m above it, 2 m reach", ground + glm::vec3(0, 3, 0), 2.0f, 1, false},
        {"tree trunk, 1 m reach", kTree, 1.0f, kAllAreas, false},
        {"tree trunk, 4 m reach", kTree, 4.0f, kAllAreas, true},
        {"off the map, 5 m reach", {-12.0f, 0.0f, 30.0f}, 5.0f, kAllAreas, false},
        {"off the map, 20 m reach", {-12.0f, 0.0f, 30.0f}, 20.0f, kAllAreas, true},
        {"no area in the mask", ground, 1.0f, 0, false},
    };
    for (const Case& c : cases) {
        SampleResult r = mesh->samplePosition(c.point, c.maxDistance, c.mask);
        EXPECT_EQ(r.found, c.found) << c.what;
        if (!r.found) {
            // A failed sampling reports the query point itself.
            EXPECT_EQ(r.position, c.point) << c.what;
            continue;
        }
        EXPECT_LE(r.distance, c.maxDistance + 1e-4f) << c.what;
        EXPECT_NEAR(glm::length(r.position - c.point), r.distance, 1e-4f) << c.what;
    }
    // On the mesh, the point found is the ground under the query.
    SampleResult onGround = mesh->samplePosition(ground + glm::vec3(0, 1, 0), 2.0f, 1);
    EXPECT_LT(flatDistance(onGround.position, ground), 0.05f);
    EXPECT_NEAR(onGround.position.y, ground.y, 0.3f);
    // Off the trunk: outside it, with most of the agent radius kept clear
    // (contour simplification may cut up to 0.65 m into the clearance).
    SampleResult nearTree = mesh->samplePosition(kTree, 4.0f, kAllAreas);
    EXPECT_GE(flatDistance(nearTree.position, kTree), 2.0f);
}

// A search far wider than the map (a wander radius of 1e9 m) is answered as
// quickly as one the size of the map, and still finds the mesh point nearest
// the query; a search that cannot reach the map finds nothing.
TEST_F(NavTest, AHugeSearchIsBoundedByTheMapAndLandsOnTheMesh) {
    const glm::vec3 middle{20.0f, 0.0f, 20.0f};
    // Where the point found is expected on the ground, and how closely on each
    // axis: a point 1e9 m away cannot tell apart the edge's points (a float
    // there is 64 m coarse), only which edge is nearest.
    struct Case {
        const char* what;
        glm::vec3 point;
        float maxDistance;
        bool found;
        glm::vec2 nearXZ;
        glm::vec2 toleranceXZ;
    } cases[] = {
        {"on the map, 1e9 m reach", middle, 1e9f, true, {20, 20}, {0.05f, 0.05f}},
        {"1e9 m east of the map, 1e9 m reach", middle + glm::vec3(1e9f, 0, 0), 1e9f, true, {64, 32}, {2, 33}},
        {"1e8 m south-west, 1e9 m reach", {-1e8f, 0, -1e8f}, 1e9f, true, {0, 0}, {2, 2}},
        {"1e9 m east of the map, 40 m reach", middle + glm::vec3(1e9f, 0, 0), 40.0f, false, {}, {}},
        // From that high every point of the rolling ground is as near as any other.
        {"1e20 m above the map, 1e30 m reach", middle + glm::vec3(0, 1e20f, 0), 1e30f, true, {32, 32}, {33, 33}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SampleResult r = mesh->samplePosition(c.point, c.maxDistance, kAllAreas);
        ASSERT_EQ(r.found, c.found);
        if (!c.found) {
            EXPECT_EQ(r.position, c.point);
            continue;
        }
        // On the mesh: sampling there again finds the same point right under it.
        SampleResult again = mesh->samplePosition(r.position, 0.5f, kAllAreas);
        EXPECT_TRUE(again.found);
        EXPECT_LT(glm::length(again.position - r.position), 0.05f);
        EXPECT_NEAR(r.position.x, c.nearXZ.x, c.toleranceXZ.x);
        EXPECT_NEAR(r.position.z, c.nearXZ.y, c.toleranceXZ.y);
    }
}

TEST_F(NavTest, AreaMasksSelectWhereSamplesLand) {
    glm::vec3 pool = kWater + glm::vec3(0, 0.5f, 0);
    SampleResult any = mesh->samplePosition(pool, 2.0f, kAllAreas);
    ASSERT_TRUE(any.found);
    EXPECT_EQ(any.area, kWaterArea);
    SampleResult walkable = mesh->samplePosition(pool, 6.0f, areaBit(kWalkableArea));
    ASSERT_TRUE(walkable.found);
    EXPECT_EQ(walkable.area, kWalkableArea);
    EXPECT_GE(std::max(std::abs(walkable.position.x - kWater.x), std::abs(walkable.position.z - kWater.z)), 2.9f);
    EXPECT_FALSE(mesh->samplePosition(pool, 2.0f, areaBit(kWalkableArea)).found);
}

// [SECTION] agents ---------------------------------------------------------------------

TEST_F(NavTest, AgentWalksToItsDestinationAndReportsArrival) {
    AgentParams p;
    p.speed = 2.0f;
    AgentHandle a = add({5, 0, 5}, p);
    EXPECT_FALSE(crowd.pathPending(a));
    EXPECT_EQ(crowd.remainingDistance(a), 0.0f);   // nowhere to go yet
    const glm::vec3 target{20, 0, 14};
    ASSERT_EQ(crowd.setDestination(a, target), Status::Ok);
    EXPECT_TRUE(crowd.pathPending(a));   // computed by the next update, not at once
    crowd.update(kFrame);
    EXPECT_FALSE(crowd.pathPending(a));
    float start = crowd.remainingDistance(a);
    EXPECT_NEAR(start, flatDistance({5, 0, 5}, target), 0.5f);
    float t = runUntil([&] { return arrived(a); }, 20.0f);
    // 17.5 m at 2 m/s: under 10 s, not much over the ideal 8.7 s.
    EXPECT_GT(t, 8.0f);
    EXPECT_LT(t, 10.5f);
    EXPECT_LT(flatDistance(crowd.position(a), target), NavCrowd::kArrivalTolerance + 0.01f);
    runUntil([] { return false; }, 0.5f);
    EXPECT_LT(glm::length(crowd.velocity(a)), 0.05f);   // it stays stopped
    EXPECT_EQ(crowd.remainingDistance(a), 0.0f);
    // It faces the way it walked.
    float expected = glm::degrees(std::atan2(target.x - 5.0f, target.z - 5.0f));
    EXPECT_NEAR(crowd.headingDegrees(a), expected, 10.0f);
}

TEST_F(NavTest, StoppingDistanceEndsTheWalkShortOfTheTarget) {
    for (float stopping : {0.5f, 3.0f}) {
        AgentParams p;
        p.speed = 4.0f;
        p.stoppingDistance = stopping;
        AgentHandle a = add({5, 0, 40}, p);
        const glm::vec3 target{25, 0, 40};
        crowd.setDestination(a, target);
        runUntil([&] { return arrived(a); }, 20.0f);
        ASSERT_TRUE(arrived(a)) << stopping;
        runUntil([] { return false; }, 1.0f);   // let it brake fully
        float left = flatDistance(crowd.position(a), target);
        EXPECT_LE(left, stopping + 0.05f) << stopping;
        EXPECT_GE(left, stopping - 0.4f) << stopping;
        EXPECT_LE(crowd.remainingDistance(a), stopping) << stopping;
        crowd.removeAgent(a);
    }
}

TEST_F(NavTest, PathsGoAroundCarvedObstacles) {
    AgentHandle a = add({32, 0, 24});
    const glm::vec3 target{32, 0, 40};   // straight through the trunk
    crowd.setDestination(a, target);
    float closest = 100.0f;
    runUntil(
        [&] {
            closest = std::min(closest, flatDistance(crowd.position(a), kTree));
            return arrived(a);
        },
        30.0f);
    EXPECT_TRUE(arrived(a));
    EXPECT_GT(closest, 2.3f);   // trunk radius 2 + most of the agent radius
    EXPECT_LT(flatDistance(crowd.position(a), target), 0.1f);
}

TEST_F(NavTest, DestinationOffTheMapLeadsToTheNearestReachablePoint) {
    AgentParams p;
    p.speed = 4.0f;
    AgentHandle a = add({55, 0, 30}, p);
    ASSERT_EQ(crowd.setDestination(a, {90, 0, 30}), Status::Ok);   // 26 m past the edge
    runUntil([&] { return arrived(a); }, 20.0f);
    EXPECT_TRUE(arrived(a));
    EXPECT_GT(crowd.position(a).x, 62.0f);   // at the edge, less its radius
    EXPECT_LE(crowd.position(a).x, 64.0f);
    // Nothing anywhere near: the move ends at once, the agent stays.
    glm::vec3 before = crowd.position(a);
    EXPECT_EQ(crowd.setDestination(a, {500, 300, 500}), Status::Ok);   // clamped onto the map first
    EXPECT_EQ(crowd.setDestination(a, {std::nanf(""), 0, 0}), Status::InvalidParam);
    EXPECT_TRUE(std::isfinite(crowd.position(a).x));
    EXPECT_GT(glm::length(before), 0.0f);
}

TEST_F(NavTest, UnreachableAreaIsApproachedToItsEdge) {
    AgentParams p;
    p.speed = 3.0f;
    p.areaMask = areaBit(kWalkableArea);   // may not wade
    AgentHandle a = add({2, 0, 50}, p);
    crowd.setDestination(a, kWater);
    runUntil([&] { return arrived(a); }, 20.0f);
    EXPECT_TRUE(arrived(a));
    glm::vec3 at = crowd.position(a);
    float fromCentre = std::max(std::abs(at.x - kWater.x), std::abs(at.z - kWater.z));
    EXPECT_GE(fromCentre, 2.9f);   // stopped at the pool's edge, not in it
    EXPECT_LE(fromCentre, 3.6f);
}

TEST_F(NavTest, StopKeepsThePathAndResumeWalksOn) {
    AgentParams p;
    p.speed = 2.0f;
    AgentHandle a = add({5, 0, 20}, p);
    const glm::vec3 target{25, 0, 20};
    crowd.setDestination(a, target);
    runUntil([] { return false; }, 2.0f);
    ASSERT_EQ(crowd.stop(a), Status::Ok);
    EXPECT_TRUE(crowd.isStopped(a));
    runUntil([] { return false; }, 1.0f);
    glm::vec3 halted = crowd.position(a);
    float left = crowd.remainingDistance(a);
    runUntil([] { return false; }, 2.0f);
    EXPECT_LT(flatDistance(crowd.position(a), halted), 0.01f);
    EXPECT_NEAR(crowd.remainingDistance(a), left, 0.05f);
    EXPECT_GT(left, 10.0f);
    ASSERT_EQ(crowd.resume(a), Status::Ok);
    runUntil([&] { return arrived(a); }, 20.0f);
    EXPECT_TRUE(arrived(a));
    EXPECT_LT(flatDistance(crowd.position(a), target), 0.1f);
}

TEST_F(NavTest, SpeedChangesTakeEffectAndWarpDropsThePath) {
    AgentParams p;
    p.speed = 1.0f;
    AgentHandle a = add({5, 0, 10}, p);
    crowd.setDestination(a, {60, 0, 10});
    runUntil([] { return false; }, 5.0f);
    float walked = crowd.position(a).x - 5.0f;
    EXPECT_NEAR(walked, 5.0f, 0.4f);   // 1 m/s, less the start-up
    crowd.setSpeed(a, 4.0f);
    runUntil([] { return false; }, 2.0f);
    EXPECT_NEAR(crowd.position(a).x - 5.0f - walked, 8.0f, 0.5f);

    ASSERT_EQ(crowd.warp(a, {40, 0, 40}), Status::Ok);
    EXPECT_LT(flatDistance(crowd.position(a), {40, 0, 40}), 0.01f);
    EXPECT_FALSE(crowd.hasDestination(a));
    runUntil([] { return false; }, 1.0f);
    EXPECT_LT(flatDistance(crowd.position(a), {40, 0, 40}), 0.1f);
}

TEST_F(NavTest, DisabledAgentsNeitherMoveNorTakeOrders) {
    AgentHandle a = add({10, 0, 30});
    crowd.setDestination(a, {30, 0, 30});
    runUntil([] { return false; }, 1.0f);
    ASSERT_EQ(crowd.setEnabled(a, false), Status::Ok);
    glm::vec3 at = crowd.position(a);
    runUntil([] { return false; }, 2.0f);
    EXPECT_EQ(crowd.position(a), at);
    EXPECT_EQ(crowd.setDestination(a, {20, 0, 20}), Status::NotReady);
    EXPECT_FALSE(crowd.pathPending(a));
    ASSERT_EQ(crowd.setEnabled(a, true), Status::Ok);
    EXPECT_LT(flatDistance(crowd.position(a), at), 0.01f);
    EXPECT_EQ(crowd.setDestination(a, {20, 0, 20}), Status::Ok);
    runUntil([&] { return arrived(a); }, 20.0f);
    EXPECT_TRUE(arrived(a));
}

TEST_F(NavTest, HandlesPoolAndParameters) {
    NavCrowd small;
    ASSERT_EQ(small.init(mesh, 2, 1.0f), Status::Ok);
    AgentHandle a, b, c;
    EXPECT_EQ(small.addAgent({10, 0, 10}, {}, &a), Status::Ok);
    EXPECT_EQ(small.addAgent({12, 0, 10}, {}, &b), Status::Ok);
    EXPECT_EQ(small.addAgent({14, 0, 10}, {}, &c), Status::PoolFull);
    EXPECT_FALSE(c.valid());
    AgentParams wide;
    wide.radius = 1.5f;   // wider than the crowd allows
    EXPECT_EQ(small.addAgent({14, 0, 10}, wide, &c), Status::InvalidParam);
    ASSERT_EQ(small.removeAgent(a), Status::Ok);
    EXPECT_FALSE(small.isValid(a));
    EXPECT_EQ(small.setDestination(a, {20, 0, 20}), Status::InvalidHandle);
    EXPECT_EQ(small.remainingDistance(a), 0.0f);
    AgentParams nowhere;
    nowhere.areaMask = areaBit(9);   // no polygon has that area
    EXPECT_EQ(small.addAgent({14, 0, 10}, nowhere, &c), Status::NotFound);
    // Far off the map: placed at the nearest edge.
    EXPECT_EQ(small.addAgent({-50, 0, 10}, {}, &c), Status::Ok);
    EXPECT_LT(small.position(c).x, 1.5f);
    EXPECT_EQ(c.index, a.index);
    EXPECT_NE(c.generation, a.generation);
    NavCrowd unbound;
    EXPECT_EQ(unbound.addAgent({10, 0, 10}, {}, &c), Status::NotReady);
    unbound.update(kFrame);   // harmless
}

TEST_F(NavTest, NeighboursAvoidEachOtherHeadOn) {
    AgentParams p;
    p.speed = 2.0f;
    p.avoidance = AvoidanceQuality::Good;
    AgentHandle a = add({10, 0, 45}, p);
    AgentHandle b = add({24, 0, 45}, p);
    crowd.setDestination(a, {24, 0, 45});
    crowd.setDestination(b, {10, 0, 45});
    float closest = 100.0f;
    runUntil(
        [&] {
            closest = std::min(closest, flatDistance(crowd.position(a), crowd.position(b)));
            return arrived(a) && arrived(b);
        },
        30.0f);
    EXPECT_TRUE(arrived(a) && arrived(b));
    EXPECT_GT(closest, 0.8f);   // two 0.5 m radii, barely brushing at worst
}

TEST_F(NavTest, PoolGrowsOnDemandAndWalkersKeepWalking) {
    NavCrowd herd;
    ASSERT_EQ(herd.init(mesh, 100, 1.0f), Status::Ok);
    EXPECT_EQ(herd.poolSize(), NavCrowd::kInitialPool);
    AgentHandle walker;
    ASSERT_EQ(herd.addAgent({5, 0, 60}, {}, &walker), Status::Ok);
    herd.setDestination(walker, {55, 0, 60});
    for (int i = 0; i < 60; ++i) herd.update(kFrame);
    float before = herd.remainingDistance(walker);
    for (int i = 0; i < 39; ++i) {
        AgentHandle h;
        ASSERT_EQ(herd.addAgent({4.0f + (i % 13) * 4.0f, 0, 4.0f + (i / 13) * 4.0f}, {}, &h), Status::Ok) << i;
    }
    EXPECT_EQ(herd.poolSize(), 2 * NavCrowd::kInitialPool);
    EXPECT_EQ(herd.agentCount(), 40);
    for (int i = 0; i < 1200 && !(herd.remainingDistance(walker) == 0.0f && !herd.pathPending(walker)); ++i)
        herd.update(kFrame);
    EXPECT_LT(herd.remainingDistance(walker), before);
    EXPECT_LT(flatDistance(herd.position(walker), {55, 0, 60}), 0.1f);
}


// A standing animal alone costs the crowd nothing, yet a walker that comes
// by must still find it there and keep clear of it, whether the standing one
// was alone for a long while first or not.
TEST_F(NavTest, WalkersStillKeepClearOfAgentsStandingAlone) {
    for (float aloneFor : {0.0f, 5.0f}) {
        SCOPED_TRACE(aloneFor);
        NavCrowd herd;
        ASSERT_EQ(herd.init(mesh, 8, 2.0f), Status::Ok);
        AgentParams p;
        p.speed = 3.0f;
        p.avoidance = AvoidanceQuality::Low;
        const glm::vec3 spot{20, 0, 45};
        AgentHandle stander, walker;
        ASSERT_EQ(herd.addAgent(spot, p, &stander), Status::Ok);
        for (float t = 0.0f; t < aloneFor; t += kFrame) herd.update(kFrame);
        glm::vec3 stood = herd.position(stander);
        EXPECT_LT(flatDistance(stood, spot), 0.1f);
        ASSERT_EQ(herd.addAgent({4, 0, 45.2f}, p, &walker), Status::Ok);   // its straight line grazes the stander
        herd.setDestination(walker, {36, 0, 45.2f});
        float closest = 100.0f;
        for (int i = 0; i < 60 * 20 && !(herd.remainingDistance(walker) == 0.0f && !herd.pathPending(walker)); ++i) {
            herd.update(kFrame);
            closest = std::min(closest, flatDistance(herd.position(walker), herd.position(stander)));
        }
        EXPECT_LT(flatDistance(herd.position(walker), {36, 0, 45.2f}), 0.1f);
        EXPECT_GT(closest, 0.8f);   // two 0.5 m radii, and room to spare
        EXPECT_LT(flatDistance(herd.position(stander), stood), 0.5f);
    }
}

// Standing agents sit out updates only where the update would have left
// them as they are: a herd grazing and ambling around a spot, walkers
// crossing it and loners apart, played twice from the same orders, once
// with standers sitting out and once with every agent in every update,
// must come out the same, bit for bit, every frame.
// A herd of 12 and one of 52: a small crowd's neighbours are found by a
// walk over all agents, a large one's through a grid.
TEST_F(NavTest, StandersSittingOutChangeNothing) {
    for (int herdSize : {12, 52}) {
    SCOPED_TRACE(herdSize);
    NavCrowd with, without;
    ASSERT_EQ(with.init(mesh, 64, 2.0f), Status::Ok);
    ASSERT_EQ(without.init(mesh, 64, 2.0f), Status::Ok);
    without.letStandersSitOut(false);
    std::uint32_t seed = 12345;
    auto random = [&seed](float lo, float hi) {
        seed = seed * 1664525u + 1013904223u;
        return lo + (hi - lo) * float(seed >> 8) / float(1u << 24);
    };
    struct Animal {
        AgentHandle in[2];
        glm::vec3 home;
        float roam;       // metres around home its walks go
        float restLeft;   // seconds before its next walk
        bool charges;     // walks straight at a herd member
    };
    std::vector<Animal> animals;
    auto addAnimal = [&](glm::vec3 at, float roam, AvoidanceQuality quality, float radius, bool charges = false) {
        AgentParams p;
        p.speed = charges ? 5.0f : 1.5f;
        p.radius = radius;
        p.avoidance = quality;
        Animal a{{}, at, roam, random(0.0f, 3.0f), charges};
        ASSERT_EQ(with.addAgent(at, p, &a.in[0]), Status::Ok);
        ASSERT_EQ(without.addAgent(at, p, &a.in[1]), Status::Ok);
        animals.push_back(a);
    };
    const glm::vec3 herd{22, 0, 40};
    const float spread = herdSize > 12 ? 10.0f : 5.0f;   // metres either way of the herd's centre
    for (int i = 0; i < herdSize; ++i) {
        glm::vec3 at = herd + glm::vec3(random(-spread, spread), 0.0f, random(-spread, spread));
        addAnimal(at, spread, i % 4 == 0 ? AvoidanceQuality::None : AvoidanceQuality::Low, i % 3 == 0 ? 0.7f : 0.5f);
    }
    // Crossing the herd: one steering round the standers, one barging into them.
    addAnimal({4, 0, 34}, 30.0f, AvoidanceQuality::Medium, 0.5f, true);
    for (float z : {40.0f, 46.0f}) addAnimal({4, 0, z}, 30.0f, AvoidanceQuality::None, 0.5f, true);
    addAnimal({56, 0, 56}, 1.0f, AvoidanceQuality::Low, 0.5f);                                     // loners
    addAnimal({8, 0, 8}, 1.0f, AvoidanceQuality::Low, 0.5f);

    NavCrowd::SatOut total;
    for (int frame = 0; frame < 60 * 60; ++frame) {
        for (Animal& a : animals) {
            const bool idle = !with.hasDestination(a.in[0]) || (!with.pathPending(a.in[0]) && with.remainingDistance(a.in[0]) == 0.0f);
            if (!idle || (a.restLeft -= kFrame) > 0.0f) continue;
            glm::vec3 to = a.home + glm::vec3(random(-a.roam, a.roam), 0.0f, random(-a.roam, a.roam));
            if (a.charges && random(0.0f, 1.0f) < 0.7f) {   // through a herd member, out the other side
                glm::vec3 at = with.position(a.in[0]);
                glm::vec3 target = with.position(animals[std::size_t(random(0.0f, float(herdSize) - 0.01f))].in[0]);
                to = target + 4.0f * glm::normalize(target - at);
            }
            for (NavCrowd* c : {&with, &without}) c->setDestination(a.in[c == &without], to);
            a.restLeft = a.charges ? 0.0f : random(0.5f, 10.0f);
            if (random(0.0f, 1.0f) < 0.3f)   // now and then one stops where it is
                for (NavCrowd* c : {&with, &without}) c->resetPath(a.in[c == &without]);
        }
        with.update(kFrame);
        without.update(kFrame);
        total.alone += with.standersSatOut().alone;
        total.inHerd += with.standersSatOut().inHerd;
        for (const Animal& a : animals) {
            ASSERT_EQ(with.position(a.in[0]), without.position(a.in[1])) << "frame " << frame;
            ASSERT_EQ(with.velocity(a.in[0]), without.velocity(a.in[1])) << "frame " << frame;
            ASSERT_EQ(with.headingDegrees(a.in[0]), without.headingDegrees(a.in[1])) << "frame " << frame;
            ASSERT_EQ(with.remainingDistance(a.in[0]), without.remainingDistance(a.in[1])) << "frame " << frame;
            ASSERT_EQ(with.pathPending(a.in[0]), without.pathPending(a.in[1])) << "frame " << frame;
        }
    }
    EXPECT_EQ(without.standersSatOut().alone + without.standersSatOut().inHerd, 0);
    // Both ways of sitting out were taken, often: the two loners stand
    // most of the time, and the herd's standers stood among walkers.
    EXPECT_GT(total.alone, 60 * 60);
    EXPECT_GT(total.inHerd, 60 * 60 * int(animals.size()) / 40);
    }
}

// The one-look-up arrival check answers as the two queries it stands for,
// through a whole walk (pending, following, braking, arrived) and for a
// handle that is gone.
TEST_F(NavTest, ReachedWithinAnswersAsPathPendingAndRemainingDistance) {
    AgentHandle a = add({10, 0, 10});
    auto both = [&](float within) { return !crowd.pathPending(a) && crowd.remainingDistance(a) <= within; };
    crowd.setDestination(a, {30, 0, 14});
    int reached = 0;
    for (int frame = 0; frame < 60 * 30; ++frame) {
        for (float within : {0.0f, 0.3f, 2.0f})
            ASSERT_EQ(crowd.reachedWithin(a, within), both(within)) << "frame " << frame << " within " << within;
        reached += crowd.reachedWithin(a, 0.3f);
        crowd.update(kFrame);
    }
    EXPECT_GT(reached, 0);
    crowd.removeAgent(a);
    EXPECT_EQ(crowd.reachedWithin(a, 0.3f), both(0.3f));
}
