// A full level's herds on the real map, the rider waiting at his start, 180 s
// of game time looked at once a second (tests/unit/hunt_world/WalkSampler.h),
// one run per seed. The figure is standing_pct: the share of Walk-seconds in
// which the animal got less than 0.1 m; the time is what the 180 s cost.
//
// Goal: standing_pct < 5 for every seed, longest_standing <= 2 looks in a
// row (a walk that stalls ends within a second; what is left are walks that
// had just set off or turned back at the look).
#include <benchmark/benchmark.h>

#include "WalkSampler.h"

namespace {

void BM_HerdWalkStanding(benchmark::State& state) {
    sr::test::WalkFigures f;
    for (auto _ : state) f = sr::test::sampleWalking(std::uint64_t(state.range(0)), 180);
    state.counters["walk_seconds"] = f.walkSeconds;
    state.counters["standing"] = f.standingWalkSeconds;
    state.counters["standing_pct"] = 100.0 * f.standingShare();
    state.counters["longest_standing"] = f.longestStandingWalk;
}
BENCHMARK(BM_HerdWalkStanding)->ArgName("seed")->DenseRange(1, 10)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
