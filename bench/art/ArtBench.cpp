// How long the procedural art takes to make. Budget: every model together
// well under 50 ms (they are built once at start-up or scene build).

#include <benchmark/benchmark.h>

#include "content/art/Horses.h"
#include "content/art/ModelStats.h"
#include "content/art/Rider.h"
#include "content/art/Scatter.h"
#include "content/art/Scenery.h"
#include "content/art/Species.h"
#include "content/art/Sprites.h"
#include "content/art/Terrain.h"

namespace {

using namespace sr::art;

// Each pass builds the models from scratch and adds up their triangles. The sum gives every build
// a used result, so the optimizer cannot drop the work being timed.
void BM_AllModels(benchmark::State& state) {
    for (auto _ : state) {
        int triangles = 0;
        for (const AnimalArt& animal : animalArt()) triangles += triangleCount(animal.build(1));
        for (HorseCoat coat : kHorseCoats) triangles += triangleCount(buildHorse(coat));
        // The braced list builds all five models before the loop body first runs and holds them
        // until the loop ends, so they are in memory together.
        for (const sr::render::Model& m : {buildRider(), buildRifle(), buildBow(), buildArrow(), buildBullet()}) {
            triangles += triangleCount(m);
        }
        for (int v = 0; v < kAcaciaVariants; ++v) triangles += triangleCount(buildAcacia(v));
        for (int v = 0; v < kRockVariants; ++v) triangles += triangleCount(buildRock(v));
        // The clump is counted from its index list, three indices to a triangle: 36 indices would
        // add 12.
        triangles += static_cast<int>(buildGrassClump().indices.size() / 3);
        benchmark::DoNotOptimize(triangles);
        // Assigned, not added, so the counter reports the triangles of one pass however many
        // passes run.
        state.counters["triangles"] = triangles;
    }
    // Fixed text, not derived from the loops above: change it by hand when the tables grow or
    // shrink.
    state.SetLabel("14 species, 8 horses, rider, weapons, scenery");
}
BENCHMARK(BM_AllModels)->Unit(benchmark::kMillisecond);

// Builds each animal through buildAnimal by name, where BM_AllModels calls the table entry's own
// build function.
void BM_Species(benchmark::State& state) {
    for (auto _ : state) {
        for (const AnimalArt& animal : animalArt()) benchmark::DoNotOptimize(buildAnimal(animal.name));
    }
}
BENCHMARK(BM_Species)->Unit(benchmark::kMillisecond);

void BM_Heightfield(benchmark::State& state) {
    // Made before the timed loop, so constructing the terrain is not part of the result.
    const Terrain terrain;
    // Benchmark arguments are integers, so the cell size comes in tenths of a metre: 5 gives 0.5
    // m, 20 gives 2.0 m.
    const float cell = static_cast<float>(state.range(0)) / 10.0f;
    for (auto _ : state) benchmark::DoNotOptimize(terrain.heightfield(cell));
    // Three characters keep one decimal, "0.500000" becoming "0.5"; this suits cells below 10 m.
    state.SetLabel("cell " + std::to_string(cell).substr(0, 3) + " m");
}
BENCHMARK(BM_Heightfield)->Arg(5)->Arg(20)->Unit(benchmark::kMillisecond);

void BM_TerrainMesh(benchmark::State& state) {
    const Terrain terrain;
    // Whole metres here, unlike the tenths of BM_Heightfield: Arg(2) is a 2 m cell.
    const float cell = static_cast<float>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(terrain.mesh(cell));
    state.SetLabel("cell " + std::to_string(state.range(0)) + " m");
}
BENCHMARK(BM_TerrainMesh)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

// One iteration runs all three scatters over the same terrain, so the time reported is their sum.
void BM_Scatter(benchmark::State& state) {
    const Terrain terrain;
    for (auto _ : state) {
        benchmark::DoNotOptimize(scatter(terrain, treeScatter()));
        benchmark::DoNotOptimize(scatter(terrain, rockScatter()));
        benchmark::DoNotOptimize(scatter(terrain, grassScatter()));
    }
    state.SetLabel("trees, rocks, grass");
}
BENCHMARK(BM_Scatter)->Unit(benchmark::kMillisecond);

// Each sprite goes to its own DoNotOptimize, so none of the seven can be skipped as unused.
void BM_Sprites(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(coinIcon());
        benchmark::DoNotOptimize(lockIcon());
        benchmark::DoNotOptimize(starIcon());
        benchmark::DoNotOptimize(joystickRing());
        benchmark::DoNotOptimize(joystickKnob());
        benchmark::DoNotOptimize(reticle());
        benchmark::DoNotOptimize(appIcon());
    }
    state.SetLabel("UI sprites and the 256 px icon");
}
BENCHMARK(BM_Sprites)->Unit(benchmark::kMillisecond);

}  // namespace

// Defines main(), so it has to stand outside the unnamed namespace.
BENCHMARK_MAIN();
