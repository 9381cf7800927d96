// Settings store budgets: a durable set against the physical floor.
//
// BM_DurableSetVsRawSync interleaves, in one loop on the same disk, a durable
// setInt and a raw 4 kB pwrite + fdatasync into a preallocated file (the
// cheapest durable write there is: no size change to journal). Interleaving
// keeps disk drift out of the ratio. Counters (microseconds):
//   set_p50 / set_p99, raw_p50 / raw_p99, ratio_p50 = set_p50 / raw_p50,
//   syncs_per_set = syncCount delta / sets (budget: 1.0; a checkpoint every
//   1,000 sets adds 4).
// Run with --benchmark_repetitions and read the medians.
// The data dir is $SR_BENCH_DIR or a fresh folder under the current dir
// (not /tmp, which may be a RAM disk with free syncs).

#include "platform/settings/PrefsStore.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kBlockBytes = 4096;
constexpr std::size_t kRawFileBlocks = 256;  // 1 MB, written once so later writes overwrite in place

fs::path benchDir(const char* name) {
    const char* env = std::getenv("SR_BENCH_DIR");
    fs::path dir = fs::path(env ? env : "sr-bench-settings") / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

double percentile(std::vector<double>& samples, double p) {
    if (samples.empty()) return 0.0;
    const std::size_t at = std::min(samples.size() - 1, static_cast<std::size_t>(p * samples.size()));
    std::nth_element(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(at), samples.end());
    return samples[at];
}

double microsecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// A preallocated file taking 4 kB writes at rotating offsets, each followed by fdatasync.
class RawSyncFile {
public:
    explicit RawSyncFile(const fs::path& path) : block_(kBlockBytes, 'r') {
        fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        for (std::size_t i = 0; fd_ >= 0 && i < kRawFileBlocks; ++i) writeAt(i);
        if (fd_ >= 0) ::fdatasync(fd_);
    }
    ~RawSyncFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    bool ok() const { return fd_ >= 0; }
    void writeAndSync() {
        writeAt(next_++ % kRawFileBlocks);
        ::fdatasync(fd_);
    }

private:
    void writeAt(std::size_t block) {
        const ssize_t n = ::pwrite(fd_, block_.data(), block_.size(), static_cast<off_t>(block * kBlockBytes));
        benchmark::DoNotOptimize(n);
    }
    int fd_ = -1;
    std::size_t next_ = 0;
    std::string block_;
};

void BM_DurableSetVsRawSync(benchmark::State& state) {
    const fs::path dir = benchDir("set-vs-raw");
    auto store = sr::PrefsStore::open(dir / "data");
    RawSyncFile raw(dir / "raw.bin");
    if (store->status() != sr::PrefsOpenStatus::Ok || !raw.ok()) {
        state.SkipWithError("cannot open the bench data dir");
        return;
    }
    const std::string keys[] = {"TOTAL_COINS", "UNLOCK_LEVELS", "SHOW_ADS", "IS_GUN_2_UNLOCK"};
    std::vector<double> setUs, rawUs;
    setUs.reserve(static_cast<std::size_t>(state.max_iterations));
    rawUs.reserve(static_cast<std::size_t>(state.max_iterations));
    const std::uint64_t syncsBefore = store->syncCount();
    std::int32_t value = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        store->setInt(keys[value % 4], value);
        setUs.push_back(microsecondsSince(start));
        start = Clock::now();
        raw.writeAndSync();
        rawUs.push_back(microsecondsSince(start));
        ++value;
    }
    const double sets = static_cast<double>(setUs.size());
    const double setP50 = percentile(setUs, 0.50);
    const double rawP50 = percentile(rawUs, 0.50);
    state.counters["set_p50"] = setP50;
    state.counters["set_p99"] = percentile(setUs, 0.99);
    state.counters["raw_p50"] = rawP50;
    state.counters["raw_p99"] = percentile(rawUs, 0.99);
    state.counters["ratio_p50"] = rawP50 > 0 ? setP50 / rawP50 : 0.0;
    state.counters["syncs_per_set"] = static_cast<double>(store->syncCount() - syncsBefore) / sets;
}
BENCHMARK(BM_DurableSetVsRawSync)->Iterations(2000)->Repetitions(5)->Unit(benchmark::kMicrosecond);

// Syncs per set over stretches shorter than one checkpoint interval: the
// steady state a run of the game sees (it writes a few dozen values).
void BM_SyncsPerSetBetweenCheckpoints(benchmark::State& state) {
    const fs::path dir = benchDir("syncs");
    std::uint64_t syncs = 0, sets = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto store = sr::PrefsStore::open(dir / "data");
        const std::uint64_t before = store->syncCount();
        state.ResumeTiming();
        for (int i = 0; i < 100; ++i) store->setInt("TOTAL_COINS", i);
        state.PauseTiming();
        syncs += store->syncCount() - before;
        sets += 100;
        store.reset();
        state.ResumeTiming();
    }
    state.counters["syncs_per_set"] = static_cast<double>(syncs) / static_cast<double>(sets);
}
BENCHMARK(BM_SyncsPerSetBetweenCheckpoints)->Iterations(20)->Unit(benchmark::kMillisecond);

// A read: one prepared SELECT, no disk I/O once the page is cached.
void BM_GetInt(benchmark::State& state) {
    const fs::path dir = benchDir("get");
    auto store = sr::PrefsStore::open(dir / "data");
    store->setInt("TOTAL_COINS", 1234);
    for (auto _ : state) benchmark::DoNotOptimize(store->getInt("TOTAL_COINS", 0));
}
BENCHMARK(BM_GetInt);

// Opening an existing store: integrity check, checkpoint and log restart.
void BM_OpenExisting(benchmark::State& state) {
    const fs::path dir = benchDir("open");
    sr::PrefsStore::open(dir / "data")->setInt("TOTAL_COINS", 10);
    for (auto _ : state) {
        auto store = sr::PrefsStore::open(dir / "data");
        benchmark::DoNotOptimize(store->getInt("TOTAL_COINS", 0));
    }
}
BENCHMARK(BM_OpenExisting)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
