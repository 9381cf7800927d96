// Headless speed: how much faster than real time the game plays with no
// window, no sound device and the virtual clock.
//
//  - BM_Scripted120sLevel: a 120 s level (level 1, objective accepted, the
//    clock running to its time-out) played in-process, 7,200 frames of
//    1/60 s. Counters: game seconds per wall second (budget >= 1,000x), CPU
//    per frame, and beside each frame a bare DetourCrowd update of the same
//    14 agents going where ours go: `ratio` = whole-game frame / bare crowd
//    update (budget <= 1.0: the game around the crowd costs less than the
//    avoidance and path work our crowd saves).
//  - BM_ScriptedLevelThroughConsole: the same level driven through the real
//    executable's console from a fresh install (start-up, three loading
//    screens, the hunt, quit): what a CI script or bot sees.
//  - BM_HuntSceneBuild: building the hunt scene ("GamePlay") again once a
//    run has built it once (the navmesh is reused); the first build of the
//    run, navmesh included, is the counter first_build_ms (budget <= 150 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "common/BareCrowd.h"
#include "app/Game.h"
#include "driver/GameProcess.h"
#include "platform/console/Console.h"

using namespace sr;
using Clock = std::chrono::steady_clock;

namespace {

double secondsSince(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

// One game for the whole program: the console and registries are per process.
struct InProcessGame {
    std::filesystem::path dir = proof::scratchDir("bench-headless");
    std::unique_ptr<app::Game> game;
    double firstHuntBuildMs = 0;

    InProcessGame() {
        app::Options options;
        options.headless = true;
        options.dataDir = dir / "data";
        game = app::Game::start(options);
    }
    ~InProcessGame() {
        game.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    bool run(const std::string& line) {
        auto reply = game->console().handleLine(line);
        game->engine().flushDeferred();
        return reply && reply->rfind("ok", 0) == 0;
    }
    /// Through the menus into level 1, objective accepted; times the first hunt build.
    bool enterLevelOne() {
        if (entered) return true;  // a later repetition: the hunt is there already
        if (!(run("frames 1") && run("press Play") && run("wait-scene HourseSelection") && run("frames 1") &&
              run("press Click_Play") && run("wait-scene LevelSelection") && run("frames 1") &&
              run("press Click_Level 1") && run("wait-scene LoadingScene")))
            return false;
        // The loading screen loads the hunt at the end of the frame its bar fills.
        for (int i = 0; i < 60 * 30 && game->engine().scene().name() != "GamePlay"; ++i) {
            auto t0 = Clock::now();
            game->headlessFrame();
            if (game->engine().scene().name() == "GamePlay" && firstHuntBuildMs == 0)
                firstHuntBuildMs = secondsSince(t0) * 1000.0;
        }
        entered = game->engine().scene().name() == "GamePlay" && run("frames 1") && run("press Click_ObjectiveOK");
        return entered;
    }
    bool entered = false;
    static InProcessGame& get() {
        static InProcessGame g;
        return g;
    }
};

void BM_Scripted120sLevel(benchmark::State& state) {
    auto& g = InProcessGame::get();
    if (!g.game || !g.enterLevelOne()) {
        state.SkipWithError("could not reach the hunt");
        return;
    }
    constexpr int kFrames = 120 * 60;
    double wall = 0, bareWall = 0;
    int animals = 0;
    for (auto _ : state) {
        state.PauseTiming();
        g.game->engine().loadSceneNow("GamePlay");  // a fresh hunt with its full clock
        g.run("frames 1");
        g.run("press Click_ObjectiveOK");
        auto bare = std::make_unique<bench::BareCrowd>(g.game->engine());
        state.ResumeTiming();
        // Frame by frame, side by side: the host's speed changes between runs.
        for (int f = 0; f < kFrames; ++f) {
            auto t0 = Clock::now();
            g.game->headlessFrame();
            auto t1 = Clock::now();
            bare->update(float(app::Game::kHeadlessFrame));
            auto t2 = Clock::now();
            wall += std::chrono::duration<double>(t1 - t0).count();
            bareWall += std::chrono::duration<double>(t2 - t1).count();
            // Untimed: the herds arrive over the first seconds (the bare crowd
            // is made again with them), and the bare agents go where ours went.
            if (f % 30 == 0 && int(g.game->engine().findAll<NavAgent>().size()) != bare->size())
                bare = std::make_unique<bench::BareCrowd>(g.game->engine());
            bare->mirrorTargets();
            animals = std::max(animals, bare->size());
        }
    }
    const double perLevel = wall / double(state.iterations());
    state.counters["game_to_wall"] = 120.0 / perLevel;
    state.counters["us_per_frame"] = perLevel / kFrames * 1e6;
    state.counters["bare_crowd_us"] = bareWall / double(state.iterations()) / kFrames * 1e6;
    state.counters["ratio"] = wall / bareWall;
    state.counters["animals"] = animals;
}
BENCHMARK(BM_Scripted120sLevel)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_HuntSceneBuild(benchmark::State& state) {
    auto& g = InProcessGame::get();
    if (!g.game || g.game->engine().scene().name() != "GamePlay") {
        if (!g.game || !g.enterLevelOne()) {
            state.SkipWithError("could not reach the hunt");
            return;
        }
    }
    for (auto _ : state) {
        g.game->engine().loadSceneNow("GamePlay");
        g.game->engine().flushDeferred();
    }
    state.counters["first_build_ms"] = g.firstHuntBuildMs;
}
BENCHMARK(BM_HuntSceneBuild)->Unit(benchmark::kMillisecond)->Iterations(10);

const char* kLevelScript =
    "frames 1\npress Play\nwait-scene HourseSelection\nframes 1\npress Click_Play\nwait-scene LevelSelection\n"
    "frames 1\npress Click_Level 1\nwait-scene GamePlay\nframes 1\npress Click_ObjectiveOK\nwait 121\nquit\n";

void BM_ScriptedLevelThroughConsole(benchmark::State& state) {
    const auto root = proof::scratchDir("bench-console");
    int run = 0;
    for (auto _ : state) {
        proof::LaunchOptions o;
        o.dataDir = root / ("data-" + std::to_string(run++));
        auto t0 = Clock::now();
        auto game = proof::GameProcess::start(o);
        if (!game) {
            state.SkipWithError("cannot start the game");
            return;
        }
        for (const char* p = kLevelScript; *p;) {
            const char* nl = std::strchr(p, '\n');
            game->command(std::string(p, nl), 120);
            p = nl + 1;
        }
        game->wait(60);
        state.SetIterationTime(secondsSince(t0));
    }
    // Game time played: three loading screens of 5 s, the 121 s level, a few frames.
    state.counters["game_s"] = 136.0;
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
}
BENCHMARK(BM_ScriptedLevelThroughConsole)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
