// Navigation costs on the hunt map: a 256 m rolling savanna at 0.5 m cells
// with a water hole and 40 trees and rocks.
//   - navmesh build, serial vs parallel (budget: hunt scene build <= 150 ms)
//   - a bare DetourCrowd update vs our NavCrowd update of the same agents,
//     measured in the same iterations (budget: ours <= 1.2x bare), for 14,
//     100 and 1,000 agents (report the growth exponent)
//   - sampling within 40 m (the spawner's query)
//
//   bench_nav --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "platform/nav/NavCrowd.h"
#include "platform/nav/NavMesh.h"

using namespace sr;
using namespace sr::nav;

namespace {

// Builds one repeatable synthetic map and times navigation work on it: mesh builds, input hashing,
// point sampling and crowd frames. The build and hash benchmarks use the map description directly,
// while sampling and the herds share one finished mesh. A herd keeps two crowds on that mesh, a
// plain Detour one and ours, and drives them through separate frame methods that update first and
// then hand new targets to agents that have arrived. Fixed random seeds keep the inputs
// repeatable, and setup and warm-up run before the timed loops.
constexpr float kFrame = 1.0f / 60.0f;

NavBuildInput huntMap(int threads) {
    auto hf = std::make_shared<HeightField>(HeightField::flat(257, 257, 1.0f, {-128.0f, 0.0f, -128.0f}));
    for (int r = 0; r < hf->rows; ++r)
        for (int c = 0; c < hf->columns; ++c) {
            // Turns grid indices into world metres, so the dip bottoms out at column 158, row 108
            // (x 30, z -20), the same centre as the water volume below. It lowers the ground 3 m
            // there and still about 2 m at 9 m out, the water's radius: 3 * exp(-81 / 200).
            float x = c - 128.0f, z = r - 128.0f;
            float hills = 4.0f * std::sin(c * 0.05f) * std::cos(r * 0.04f) + 1.5f * std::sin(c * 0.21f + r * 0.13f);
            float hole = -3.0f * std::exp(-((x - 30) * (x - 30) + (z + 20) * (z + 20)) / 200.0f);
            hf->height(c, r) = hills + hole;
        }
    NavBuildInput in;
    in.terrain = hf;
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> u(-120.0f, 120.0f);
    for (int i = 0; i < 40; ++i) {
        NavVolume v;
        float x = u(rng), z = u(rng);
        // Anchored 1 m below the local ground height, so an odd-numbered box, 2 m in half-height,
        // reaches from 3 m below that height to 1 m above it.
        v.center = {x, hf->heightAt(x, z) - 1.0f, z};
        if (i % 2 == 0) {
            v.shape = NavVolume::Shape::Cylinder;
            v.radius = 0.6f;
            v.height = 6.0f;
        } else {
            v.halfExtents = {1.5f, 2.0f, 1.0f};
            v.yawDegrees = float(i * 17);
        }
        in.volumes.push_back(v);
    }
    NavVolume water;
    water.shape = NavVolume::Shape::Cylinder;
    water.center = {30.0f, -10.0f, -20.0f};
    water.radius = 9.0f;
    water.height = 20.0f;
    in.volumes.push_back(water);
    in.settings.threads = threads;
    return in;
}

// The mesh is built on the first call and kept for the rest of the run. Callers fetch it before
// their timed loops, so the build never counts towards their results.
std::shared_ptr<NavMesh> sharedMesh() {
    static std::shared_ptr<NavMesh> mesh = [] {
        std::unique_ptr<NavMesh> m;
        NavMesh::build(huntMap(0), &m);
        return std::shared_ptr<NavMesh>(std::move(m));
    }();
    return mesh;
}

void BM_NavMeshBuild(benchmark::State& state) {
    NavBuildInput in = huntMap(int(state.range(0)));
    NavBuildStats stats;
    for (auto _ : state) {
        // Declared inside the loop, so freeing the mesh is timed along with building it. The input
        // is made once outside, and the stats left at the end describe the last build.
        std::unique_ptr<NavMesh> mesh;
        NavMesh::build(in, &mesh, &stats);
        benchmark::DoNotOptimize(mesh);
    }
    state.counters["threads"] = stats.threads;
    state.counters["tiles"] = stats.tiles;
    state.counters["polygons"] = stats.polygons;
    state.SetLabel(state.range(0) == 1 ? "serial" : "parallel");
}
BENCHMARK(BM_NavMeshBuild)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_NavMeshInputHash(benchmark::State& state) {
    NavBuildInput in = huntMap(0);
    for (auto _ : state) benchmark::DoNotOptimize(NavMesh::inputHash(in));
}
BENCHMARK(BM_NavMeshInputHash)->Unit(benchmark::kMicrosecond);

void BM_SampleWithin40m(benchmark::State& state) {
    auto mesh = sharedMesh();
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> u(-120.0f, 120.0f);
    std::vector<glm::vec3> points(256);
    for (auto& p : points) p = {u(rng), 2.0f, u(rng)};
    std::size_t i = 0;
    // Points are drawn beforehand to keep the random generator out of the timing. The mask wraps
    // the index (255, then 0) and works because the count, 256, is a power of two.
    for (auto _ : state) benchmark::DoNotOptimize(mesh->samplePosition(points[i++ & 255], 40.0f, 1));
}
BENCHMARK(BM_SampleWithin40m)->Unit(benchmark::kMicrosecond);

// The same herd, twice: once in a bare dtCrowd (every agent on low-quality
// avoidance, as the budget's baseline), once in our NavCrowd. Both wander:
// on arrival an agent gets a new random point within 30 m.
struct Herd {
    // Declared first so it is destroyed last: the bare crowd works on this mesh through a raw
    // pointer and is freed in the destructor body, before the members go.
    std::shared_ptr<NavMesh> mesh = sharedMesh();
    dtCrowd* bare = dtAllocCrowd();
    NavCrowd ours;
    std::vector<int> bareAgents;
    std::vector<glm::vec3> bareTargets;
    std::vector<AgentHandle> ourAgents;
    std::mt19937 rng{9};
    dtQueryFilter filter;

