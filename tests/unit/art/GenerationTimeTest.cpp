// Prints how long the whole art set takes to generate, for the record; the
// budget itself is watched by bench_art, not asserted here.

#include <chrono>
#include <cstdio>

#include <gtest/gtest.h>

#include "content/art/Horses.h"
#include "content/art/ModelStats.h"
#include "content/art/Rider.h"
#include "content/art/Scenery.h"
#include "ArtTestSupport.h"
#include "content/art/Species.h"

namespace sr::art {
namespace {

TEST(Generation, AllModelsTogether) {
    const auto start = std::chrono::steady_clock::now();
    int triangles = 0;
    for (std::string_view name : testing::animalNames()) triangles += triangleCount(*buildAnimal(name));
    for (HorseCoat coat : kHorseCoats) triangles += triangleCount(buildHorse(coat));
    for (const render::Model& m : {buildRider(), buildRifle(), buildBow(), buildArrow(), buildBullet()}) triangles += triangleCount(m);
    for (int v = 0; v < kAcaciaVariants; ++v) triangles += triangleCount(buildAcacia(v));
    for (int v = 0; v < kRockVariants; ++v) triangles += triangleCount(buildRock(v));
    triangles += static_cast<int>(buildGrassClump().indices.size() / 3);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("[ art ] all models: %d triangles in %.1f ms\n", triangles, ms);
    EXPECT_GT(triangles, 0);
}

}  // namespace
}  // namespace sr::art
