// A hunt-like frame through the engine: the savanna terrain (collider +
// nav surface), 30 trees and rocks (static colliders, carved obstacles), and
// N animals, each a NavAgent with a moving collider and a tiny wandering
// component (new random destination on arrival). One engine.frame(1/60) =
// components, physics step(s), crowd, transform writes. Measured beside a
// bare DetourCrowd update of the same number of agents.
//
// Budgets: 14 animals <= 16 us per frame (logic + physics + nav), and
// <= 1.2x the bare crowd update; 1,000 animals <= 4 ms, growing linearly.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include <DetourCrowd.h>

#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/nav/Navigation.h"
#include "platform/physics/Physics.h"

using namespace sr;

namespace {

constexpr double kFrame = 1.0 / 60.0;

std::shared_ptr<HeightField> savanna() {
    auto hf = std::make_shared<HeightField>(HeightField::flat(257, 257, 1.0f, {-128.0f, 0.0f, -128.0f}));
    for (int r = 0; r < hf->rows; ++r)
        for (int c = 0; c < hf->columns; ++c)
            hf->height(c, r) = 4.0f * std::sin(c * 0.05f) * std::cos(r * 0.04f) + 1.5f * std::sin(c * 0.21f + r * 0.13f);
    return hf;
}

// Walks to a random point within 30 m, then picks another: enough logic to
// keep every agent busy, no more.
struct Wander : ComponentOf<Wander> {
    NavAgent* agent = nullptr;
    void onStart() override { agent = object().getComponent<NavAgent>(); }
    void onUpdate() override {
        if (agent->pathPending() || agent->remainingDistance() > agent->stoppingDistance) return;
        glm::vec3 p = transform().position() + Random::insideUnitSphere() * 30.0f;
        agent->setDestination(Navigation::samplePosition(p, 30.0f, -1).position);
    }
};

struct Hunt {
    Engine engine;
    std::shared_ptr<HeightField> ground = savanna();
    dtCrowd* bare = nullptr;
    std::vector<int> bareAgents;
    std::vector<glm::vec3> bareTargets;
    dtQueryFilter filter;

    void retargetBare(std::size_t i, const glm::vec3& to) {
        const float ext[3] = {2, 4, 2};
        dtPolyRef ref = 0;
        float nearest[3];
        bare->getNavMeshQuery()->findNearestPoly(&to.x, ext, &filter, &ref, nearest);
        bare->requestMoveTarget(bareAgents[i], ref, nearest);
        bareTargets[i] = to;
    }
    // The bare crowd wanders the same way: a new point within 30 m on arrival.
    void bareFrame() {
        bare->update(float(kFrame), nullptr);
        for (std::size_t i = 0; i < bareAgents.size(); ++i) {
            const dtCrowdAgent* ag = bare->getAgent(bareAgents[i]);
            float dx = ag->npos[0] - bareTargets[i].x, dz = ag->npos[2] - bareTargets[i].z;
            if (dx * dx + dz * dz > 0.09f) continue;
            glm::vec3 p = glm::vec3(ag->npos[0], ag->npos[1], ag->npos[2]) + Random::insideUnitSphere() * 30.0f;
            retargetBare(i, Navigation::samplePosition(p, 30.0f, -1).position);
        }
    }

