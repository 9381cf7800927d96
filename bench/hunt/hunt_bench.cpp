// The hunt as the game builds it (the real map, its navmesh, herds from the
// real templates, the rider cantering in a circle on his horse with the
// camera behind him), one engine frame per iteration: game logic, physics
// and navigation, no drawing. Beside it, a bare DetourCrowd update of the
// same agents going where ours go, so the cost above the navigation floor
// shows as a ratio. Also the scene build (first and with the navmesh
// reused), the arrow's flight test, and the Hunter mode's animal senses:
// the same hunt's frames played alternately in Classic and in Hunter mode,
// so both see the same herds doing the same things and the difference is
// the senses' own cost.
//
// Budgets (architecture): 14 animals <= 16 us a frame and <= 1.2x the bare
// crowd; 1,000 animals <= 4 ms, growing linearly; scene build <= 150 ms.
// Hunter mode: a 14-animal frame <= 1.10x Classic's, 1,000 animals <= 1.15x.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "common/BareCrowd.h"
#include "content/Scenes.h"
#include "content/scenes/HuntScene.h"
#include "hunt/AnimalSenses.h"
#include "hunt/WanderingAI.h"
#include "menus/MainScene.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/nav/Navigation.h"
#include "platform/physics/Physics.h"
#include "platform/riding/Riding.h"
#include "run/HuntRules.h"
#include "run/LevelInfo.h"
#include "run/SpeciesTable.h"

using namespace sr;

namespace {

constexpr double kFrame = 1.0 / 60.0;

const std::vector<std::string> kAllSpecies(game::kSpeciesNames.begin(), game::kSpeciesNames.end());

struct Hunt {
    Engine engine;
    content::HuntWorld world;
    std::unique_ptr<bench::BareCrowd> bare;

    explicit Hunt(int animals) {
        Random::seed(1);
        Input::reset();
        Input::install(engine);
        game::MainScene::levelInfo->Target = kAllSpecies;
        engine.registerScene("GamePlay", [this](Scene&) {
            content::buildEventHub();
            world = content::buildHuntWorld();
            world.horses[0]->setActive(true);
        });
        engine.loadSceneNow("GamePlay");
        for (int i = 0; i < 180; ++i) engine.frame(kFrame);   // the herds spawned, the rider up
        addHerds(animals - int(kAllSpecies.size()));
        Input::setHeadlessRide({0.35f, 0.75f});   // a canter in a wide circle
        for (int i = 0; i < 240; ++i) engine.frame(kFrame);
        bare = std::make_unique<bench::BareCrowd>(engine);
    }
    ~Hunt() {
        Input::reset();
    }

    // Beyond a level's fourteen: copies of the templates spread over the map.
    void addHerds(int more) {
        const auto& templates = world.animalTemplates;
        for (int i = 0, tries = 0; i < more && tries < more * 10; ++tries) {
            glm::vec3 p(Random::range(-110.0f, 110.0f), 0.0f, Random::range(-110.0f, 110.0f));
            p.y = Navigation::system().ground()->heightAt(p.x, p.z);
            nav::SampleResult at = Navigation::samplePosition(p, 5.0f, 1);
            if (!at.found) continue;
            auto copy = SceneObject::clone(*templates[std::size_t(i) % templates.size()], at.position, {1, 0, 0, 0});
            copy->setActive(true);
            ++i;
        }
    }
};

void BM_HuntFrame(benchmark::State& state) {
    Hunt hunt(int(state.range(0)));
    double frameNs = 0, bareNs = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        hunt.engine.frame(kFrame);
        auto t1 = std::chrono::steady_clock::now();
        hunt.bare->update(float(kFrame));
        auto t2 = std::chrono::steady_clock::now();
        frameNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
        bareNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
        state.PauseTiming();
        hunt.bare->mirrorTargets();
        state.ResumeTiming();
    }
    double n = double(state.iterations());
    state.counters["frame_us"] = frameNs / n / 1000.0;
    state.counters["bare_crowd_us"] = bareNs / n / 1000.0;
    state.counters["ratio"] = frameNs / bareNs;
    state.counters["animals"] = double(hunt.bare->size());
}
BENCHMARK(BM_HuntFrame)->Arg(14)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