    explicit Herd(int n) {
        bare->init(n, 2.0f, mesh->detour());
        dtObstacleAvoidanceParams low = *bare->getObstacleAvoidanceParams(0);
        low.velBias = 0.5f;
        low.adaptiveDivs = 5;
        low.adaptiveRings = 2;
        low.adaptiveDepth = 1;
        // Agents below use avoidance type 0, so overwriting slot 0 applies these settings to the
        // whole bare herd.
        bare->setObstacleAvoidanceParams(0, &low);
        ours.init(mesh, n, 2.0f);
        mesh->fillFilter(kAllAreas, &filter);
        std::uniform_real_distribution<float> u(-110.0f, 110.0f);
        for (int i = 0; i < n; ++i) {
            SampleResult at = mesh->samplePosition({u(rng), 0.0f, u(rng)}, 20.0f, kAllAreas);
            // Skipping before any push keeps the three vectors aligned: index i is the same animal
            // in both crowds. The herd can therefore be smaller than n, which is why the benchmark
            // reports the real count.
            if (!at.found) continue;
            dtCrowdAgentParams p{};
            p.radius = 0.5f;
            p.height = 2.0f;
            p.maxAcceleration = 8.0f;
            p.maxSpeed = 1.0f;
            p.collisionQueryRange = 6.0f;
            p.pathOptimizationRange = 15.0f;
            p.separationWeight = 2.0f;
            p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                            DT_CROWD_SEPARATION | DT_CROWD_OBSTACLE_AVOIDANCE;
            p.obstacleAvoidanceType = 0;
            bareAgents.push_back(bare->addAgent(&at.position.x, &p));
            bareTargets.push_back(at.position);
            AgentParams ap;
            ap.speed = 1.0f;
            AgentHandle h;
            ours.addAgent(at.position, ap, &h);
            ourAgents.push_back(h);
        }
        for (std::size_t i = 0; i < bareAgents.size(); ++i) {
            glm::vec3 t = pick(bareTargets[i]);
            retargetBare(i, t);
            ours.setDestination(ourAgents[i], t);
        }
    }
    ~Herd() { dtFreeCrowd(bare); }

