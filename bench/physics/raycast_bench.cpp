// Ray casts the way the hunt casts them: from a rider's eye height across a
// 256 m rolling terrain with 30 shapes standing on it (trees, rocks,
// animals). Budget: <= 5 us median; cost linear in ray length.
//
//   bench_physics --benchmark_repetitions=10 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "platform/physics/PhysicsWorld.h"

using namespace sr;
using namespace sr::physics;

namespace {

struct HuntGround {
    PhysicsWorld world;
    std::shared_ptr<HeightField> terrain;
    struct Ray {
        glm::vec3 origin, direction;
    };
    std::vector<Ray> rays;

    HuntGround() {
        terrain = std::make_shared<HeightField>(HeightField::flat(257, 257, 1.0f, {-128.0f, 0.0f, -128.0f}));
        for (int r = 0; r < terrain->rows; ++r)
            for (int c = 0; c < terrain->columns; ++c)
                terrain->height(c, r) = 4.0f * std::sin(c * 0.05f) * std::cos(r * 0.04f) + 1.5f * std::sin(c * 0.21f + r * 0.13f);
        ColliderDesc td;
        td.shape = ShapeKind::Terrain;
        td.terrain = terrain;
        ColliderHandle h;
        world.addCollider(td, &h);

        std::mt19937 rng(11);
        std::uniform_real_distribution<float> u(-100.0f, 100.0f);
        for (int i = 0; i < 30; ++i) {
            ColliderDesc d;
            float x = u(rng), z = u(rng);
            d.position = {x, terrain->heightAt(x, z) + 1.0f, z};
            d.shape = i % 3 == 0 ? ShapeKind::Box : (i % 3 == 1 ? ShapeKind::Sphere : ShapeKind::Capsule);
            d.halfExtents = {0.8f, 1.0f, 0.6f};
            d.radius = 0.7f;
            world.addCollider(d, &h);
        }
        // Aim rays: from 1.8 m above the ground, level or a little down.
        std::uniform_real_distribution<float> yaw(0.0f, 6.2831853f), pitch(-0.25f, 0.05f);
        for (int i = 0; i < 4096; ++i) {
            float x = u(rng) * 0.8f, z = u(rng) * 0.8f, a = yaw(rng), p = pitch(rng);
            glm::vec3 o{x, terrain->heightAt(x, z) + 1.8f, z};
            rays.push_back({o, {std::cos(p) * std::sin(a), std::sin(p), std::cos(p) * std::cos(a)}});
        }
    }
};

HuntGround& ground() {
    static HuntGround g;
    return g;
}

void BM_RaycastTerrainAnd30Shapes(benchmark::State& state) {
    HuntGround& g = ground();
    const float length = float(state.range(0));
    std::size_t i = 0, hits = 0;
    for (auto _ : state) {
        const auto& r = g.rays[i++ & 4095];
        RayHit h = g.world.raycast(r.origin, r.direction, length);
        hits += h.hit();
        benchmark::DoNotOptimize(h);
    }
    state.counters["hit_fraction"] = double(hits) / double(state.iterations());
    state.SetLabel("ray length " + std::to_string(int(length)) + " m");
}
BENCHMARK(BM_RaycastTerrainAnd30Shapes)->Arg(1)->Arg(10)->Arg(100)->Arg(1000);

// The median of single rays (100 m aim rays), timed one by one: the figure
// the budget names. The mean above includes the long misses.
void BM_RaycastPerRayPercentiles(benchmark::State& state) {
    HuntGround& g = ground();
    std::vector<double> ns(g.rays.size());
    for (auto _ : state) {
        for (std::size_t i = 0; i < g.rays.size(); ++i) {
            auto t0 = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(g.world.raycast(g.rays[i].origin, g.rays[i].direction, 100.0f));
            ns[i] = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
        }
    }
    std::sort(ns.begin(), ns.end());
    state.counters["p50_ns"] = ns[ns.size() / 2];
    state.counters["p90_ns"] = ns[ns.size() * 9 / 10];
    state.counters["max_ns"] = ns.back();
}
BENCHMARK(BM_RaycastPerRayPercentiles)->Unit(benchmark::kMillisecond);

// Straight-down rays: the ground probe a horse or an arrow makes.
void BM_RaycastDownOntoTerrain(benchmark::State& state) {
    HuntGround& g = ground();
    std::size_t i = 0;
    for (auto _ : state) {
        const auto& r = g.rays[i++ & 4095];
        benchmark::DoNotOptimize(g.world.raycast(r.origin, {0, -1, 0}, 10.0f));
    }
}
BENCHMARK(BM_RaycastDownOntoTerrain);

// A physics step with nothing dynamic, and with one arrow in flight.
void BM_StepStaticWorld(benchmark::State& state) {
    HuntGround& g = ground();
    for (auto _ : state) g.world.step(PhysicsWorld::kFixedStep);
}
BENCHMARK(BM_StepStaticWorld);

void BM_StepWithOneArrow(benchmark::State& state) {
    HuntGround& g = ground();
    ColliderDesc arrow;
    arrow.shape = ShapeKind::Capsule;
    arrow.radius = 0.02f;
    arrow.height = 0.7f;
    arrow.axis = 2;
    BodyDesc bd;
    bd.mass = 0.05f;
    bd.continuousCollision = true;
    ColliderHandle c;
    BodyHandle b;
    g.world.addCollider(arrow, &c);
    g.world.addBody(c, bd, &b);
    int n = 0;
    for (auto _ : state) {
        if (n++ % 100 == 0) {   // re-shoot so it is always in flight
            g.world.teleport(b, {0, 30, 0}, glm::quat(1, 0, 0, 0));
            g.world.setVelocity(b, {0, 5, 60});
        }
        g.world.step(PhysicsWorld::kFixedStep);
    }
    g.world.removeBody(b);
    g.world.removeCollider(c);
}
BENCHMARK(BM_StepWithOneArrow);

}  // namespace

BENCHMARK_MAIN();