double median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// One hunt, its frames in turn in Classic and in Hunter mode (the senses
// listening, the wind blowing), medians side by side. The herds are the
// same in both: an animal that flees does so in the Classic frames too.
void BM_HuntFrameHunterVsClassic(benchmark::State& state) {
    using game::GameMode;
    using game::HuntRules;
    Hunt hunt(int(state.range(0)));
    HuntRules::mode = GameMode::Hunter;
    for (int i = 0; i < 60; ++i) hunt.engine.frame(kFrame);   // listening, the wind drawn
    std::vector<double> classic, hunter;
    classic.reserve(1 << 16);
    hunter.reserve(1 << 16);
    // Classic, Hunter, Hunter, Classic, …: at 60 frames a second five physics
    // steps of 0.02 s fall in six frames, and a plain alternation would give
    // every stepless frame to one mode.
    bool hunterFirst = false;
    for (auto _ : state) {
        hunterFirst = !hunterFirst;
        for (GameMode mode : {hunterFirst ? GameMode::Hunter : GameMode::Classic,
                              hunterFirst ? GameMode::Classic : GameMode::Hunter}) {
            HuntRules::mode = mode;
            auto t0 = std::chrono::steady_clock::now();
            hunt.engine.frame(kFrame);
            auto t1 = std::chrono::steady_clock::now();
            (mode == GameMode::Hunter ? hunter : classic).push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
            state.PauseTiming();
            hunt.bare->mirrorTargets();
            state.ResumeTiming();
        }
    }
    HuntRules::mode = GameMode::Classic;
    const double c = median(classic), h = median(hunter);
    state.counters["classic_us"] = c;
    state.counters["hunter_us"] = h;
    state.counters["hunter_over_classic"] = c > 0.0 ? h / c : 0.0;
    state.counters["animals"] = double(hunt.bare->size());
}
BENCHMARK(BM_HuntFrameHunterVsClassic)->Arg(14)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The hunt scene's build: the first of a run (navmesh and assets built) and
// a later one (both reused, as every level after the first).
void BM_HuntSceneBuild(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Engine engine;
        game::MainScene::levelInfo->Target = {};
        engine.registerScene("GamePlay", [](Scene&) {
            content::buildEventHub();
            content::buildHuntWorld();
        });
        if (state.range(0) == 0) NavSystem::clearMeshCache();
        else engine.loadSceneNow("GamePlay");
        state.ResumeTiming();
        engine.loadSceneNow("GamePlay");
    }
    state.SetLabel(state.range(0) == 0 ? "navmesh built" : "navmesh reused");
}
BENCHMARK(BM_HuntSceneBuild)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

// One arrow's flight test at a physics step over the real map (a ray along
// its velocity past the acacias and rocks), the arrow kept in the air.
void BM_ArrowFlightStep(benchmark::State& state) {
    Hunt hunt(14);
    SceneObject* bowObject = hunt.world.rider->getComponent<Rider>()->bow->nockedArrow.get();
    Bow* bow = hunt.world.rider->getComponent<Rider>()->bow.get();
    if (!bowObject) bow->nock();
    Arrow* arrow = bow->nockedArrow->getComponent<Arrow>();
    bow->tension = 1.0f;
    bow->release({0.0f, 0.02f, 1.0f});
    RigidBody* body = arrow->object().getComponent<RigidBody>();
    hunt.engine.frame(kFrame);
    const glm::vec3 start(0.0f, 30.0f, -100.0f);
    for (auto _ : state) {
        state.PauseTiming();
        arrow->flying = true;
        arrow->transform().setPosition(start);
        arrow->previousPosition = start - glm::vec3(0.0f, 0.0f, 1.8f);
        body->setVelocity({0.0f, 0.0f, 90.0f});
        state.ResumeTiming();
        arrow->onPhysicsStep(Time::kFixedDelta);
    }
}
BENCHMARK(BM_ArrowFlightStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