    explicit Hunt(int animals) {
        Random::seed(1);
        engine.registerScene("GamePlay", [this, animals](Scene&) {
            auto terrain = SceneObject::create("Terrain");
            auto* c = terrain->addComponent<Collider>();
            c->shape = physics::ShapeKind::Terrain;
            c->terrain = ground;
            c->isStatic = true;
            terrain->addComponent<NavMeshSurface>()->terrain = ground;
            std::mt19937 rng(2);
            std::uniform_real_distribution<float> u(-110.0f, 110.0f);
            for (int i = 0; i < 30; ++i) {
                auto tree = SceneObject::create("Acacia");
                float x = u(rng), z = u(rng);
                tree->transform().setPosition({x, ground->heightAt(x, z), z});
                auto* col = tree->addComponent<Collider>();
                col->shape = physics::ShapeKind::Capsule;
                col->radius = 0.4f;
                col->height = 5.0f;
                col->center = {0, 2.5f, 0};
                col->isStatic = true;
                auto* ob = tree->addComponent<NavObstacle>();
                ob->radius = 0.4f;
                ob->height = 6.0f;
                ob->center = {0, -1, 0};
            }
            for (int i = 0; i < animals; ++i) {
                auto animal = SceneObject::create("Zebra");
                animal->setTag("Enemy");
                float x = u(rng), z = u(rng);
                animal->transform().setPosition({x, ground->heightAt(x, z), z});
                auto* col = animal->addComponent<Collider>();
                col->size = {0.8f, 1.4f, 2.0f};
                col->center = {0, 0.9f, 0};
                auto* agent = animal->addComponent<NavAgent>();
                agent->speed = 1.0f;
                agent->stoppingDistance = 0.3f;
                animal->addComponent<Wander>();
            }
        });
        engine.loadSceneNow("GamePlay");
        for (int i = 0; i < 120; ++i) engine.frame(kFrame);   // herd on the move
        bare = dtAllocCrowd();
        NavSystem& nav = Navigation::system();
        bare->init(animals, 2.0f, nav.mesh()->detour());
        dtObstacleAvoidanceParams low = *bare->getObstacleAvoidanceParams(0);
        low.adaptiveDivs = 5;
        low.adaptiveRings = 2;
        low.adaptiveDepth = 1;
        bare->setObstacleAvoidanceParams(0, &low);
        // The same agents, at the same places, heading where ours head.
        nav.mesh()->fillFilter(nav::kAllAreas, &filter);
        for (NavAgent* a : engine.findAll<NavAgent>()) {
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
            glm::vec3 at = a->transform().position();
            bareAgents.push_back(bare->addAgent(&at.x, &p));
            bareTargets.push_back(a->destination());
            retargetBare(bareAgents.size() - 1, a->destination());
        }
        for (int i = 0; i < 10; ++i) bareFrame();
    }
    ~Hunt() { dtFreeCrowd(bare); }
};

void BM_HuntFrame(benchmark::State& state) {
    Hunt hunt(int(state.range(0)));
    double frameNs = 0, bareNs = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        hunt.engine.frame(kFrame);
        auto t1 = std::chrono::steady_clock::now();
        hunt.bareFrame();
        auto t2 = std::chrono::steady_clock::now();
        frameNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
        bareNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
    }
    double n = double(state.iterations());
    state.counters["frame_us"] = frameNs / n / 1000.0;
    state.counters["bare_crowd_us"] = bareNs / n / 1000.0;
    state.counters["ratio"] = frameNs / bareNs;
}
BENCHMARK(BM_HuntFrame)->Arg(14)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Scene build with the navmesh: the first build of a run, then a reuse.
void BM_HuntSceneBuild(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        NavSystem::clearMeshCache();
        Engine engine;
        auto ground = savanna();
        engine.registerScene("GamePlay", [&](Scene&) {
            auto terrain = SceneObject::create("Terrain");
            auto* c = terrain->addComponent<Collider>();
            c->shape = physics::ShapeKind::Terrain;
            c->terrain = ground;
            c->isStatic = true;
            terrain->addComponent<NavMeshSurface>()->terrain = ground;
        });
        if (state.range(0) == 1) engine.loadSceneNow("GamePlay");   // warm: the next load reuses
        state.ResumeTiming();
        engine.loadSceneNow("GamePlay");
    }
    state.SetLabel(state.range(0) == 1 ? "reused navmesh" : "first build");
}
BENCHMARK(BM_HuntSceneBuild)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
// main: nav_bench.cpp
