#include <algorithm>
#include <array>
#include <map>
#include <set>

#include "ArtTestSupport.h"
#include "content/art/GroundLevels.h"
#include "content/art/Terrain.h"

namespace sr::art {
namespace {

const Terrain& savanna() {
    static const Terrain terrain;
    return terrain;
}

// Three levels (the plain grid, 2 × 2-cell facets, one fan) on 8 m cells:
// 32 × 32 cells, 4 × 4 patches of 64 m.
const GroundLevels kThreeLevels{.patchCells = 8, .cellsPerFacet = {1, 2, 8}, .fromMetres = {40.0f, 80.0f}};

const render::MeshData& levelledGround() {
    static const render::MeshData mesh = savanna().mesh(8.0f, 0, 0, 1, kThreeLevels);
    return mesh;
}

using Point = std::array<float, 3>;
using Edge = std::pair<Point, Point>;
Point key(const glm::vec3& p) { return {p.x, p.y, p.z}; }

struct PatchLevel {
    float area = 0.0f;          // on the ground plane, m²
    std::map<Edge, int> edges;  // undirected, with how many faces use each
    std::set<std::array<Point, 3>> faces;

    std::set<Edge> outline() const {
        std::set<Edge> out;
        for (const auto& [edge, uses] : edges)
            if (uses == 1) out.insert(edge);
        return out;
    }
};

// Each patch's triangles, by level.
std::map<std::pair<int, int>, std::map<int, PatchLevel>> byPatchAndLevel(const render::MeshData& mesh) {
    std::map<std::pair<int, int>, std::map<int, PatchLevel>> out;
    const render::MeshDetail& d = mesh.detail;
    for (std::size_t t = 0; t < mesh.indices.size() / 3; ++t) {
        const glm::vec3 a = mesh.positions[mesh.indices[t * 3]], b = mesh.positions[mesh.indices[t * 3 + 1]],
                        c = mesh.positions[mesh.indices[t * 3 + 2]];
        const glm::vec3 centroid = (a + b + c) / 3.0f;
        const std::pair<int, int> patch{static_cast<int>((centroid.x - d.patchOrigin.x) / d.patchMetres),
                                        static_cast<int>((centroid.z - d.patchOrigin.y) / d.patchMetres)};
        PatchLevel& level = out[patch][d.triangleLevels[t]];
        level.area += 0.5f * std::abs((b.x - a.x) * (c.z - a.z) - (c.x - a.x) * (b.z - a.z));
        for (auto [p, q] : {std::pair{a, b}, std::pair{b, c}, std::pair{c, a}})
            ++level.edges[std::minmax(key(p), key(q))];
        std::array<Point, 3> face{key(a), key(b), key(c)};
        std::sort(face.begin(), face.end());
        level.faces.insert(face);
    }
    return out;
}

TEST(GroundLevels, EveryLevelOfAPatchCoversItWithinTheSameOutline) {
    const render::MeshData& mesh = levelledGround();
    testing::expectSoundMesh(mesh, "levelled ground");
    ASSERT_EQ(mesh.detail.triangleLevels.size(), mesh.indices.size() / 3);
    EXPECT_EQ(mesh.detail.fromMetres, kThreeLevels.fromMetres);
    EXPECT_FLOAT_EQ(mesh.detail.patchMetres, 64.0f);
    for (const glm::vec3& n : mesh.normals) ASSERT_GT(n.y, 0.0f);
    const auto patches = byPatchAndLevel(mesh);
    ASSERT_EQ(patches.size(), 16u);
    const glm::vec2 water = savanna().waterCentre();
    const std::pair<int, int> waterPatch{static_cast<int>((water.x + 128.0f) / 64.0f), static_cast<int>((water.y + 128.0f) / 64.0f)};
    int keptFine = 0;
    for (const auto& [patch, levels] : patches) {
        if (levels.size() == 1) {
            // The water hole's ground: its finest faces, at every distance.
            EXPECT_EQ(levels.begin()->first, render::kEveryLevel);
            EXPECT_EQ(levels.begin()->second.faces.size(), 128u);
            ++keptFine;
            continue;
        }
        EXPECT_NE(patch, waterPatch);
        ASSERT_EQ(levels.size(), 3u);
        // The same outline at every level: whatever levels two neighbours
        // show, their shared edge is the finest grid's on both sides.
        const std::set<Edge> finest = levels.at(0).outline();
        EXPECT_EQ(finest.size(), 4u * 8u) << "8 cells a side";
        for (const auto& [level, triangles] : levels) {
            EXPECT_NEAR(triangles.area, 64.0f * 64.0f, 0.5f) << "no hole, no overlap at level " << level;
            EXPECT_EQ(triangles.outline(), finest) << "level " << level;
        }
        // Fewer faces the coarser: 8 × 8 cells, then 4 × 4 with fans on the edge, then one fan.
        EXPECT_EQ(levels.at(0).faces.size(), 128u);
        EXPECT_EQ(levels.at(1).faces.size(), 72u);
        EXPECT_EQ(levels.at(2).faces.size(), 32u);
    }
    EXPECT_GE(keptFine, 1);
    EXPECT_LE(keptFine, 4);
    // The hunt's own levels: the plain grid, then the fan.
    const render::MeshData hunt = savanna().mesh(8.0f, 0, 0, 1, GroundLevels::hunt());
    for (const auto& [patch, levels] : byPatchAndLevel(hunt)) {
        if (levels.size() == 1) continue;  // the water's
        ASSERT_EQ(levels.size(), 2u);
        EXPECT_EQ(levels.at(1).faces.size(), 32u);
        EXPECT_EQ(levels.at(1).outline(), levels.at(0).outline());
    }
}

TEST(GroundLevels, TheFinestLevelIsThePlainGround) {
    const render::MeshData plain = savanna().mesh(8.0f);
    EXPECT_TRUE(plain.detail.empty());
    std::set<std::array<Point, 3>> plainFaces, finest;
    for (const auto& [patch, levels] : byPatchAndLevel(levelledGround())) {
        const PatchLevel& fine = levels.begin()->second;  // level 0, or every level
        finest.insert(fine.faces.begin(), fine.faces.end());
    }
    for (std::size_t t = 0; t < plain.indices.size() / 3; ++t) {
        std::array<Point, 3> face{key(plain.positions[plain.indices[t * 3]]), key(plain.positions[plain.indices[t * 3 + 1]]),
                                  key(plain.positions[plain.indices[t * 3 + 2]])};
        std::sort(face.begin(), face.end());
        plainFaces.insert(face);
    }
    EXPECT_EQ(finest, plainFaces);
}

TEST(GroundLevels, TilesCutShortKeepTheirFinestLevelAtEveryDistance) {
    // Three tiles a side cut the 32 cells at 10 and 21: patches of 8 cells are split.
    std::size_t everyLevel = 0, levelled = 0;
    for (int tz = 0; tz < 3; ++tz)
        for (int tx = 0; tx < 3; ++tx) {
            const render::MeshData tile = savanna().mesh(8.0f, tx, tz, 3, kThreeLevels);
            for (std::uint8_t level : tile.detail.triangleLevels) (level == render::kEveryLevel ? everyLevel : levelled)++;
        }
    EXPECT_GT(everyLevel, 0u);
    EXPECT_GT(levelled, 0u);
    // Levels the patch cannot be made in fall back to the plain ground.
    GroundLevels odd = kThreeLevels;
    odd.cellsPerFacet = {1, 3};
    odd.fromMetres = {40.0f};
    EXPECT_TRUE(savanna().mesh(8.0f, 0, 0, 1, odd).detail.empty());
}

}  // namespace
}  // namespace sr::art
