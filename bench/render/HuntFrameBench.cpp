// bench_render_hunt: the real game's hunt frame. Starts the game headless,
// rides the menus into level 1 through the console (as the e2e scripts do),
// opens the offscreen display and times frames: the game's step plus the
// scene renderer's frame, finished with glFinish. 1280×720, llvmpipe with
// 4 threads unless LP_NUM_THREADS says otherwise, at each graphics preset
// (Low and Medium draw the world below full resolution). Budget: ≤ 16.7 ms,
// ≤ 60 draws.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <vector>

#include <epoxy/gl.h>

#include "app/Game.h"
#include "platform/console/Console.h"
#include "platform/ui/Widget.h"

namespace {

// Runs console lines on the game; their replies go nowhere.
void runQuietly(sr::app::Game& game, const std::string& lines) {
    std::istringstream in(lines);
    std::streambuf* saved = std::cout.rdbuf(nullptr);
    sr::app::runConsole(game, in);
    std::cout.rdbuf(saved);
}

struct HuntRun {
    std::unique_ptr<sr::app::Game> game;
    bool ok = false;

    HuntRun() {
        const std::filesystem::path data = std::filesystem::temp_directory_path() / "sr_bench_render_hunt";
        std::filesystem::remove_all(data);
        const std::string dataDir = data.string();
        const char* argv[] = {"bench_render_hunt", "--headless", "--data-dir", dataDir.c_str(), "--seed", "7"};
        auto parsed = sr::app::parseOptions(6, const_cast<char**>(argv));
        if (!std::holds_alternative<sr::app::Options>(parsed)) return;
        game = sr::app::Game::start(std::get<sr::app::Options>(parsed));
        if (!game) return;
        // The menus, as a player walks them.
        runQuietly(*game,
                   "press Play\nwait 5.5\npress Click_Play\nwait 6.5\npress Click_Level 1\nwait 7\nframes 30\n"
                   "press Click_ObjectiveOK\nframes 60\n");
        sr::render::WindowDesc desc{.width = 1280, .height = 720, .vsync = false, .offscreen = true, .hidden = true};
        ok = game->display().open(desc).ok;
        sr::ui::Canvas::setScreenSize({1280.0f, 720.0f});
    }
};

void huntFrame(benchmark::State& state, const char* preset) {
    static HuntRun run;
    if (!run.ok) {
        state.SkipWithError("the game or its offscreen display did not start");
        return;
    }
    sr::app::Game& game = *run.game;
    runQuietly(game, std::string("options set graphics.preset ") + preset + "\n");
    game.display().draw(game.engine());  // first frame: uploads and shader builds
    glFinish();
    sr::render::FrameStats stats;
    for (auto _ : state) {
        game.headlessFrame();
        stats = game.display().draw(game.engine());
        glFinish();
        game.display().present();
    }
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["shadow_draws"] = stats.shadowDrawCalls;
    state.counters["triangles"] = static_cast<double>(stats.triangles);
    state.counters["instances"] = stats.instancesDrawn;
    state.counters["gl_errors"] = stats.glErrors;
    state.counters["view_height"] = stats.viewSize.y;
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

/// Hunter mode's look against Classic's in one run: a minute of Hunter play
/// first (tracks on the ground), then frames alternating Classic, Hunter,
/// Hunter, Classic (High), each mode's median kept side by side.
void huntFrameHunterVsClassic(benchmark::State& state) {
    static HuntRun run;
    if (!run.ok) {
        state.SkipWithError("the game or its offscreen display did not start");
        return;
    }
    sr::app::Game& game = *run.game;
    runQuietly(game, "options set graphics.preset high\noptions set game.mode hunter\nwait 60\n");
    game.display().draw(game.engine());
    glFinish();
    std::vector<double> classic, hunter;
    bool hunterFirst = false;
    for (auto _ : state) {
        hunterFirst = !hunterFirst;
        for (bool h : {hunterFirst, !hunterFirst}) {
            state.PauseTiming();
            runQuietly(game, h ? "options set game.mode hunter\n" : "options set game.mode classic\n");
            state.ResumeTiming();
            const auto t0 = std::chrono::steady_clock::now();
            game.headlessFrame();
            game.display().draw(game.engine());
            glFinish();
            const auto t1 = std::chrono::steady_clock::now();
            game.display().present();
            (h ? hunter : classic).push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        }
    }
    runQuietly(game, "options set game.mode classic\n");
    auto median = [](std::vector<double> v) {
        if (v.empty()) return 0.0;
        std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    const double c = median(classic), h = median(hunter);
    state.counters["classic_ms"] = c;
    state.counters["hunter_ms"] = h;
    state.counters["hunter_over_classic"] = c > 0.0 ? h / c : 0.0;
}

}  // namespace

BENCHMARK(huntFrameHunterVsClassic)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(4.0);
BENCHMARK_CAPTURE(huntFrame, high, "high")->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK_CAPTURE(huntFrame, medium, "medium")->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK_CAPTURE(huntFrame, low, "low")->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

int main(int argc, char** argv) {
    setenv("LP_NUM_THREADS", "4", 0);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
