// Memory of the real executable, read from /proc/<pid>/status (VmHWM is the
// peak resident set, VmRSS the current one).
//
//  - BM_HeadlessPeakRss: headless, through the menus into a hunt and its
//    whole 120 s clock (budget <= 60 MB).
//  - BM_WindowedPeakRss: in a window on the offscreen video driver, into a
//    hunt, then one second of drawn frames (budget <= 200 MB).
//  - BM_RssOverHunts: the soak bot plays SR_BENCH_HUNTS hunts (default 100;
//    scripts/soak plays 500) in one run of the game; RSS after the first
//    hunt and after the last must be flat.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "bot/SoakBot.h"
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

void BM_HeadlessPeakRss(benchmark::State& state) {
    const auto root = scratchDir("bench-rss");
    long peak = 0, rss = 0;
    for (auto _ : state) {
        LaunchOptions o;
        o.dataDir = root / "data";
        auto game = GameProcess::start(o);
        if (!game || !intoTheHunt(*game) || !game->command("wait 121", 120)) {
            state.SkipWithError("could not play a hunt");
            return;
        }
        peak = game->peakRssKb();
        rss = game->rssKb();
        game->command("quit");
        game->wait();
    }
    state.counters["peak_rss_mb"] = double(peak) / kMb;
    state.counters["rss_mb"] = double(rss) / kMb;
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
}
BENCHMARK(BM_HeadlessPeakRss)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(1);

void BM_WindowedPeakRss(benchmark::State& state) {
    const auto root = scratchDir("bench-rss-window");
    long peak = 0;
    for (auto _ : state) {
        LaunchOptions o;
        o.headless = false;
        o.dataDir = root / "data";
        o.env = {{"SDL_VIDEODRIVER", "offscreen"}, {"SDL_AUDIODRIVER", "dummy"}};
        auto game = GameProcess::start(o);
        if (!game || !intoTheHunt(*game)) {
            state.SkipWithError("could not open a window and play");
            return;
        }
        ::usleep(1000 * 1000);  // one second of frames drawn in the hunt
        peak = game->peakRssKb();
        game->command("quit");
        game->wait();
    }
    state.counters["peak_rss_mb"] = double(peak) / kMb;
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
}
BENCHMARK(BM_WindowedPeakRss)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(1);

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
