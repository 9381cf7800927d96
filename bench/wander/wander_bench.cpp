// Herds on the real map, two ways.
//
// BM_HerdWalkStanding: a full level's herds, the rider waiting at his start,
// 180 s of game time looked at once a second (tests/unit/hunt_world/
// WalkSampler.h), one run per seed. The figure is standing_pct: the share of
// Walk-seconds in which the animal got less than 0.1 m; the time is what the
// 180 s cost. Goal: standing_pct < 5 for every seed, longest_standing <= 2
// looks in a row (a walk that stalls ends within a second; what is left are
// walks that had just set off or turned back at the look).
//
// BM_StuckFlight: the rider riding about level 2 (every species) or 12
// (three zebras) for 90 s in Classic or Hunter mode, the whole game
// in-process through the console (tests/unit/hunt_ride/RideSampler.h), one
// run per level, seed and mode. The figures: flee_seconds (looks at an
// animal in flight), standing (of those, within 0.1 m of where the flight
// stood a second before) and longest_standing (seconds in a row within 0.1 m
// of one spot, any animal). Goal: longest_standing < 3 in every run.
#include <benchmark/benchmark.h>

#include "RideSampler.h"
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

void BM_StuckFlight(benchmark::State& state) {
    sr::test::FlightFigures f;
    for (auto _ : state) {
        f = sr::test::RideAbout(int(state.range(0)), std::uint64_t(state.range(1)), state.range(2) != 0).ride(90);
        if (!f.error.empty()) state.SkipWithError(f.error.c_str());
    }
    state.counters["flee_seconds"] = f.fleeSeconds;
    state.counters["standing"] = f.standingFleeSeconds;
    state.counters["longest_standing"] = f.longestStandingFlight;
}
BENCHMARK(BM_StuckFlight)
    ->ArgNames({"level", "seed", "hunter"})
    ->ArgsProduct({{2, 12}, benchmark::CreateDenseRange(1, 5, 1), {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
