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
//    an upper bound of the first frame by one frame (floor 150 ms).
//    /real_window:1 in a real X window (a private Xvfb, 1280×720), the way a
//    player's desktop shows it; /real_window:0 on SDL's offscreen driver.
//    Counters: the median (`first_frame_ms`) beside the floor (`floor_ms`,
//    `to_floor`: met when <= 1). With SR_BENCH_BASELINE_GAME naming another
//    build's savanna-rider, each iteration also starts that game
//    (`baseline_ms`, `to_baseline`): before and after side by side.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>
#include <filesystem>

#include "common/XvfbDisplay.h"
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

/// Seconds from spawn to the second reply of `binary` in a window (`display`
/// set: that X server); negative when it did not answer.
double windowedFirstFrame(const std::filesystem::path& root, const std::filesystem::path& binary,
                          const std::string& display, std::string* why = nullptr) {
    LaunchOptions o;
    o.binary = binary;
    o.headless = false;
    o.dataDir = root / "data";
    o.env = {{"SDL_AUDIODRIVER", "dummy"}};
    if (display.empty()) o.env.push_back({"SDL_VIDEODRIVER", "offscreen"});
    else o.env.insert(o.env.end(), {{"SDL_VIDEODRIVER", "x11"}, {"DISPLAY", display}});
    auto t0 = Clock::now();
    auto game = GameProcess::start(o);
    auto first = game ? game->command("scene", 30) : std::nullopt;
    auto second = first ? game->command("scene", 30) : std::nullopt;
    const double seconds = secondsSince(t0);
    if (!second || second->rfind("ok", 0) != 0) {
        if (why) *why = game ? game->stderrText() : std::string("cannot spawn");
        return -1.0;
    }
    game->command("quit", 30);
    game->wait(30);
    return seconds;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

constexpr double kFirstFrameFloorMs = 150.0;

void BM_WindowedFirstFrame(benchmark::State& state) {
    const bool realWindow = state.range(0) == 1;
    const auto root = scratchDir("bench-window");
    const char* baselineEnv = std::getenv("SR_BENCH_BASELINE_GAME");
    const std::filesystem::path baseline = baselineEnv && *baselineEnv ? baselineEnv : "";
    std::unique_ptr<sr::bench::XvfbDisplay> x;
    if (realWindow) {
        x = std::make_unique<sr::bench::XvfbDisplay>();
        if (!x->ok()) {
            state.SkipWithError("cannot start Xvfb");
            return;
        }
    }
    const std::string display = x ? x->display() : std::string();
    std::vector<double> ours, theirs;
    for (auto _ : state) {
        std::string why;
        const double seconds = windowedFirstFrame(root, gameBinary(), display, &why);
        if (seconds < 0.0) {
            state.SkipWithError(("no window: " + why).c_str());
            return;
        }
        state.SetIterationTime(seconds);
        ours.push_back(seconds * 1000.0);
        if (!baseline.empty())
            if (const double b = windowedFirstFrame(root, baseline, display); b >= 0.0) theirs.push_back(b * 1000.0);
    }
    state.counters["first_frame_ms"] = median(ours);
    state.counters["floor_ms"] = kFirstFrameFloorMs;
    state.counters["to_floor"] = median(ours) / kFirstFrameFloorMs;
    if (!theirs.empty()) {
        state.counters["baseline_ms"] = median(theirs);
        state.counters["to_baseline"] = median(ours) / median(theirs);
    }
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
}
BENCHMARK(BM_WindowedFirstFrame)->ArgName("real_window")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
