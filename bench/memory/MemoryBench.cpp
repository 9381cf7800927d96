// Memory of the real executable, read from /proc/<pid>/status (VmHWM is the
// peak resident set, VmRSS the current one). Each peak is reported beside
// its floor (`floor_mb`) with the ratio (`to_floor`, met when <= 1).
//
//  - BM_HeadlessPeakRss: headless, through the menus into a hunt and its
//    whole 120 s clock (floor 40 MB).
//  - BM_WindowedPeakRss/real_window:1: in a real X window (a private Xvfb,
//    1280×720), into a hunt, then one second of drawn frames (floor 160 MB);
//    /real_window:0 the same on SDL's offscreen driver.
//  - BM_RssOverHunts: the soak bot plays SR_BENCH_HUNTS hunts (default 100;
//    scripts/soak plays 500) in one run of the game; RSS after the first
//    hunt and after the last must be flat.
//
// With SR_BENCH_BASELINE_GAME naming another build's savanna-rider, the two
// peaks also run that game in the same iteration (`baseline_peak_mb`,
// `to_baseline`): before and after side by side on the same machine state.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bot/SoakBot.h"
#include "common/XvfbDisplay.h"
#include "driver/GameProcess.h"

using namespace sr::proof;

namespace {

constexpr double kMb = 1024.0;

bool intoTheHunt(GameProcess& g) {
    for (const char* line : {"frames 1", "press Play", "wait-scene HourseSelection", "frames 1", "press Click_Play",
                             "wait-scene LevelSelection", "frames 1", "press Click_Level 1", "wait-scene GamePlay",
                             "frames 1", "press Click_ObjectiveOK"}) {
        auto reply = g.command(line, 120);
        if (!reply || reply->rfind("ok", 0) != 0) return false;
    }
    return true;
}

constexpr double kHeadlessFloorMb = 40.0;
constexpr double kWindowedFloorMb = 160.0;

std::filesystem::path baselineGame() {
    const char* env = std::getenv("SR_BENCH_BASELINE_GAME");
    return env && *env ? std::filesystem::path(env) : std::filesystem::path();
}

/// Peak RSS (kB) of one headless hunt of `binary`; 0 when it could not play.
long headlessPeakKb(const std::filesystem::path& root, const std::filesystem::path& binary, long* rssKb = nullptr) {
    LaunchOptions o;
    o.binary = binary;
    o.dataDir = root / "data";
    auto game = GameProcess::start(o);
    if (!game || !intoTheHunt(*game) || !game->command("wait 121", 120)) return 0;
    const long peak = game->peakRssKb();
    if (rssKb) *rssKb = game->rssKb();
    game->command("quit");
    game->wait();
    return peak;
}

/// Peak RSS (kB) of `binary` in a window (`display` set: that X server) into a
/// hunt and one second of its frames; 0 when it could not.
long windowedPeakKb(const std::filesystem::path& root, const std::filesystem::path& binary, const std::string& display) {
    LaunchOptions o;
    o.binary = binary;
    o.headless = false;
    o.dataDir = root / "data";
    o.env = {{"SDL_AUDIODRIVER", "dummy"}};
    if (display.empty()) o.env.push_back({"SDL_VIDEODRIVER", "offscreen"});
    else o.env.insert(o.env.end(), {{"SDL_VIDEODRIVER", "x11"}, {"DISPLAY", display}});
    auto game = GameProcess::start(o);
    if (!game || !intoTheHunt(*game)) return 0;
    ::usleep(1000 * 1000);  // one second of frames drawn in the hunt
    const long peak = game->peakRssKb();
    game->command("quit");
    game->wait();
    return peak;
}

void reportPeak(benchmark::State& state, long peakKb, long baselineKb, double floorMb) {
    state.counters["peak_rss_mb"] = double(peakKb) / kMb;
    state.counters["floor_mb"] = floorMb;
    state.counters["to_floor"] = double(peakKb) / kMb / floorMb;
    if (baselineKb > 0) {
        state.counters["baseline_peak_mb"] = double(baselineKb) / kMb;
        state.counters["to_baseline"] = double(peakKb) / double(baselineKb);
    }
}

void BM_HeadlessPeakRss(benchmark::State& state) {
    const auto root = scratchDir("bench-rss");
    const auto baseline = baselineGame();
    long peak = 0, rss = 0, basePeak = 0;
    for (auto _ : state) {
        std::error_code ec;
        std::filesystem::remove_all(root / "data", ec);  // a fresh install each time
        peak = headlessPeakKb(root, gameBinary(), &rss);
        if (peak == 0) {
            state.SkipWithError("could not play a hunt");
            return;
        }
        if (!baseline.empty()) {
            std::filesystem::remove_all(root / "data", ec);
            basePeak = headlessPeakKb(root, baseline);
        }
    }
    reportPeak(state, peak, basePeak, kHeadlessFloorMb);
    state.counters["rss_mb"] = double(rss) / kMb;
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
}
BENCHMARK(BM_HeadlessPeakRss)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(1);

void BM_WindowedPeakRss(benchmark::State& state) {
    const bool realWindow = state.range(0) == 1;
    const auto root = scratchDir("bench-rss-window");
    const auto baseline = baselineGame();
    long peak = 0, basePeak = 0;
    for (auto _ : state) {
        std::unique_ptr<sr::bench::XvfbDisplay> x;
        if (realWindow) {
            x = std::make_unique<sr::bench::XvfbDisplay>();
            if (!x->ok()) {
                state.SkipWithError("cannot start Xvfb");
                return;
            }
        }
        const std::string display = x ? x->display() : std::string();
        std::error_code ec;
        std::filesystem::remove_all(root / "data", ec);  // a fresh install each time
        peak = windowedPeakKb(root, gameBinary(), display);
        if (peak == 0) {
            state.SkipWithError("could not open a window and play");
            return;
        }
        if (!baseline.empty()) {
            std::filesystem::remove_all(root / "data", ec);
            basePeak = windowedPeakKb(root, baseline, display);
        }
    }
    reportPeak(state, peak, basePeak, kWindowedFloorMb);
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
}
BENCHMARK(BM_WindowedPeakRss)->ArgName("real_window")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(1);

void BM_RssOverHunts(benchmark::State& state) {
    const char* env = std::getenv("SR_BENCH_HUNTS");
    const int hunts = env && std::atoi(env) > 1 ? std::atoi(env) : 100;
    BotReport report;
    for (auto _ : state) {
        BotOptions o;
        o.hunts = hunts;
        o.seed = 7;
        o.warmupHunts = 1;
        report = SoakBot(o).run();
        if (!report.ok()) {
            state.SkipWithError(report.failures.front().substr(0, 300).c_str());
            return;
        }
    }
    state.counters["hunts"] = report.hunts;
    state.counters["rss_after_1_mb"] = double(report.rssAfterWarmupKb) / kMb;
    state.counters["rss_after_last_mb"] = double(report.rssAfterLastKb) / kMb;
    state.counters["growth_kb"] = double(report.rssAfterLastKb - report.rssAfterWarmupKb);
    state.counters["app_starts"] = report.appStarts;
}
BENCHMARK(BM_RssOverHunts)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(1);

}  // namespace

BENCHMARK_MAIN();
