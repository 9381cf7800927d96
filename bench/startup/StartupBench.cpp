// Cold start of the real executable, measured from outside as a player's
// launcher or a script sees it (spawn to reply, wall clock).
//
//  - BM_HeadlessFirstReply/fresh: `--headless --console` on a data dir that
//    does not exist yet (a fresh install), to the reply of its first command
//    (budget <= 100 ms). /existing: the same on the store a run left.
//  - BM_WindowedFirstFrame: the window on the offscreen video driver
//    (llvmpipe), to the reply of a command sent after the first reply. The
//    window loop answers console lines once per frame before it draws, so
//    that second reply comes after the first main-menu frame was presented:
//    an upper bound of the first frame by one frame (budget <= 250 ms).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "driver/GameProcess.h"

using namespace sr::proof;
using Clock = std::chrono::steady_clock;

namespace {

double secondsSince(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

void BM_HeadlessFirstReply(benchmark::State& state) {
    const bool fresh = state.range(0) == 1;
    const auto root = scratchDir("bench-start");
    int run = 0;
    for (auto _ : state) {
        LaunchOptions o;
        o.dataDir = root / (fresh ? "data-" + std::to_string(run++) : std::string("data"));
        o.env = {{"SDL_AUDIODRIVER", "dummy"}};
        auto t0 = Clock::now();
        auto game = GameProcess::start(o);
        auto reply = game ? game->command("scene", 30) : std::nullopt;
        state.SetIterationTime(secondsSince(t0));
        if (!reply || reply->rfind("ok", 0) != 0) {
            state.SkipWithError("no first reply");
            return;
        }
        game->command("quit", 30);
        game->wait(30);
    }
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
}
BENCHMARK(BM_HeadlessFirstReply)->ArgName("fresh")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

void BM_WindowedFirstFrame(benchmark::State& state) {
    const auto root = scratchDir("bench-window");
    for (auto _ : state) {
        LaunchOptions o;
        o.headless = false;
        o.dataDir = root / "data";
        o.env = {{"SDL_VIDEODRIVER", "offscreen"}, {"SDL_AUDIODRIVER", "dummy"}};
        auto t0 = Clock::now();
        auto game = GameProcess::start(o);
        auto first = game ? game->command("scene", 30) : std::nullopt;
        auto second = first ? game->command("scene", 30) : std::nullopt;
        state.SetIterationTime(secondsSince(t0));
        if (!second || second->rfind("ok", 0) != 0) {
            state.SkipWithError(("no window: " + (game ? game->stderrText() : std::string("cannot spawn"))).c_str());
            return;
        }
        game->command("quit", 30);
        game->wait(30);
    }
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
}
BENCHMARK(BM_WindowedFirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
