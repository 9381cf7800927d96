/*
 * Checks the generated ground through its public results: sampled height grids, the water hole,
 * vertex colours, mesh tiles and the effect of the seed. Most tests read one shared terrain with
 * default settings, while the seed test builds its own. Few expectations are stored heights;
 * instead the results are held against each other, so grid samples must match the height function,
 * water tests measure from the terrain's own centre, level and radii, and tiles are counted
 * against the whole mesh. The numbers assume a square map from -128 to 128 on both axes.
 */
#include <cmath>

#include "ArtTestSupport.h"
#include "content/art/Scenery.h"
#include "content/art/Terrain.h"

namespace sr::art {
namespace {

// Built on the first call and handed out as const, so no test can change the ground that another
// one measures.
const Terrain& savanna() {
    static const Terrain terrain;
    return terrain;
}

TEST(Terrain, GridsCoverTheWholeMapAtAnyCellSize) {
    struct Case { float cell; int samples; float actualCell; };
    // The requested cell is adjusted until a whole number of cells spans 256. For 0.3, 256 / 0.3
    // is about 853.3, so 853 cells give 854 samples at 256 / 853. A cell of 300 is wider than the
    // map and still gets one cell, hence 2 samples.
    for (const Case& c : {Case{0.5f, 513, 0.5f}, Case{2.0f, 129, 2.0f}, Case{4.0f, 65, 4.0f},
                          Case{0.3f, 854, 256.0f / 853.0f}, Case{300.0f, 2, 256.0f}}) {
        const Heightfield f = savanna().heightfield(c.cell);
        EXPECT_EQ(f.columns, c.samples) << c.cell;
        EXPECT_EQ(f.rows, c.samples) << c.cell;
        EXPECT_FLOAT_EQ(f.cellSize, c.actualCell) << c.cell;
        EXPECT_EQ(f.origin, glm::vec2(-128.0f));
        EXPECT_EQ(f.heights.size(), static_cast<std::size_t>(c.samples * c.samples));
        EXPECT_NEAR(f.origin.x + static_cast<float>(f.columns - 1) * f.cellSize, 128.0f, 1e-3f) << "last sample on the far edge";
    }
    // NaN needs its own case because it compares false with everything, so a plain "cell <= 0"
    // test would let it through.
    for (float bad : {0.0f, -1.0f, NAN}) {
        const Heightfield f = savanna().heightfield(bad);
        EXPECT_EQ(f.columns, 0);
        EXPECT_TRUE(f.heights.empty());
        EXPECT_EQ(f.sample(0.0f, 0.0f), 0.0f) << "an empty field answers 0, not garbage";
    }
}

TEST(Terrain, GridSamplesAreTheHeightFunction) {
    const Heightfield f = savanna().heightfield(0.5f);
    // Index 256 is the middle of the map (-128 + 256 * 0.5 = 0) and 512 is the far edge, where
    // sample() has no further neighbour to blend with.
    for (int row : {0, 100, 256, 400, 512}) {
        for (int column : {0, 37, 256, 511, 512}) {
            const float x = f.origin.x + static_cast<float>(column) * f.cellSize;
            const float z = f.origin.y + static_cast<float>(row) * f.cellSize;
            EXPECT_FLOAT_EQ(f.at(column, row), savanna().height(x, z));
            EXPECT_FLOAT_EQ(f.sample(x, z), f.at(column, row));
        }
    }
    // Between samples the bilinear value stays within its four corners;
    // outside the map it is the edge value.
    const float mid = f.sample(-127.75f, -127.75f);
    // -127.75 lies half a cell from the corner in both directions, in the middle of the first
    // cell.
    EXPECT_GE(mid, std::min({f.at(0, 0), f.at(1, 0), f.at(0, 1), f.at(1, 1)}));
    EXPECT_LE(mid, std::max({f.at(0, 0), f.at(1, 0), f.at(0, 1), f.at(1, 1)}));
    EXPECT_FLOAT_EQ(f.sample(-500.0f, -500.0f), f.at(0, 0));
    EXPECT_FLOAT_EQ(savanna().height(-500.0f, -500.0f), savanna().height(-128.0f, -128.0f));
    float lo = 1e9f, hi = -1e9f;
    for (float h : f.heights) {
        // Checked before the min and max, which would silently skip a NaN and leave lo and hi
        // looking normal.
        ASSERT_TRUE(std::isfinite(h));
        lo = std::min(lo, h);
        hi = std::max(hi, h);
    }
    EXPECT_EQ(lo, f.minHeight);
    EXPECT_EQ(hi, f.maxHeight);
    EXPECT_GT(hi - lo, 4.0f) << "rolling hills, not a table";
}

TEST(Terrain, TheWaterHoleHoldsWaterAndNothingElseDoes) {
    const Terrain& t = savanna();
    // The vec2 is a point on the ground: its y is the map's z, and is passed as such below.
    const glm::vec2 c = t.waterCentre();
    EXPECT_NEAR(t.height(c.x, c.y), t.waterLevel() - t.settings().waterDepthMetres, 0.05f);
    EXPECT_TRUE(t.underWater(c.x, c.y));
    // The shore wobbles but stays inside the outer radius; far away is dry.
    for (int k = 0; k < 32; ++k) {
        const float angle = 6.2831853f * static_cast<float>(k) / 32.0f;
        const glm::vec2 dir{std::cos(angle), std::sin(angle)};
        // The shore may come in from the nominal radius, but by less than 30% in each of the 32
        // directions tried.
        const glm::vec2 inside = c + dir * (t.settings().waterRadiusMetres * 0.7f);
        const glm::vec2 beyond = c + dir * (t.waterOuterRadius() + 0.5f);
        EXPECT_TRUE(t.underWater(inside.x, inside.y)) << k;
        EXPECT_FALSE(t.underWater(beyond.x, beyond.y)) << k;
        // Where the water's disc ends the bank is above the surface, so its rim is hidden.
        const glm::vec2 rim = c + dir * (t.waterOuterRadius() * 1.12f);
        EXPECT_GT(t.height(rim.x, rim.y), t.waterLevel()) << k;
    }
    EXPECT_FALSE(t.underWater(100.0f, -100.0f));
}

TEST(Terrain, WaterSurfaceIsAFlatDiscAtTheWaterLevel) {
    const render::MeshData water = buildWaterSurface(savanna());
    testing::expectSoundMesh(water, "water");
    for (std::size_t i = 0; i < water.positions.size(); ++i) {
        EXPECT_FLOAT_EQ(water.positions[i].y, savanna().waterLevel());
        EXPECT_EQ(water.normals[i], glm::vec3(0.0f, 1.0f, 0.0f));
        EXPECT_LT(water.colors[i].a, 1.0f) << "see-through";
    }
}

TEST(Terrain, ColoursFollowWaterSlopeAndDryGrass) {
    const Terrain& t = savanna();
    const glm::vec2 c = t.waterCentre();
    auto rgbAt = [&](glm::vec2 p) { return glm::vec3(t.color(p.x, p.y)); };
    auto brightness = [](glm::vec3 v) { return v.x + v.y + v.z; };
    // Find a flat dry spot well away from the water, and the steepest rim spot.
    glm::vec2 dry{0.0f}, steep{0.0f};
    // Both start at the far end of the scale, so the first real slope found replaces them.
    float flattest = 90.0f, steepest = 0.0f;
    for (float x = -110.0f; x <= 110.0f; x += 10.0f) {
        for (float z = -124.0f; z <= 124.0f; z += 4.0f) {
            const float slope = t.slopeDegrees(x, z);
            // The distance limit applies to the dry spot alone, as grass near the water is greener
            // and would spoil the reference colour. The steepest spot may be anywhere on the grid.
            if (glm::length(glm::vec2(x, z) - c) > 60.0f && slope < flattest) { flattest = slope; dry = {x, z}; }
            if (slope > steepest) { steepest = slope; steep = {x, z}; }
        }
    }
    ASSERT_GT(steepest, 20.0f);
    const glm::vec3 grass = rgbAt(dry);
    EXPECT_GT(grass.r, grass.b * 2.0f) << "golden";
    const glm::vec3 mud = rgbAt(c);
    EXPECT_LT(brightness(mud), brightness(grass) * 0.5f) << "dark mud under the water";
    const glm::vec3 green = rgbAt(c + glm::vec2(t.waterOuterRadius() * 1.5f, 0.0f));
    // Green is compared as a ratio to red, so a spot that is merely lighter or darker does not
    // pass.
    EXPECT_GT(green.g / green.r, grass.g / grass.r * 1.15f) << "greener near the water";
    const glm::vec3 earth = rgbAt(steep);
    EXPECT_GT(earth.r / earth.g, grass.r / grass.g * 1.2f) << "reddish earth on the slopes";
}

TEST(Terrain, MeshTilesPartitionTheGroundAndFaceUp) {
    const render::MeshData whole = savanna().mesh(8.0f);
    // 256 / 8 gives 32 cells a side, with two triangles in each cell.
    EXPECT_EQ(whole.indices.size() / 3, 32u * 32u * 2u);
    testing::expectSoundMesh(whole, "terrain");
    for (std::size_t i = 0; i < whole.normals.size(); ++i) { ASSERT_GT(whole.normals[i].y, 0.0f); }
    // 32 cells do not divide evenly by 3, so the tiles differ in size. A row lost or doubled at a
    // tile border would change the sum.
    std::size_t tiled = 0;
    for (int tz = 0; tz < 3; ++tz) {
        for (int tx = 0; tx < 3; ++tx) tiled += savanna().mesh(8.0f, tx, tz, 3).indices.size();
    }
    EXPECT_EQ(tiled, whole.indices.size());
    // Tile 7 becomes 2, the last of three, and -2 becomes 0.
    EXPECT_EQ(savanna().mesh(8.0f, 7, -2, 3).positions, savanna().mesh(8.0f, 2, 0, 3).positions) << "tiles clamp";
    EXPECT_TRUE(savanna().mesh(0.0f).empty());
}

TEST(Terrain, SameSeedSameGroundOtherSeedOtherHills) {
    // Two separate objects share seed 3, so equal heights must come from the seed and not from
    // shared data.
    const Terrain a(TerrainSettings{.seed = 3}), b(TerrainSettings{.seed = 3}), c(TerrainSettings{.seed = 4});
    EXPECT_EQ(a.heightfield(4.0f).heights, b.heightfield(4.0f).heights);
    EXPECT_NE(a.heightfield(4.0f).heights, c.heightfield(4.0f).heights);
    // Whatever the seed, the water hole keeps its depth below the surface.
    const glm::vec2 w = c.waterCentre();
    EXPECT_NEAR(c.waterLevel() - c.height(w.x, w.y), c.settings().waterDepthMetres, 0.05f);
}

}  // namespace
}  // namespace sr::art