    // Offsets reach 30 m on each axis, so a corner draw lies about 42 m away before snapping to
    // the mesh. After eight misses it returns the starting point; a bare agent already there
    // counts as arrived next frame and tries again.
    glm::vec3 pick(const glm::vec3& around) {
        std::uniform_real_distribution<float> u(-30.0f, 30.0f);
        for (int tries = 0; tries < 8; ++tries) {
            SampleResult s = mesh->samplePosition(around + glm::vec3(u(rng), 0, u(rng)), 10.0f, kAllAreas);
            if (s.found) return s.position;
        }
        return around;
    }
    void retargetBare(std::size_t i, const glm::vec3& t) {
        const float ext[3] = {2, 4, 2};
        dtPolyRef ref = 0;
        float nearest[3];
        // Detour wants a polygon and a point on it, not a bare position. The extents are
        // half-sizes, so the search box is 4 by 8 by 4 m.
        bare->getNavMeshQuery()->findNearestPoly(&t.x, ext, &filter, &ref, nearest);
        bare->requestMoveTarget(bareAgents[i], ref, nearest);
        bareTargets[i] = t;
    }
    void frameBare() {
        bare->update(kFrame, nullptr);
        for (std::size_t i = 0; i < bareAgents.size(); ++i) {
            const dtCrowdAgent* ag = bare->getAgent(bareAgents[i]);
            float dx = ag->npos[0] - bareTargets[i].x, dz = ag->npos[2] - bareTargets[i].z;
            // Arrival is within 0.5 m, compared squared and ignoring height: offsets of 0.3 and
            // 0.3 give 0.18 and count, 0.4 and 0.4 give 0.32 and do not.
            if (dx * dx + dz * dz < 0.25f) retargetBare(i, pick(bareTargets[i]));
        }
    }
    // Retargeting belongs to the timed frame here as in the bare version. An agent whose path is
    // still pending is left alone, so its request is not replaced before it resolves.
    void frameOurs() {
        ours.update(kFrame);
        for (AgentHandle h : ourAgents)
            if (!ours.pathPending(h) && ours.remainingDistance(h) <= 0.0f)
                ours.setDestination(h, pick(ours.position(h)));
    }
};

void BM_CrowdSideBySide(benchmark::State& state) {
    Herd herd(int(state.range(0)));
    for (int i = 0; i < 120; ++i) {   // two seconds in: paths found, herd moving
        herd.frameBare();
        herd.frameOurs();
    }
    double bareNs = 0, oursNs = 0;
    for (auto _ : state) {
        // Alternating the crowds within an iteration exposes both to the same machine conditions.
        // The benchmark's own time covers the pair, so compare the counters: 12 us ours against 10
        // us bare gives a ratio of 1.2.
        auto t0 = std::chrono::steady_clock::now();
        herd.frameBare();
        auto t1 = std::chrono::steady_clock::now();
        herd.frameOurs();
        auto t2 = std::chrono::steady_clock::now();
        bareNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
        oursNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
    }
    double n = double(state.iterations());
    state.counters["bare_us"] = bareNs / n / 1000.0;
    state.counters["ours_us"] = oursNs / n / 1000.0;
    state.counters["ratio"] = oursNs / bareNs;
    state.counters["agents"] = double(herd.ourAgents.size());
}
BENCHMARK(BM_CrowdSideBySide)->Arg(14)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Ours alone, for the growth exponent over 14 -> 100 -> 1,000.
void BM_NavCrowdUpdate(benchmark::State& state) {
    Herd herd(int(state.range(0)));
    // The bare crowd is created too but never stepped here, so it adds nothing to the timed
    // frames.
    for (int i = 0; i < 120; ++i) herd.frameOurs();
    for (auto _ : state) herd.frameOurs();
}
BENCHMARK(BM_NavCrowdUpdate)->Arg(14)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
