// The hunt's drawn geometry is hollow until a display makes it: what the
// game reads without drawing stays (the parts' names and pivots, an
// animal's triangles for the shot zones), and the drawn form made on demand
// is exactly the art, every time it is made.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/art/Horses.h"
#include "content/art/Rider.h"
#include "content/art/Species.h"
#include "content/scenes/HuntWorldAssets.h"
#include "content/scenes/HuntWorldGround.h"

using namespace sr;
using namespace sr::content::huntworld;

namespace {

// The checks compare assets as the game holds them with art or terrain built afresh. Model checks
// run from whole model to part to mesh, each level adding to the label so that a failure names the
// exact part. Map meshes are compared with a second making of themselves, and the physics grid
// with the terrain's own heightfield. All comparisons are exact, with no tolerance.
void expectSameMesh(const render::MeshData& a, const render::MeshData& b, const std::string& what) {
    EXPECT_EQ(a.positions, b.positions) << what;
    EXPECT_EQ(a.normals, b.normals) << what;
    EXPECT_EQ(a.colors, b.colors) << what;
    EXPECT_EQ(a.indices, b.indices) << what;
}

// Parts are matched by index, so a changed order fails even if the set of parts is the same. The
// count is asserted first to keep the loop from reading past the end of the shorter list.
void expectSameModel(const render::Model& a, const render::Model& b, const std::string& what) {
    EXPECT_EQ(a.name, b.name) << what;
    ASSERT_EQ(a.parts.size(), b.parts.size()) << what;
    for (std::size_t i = 0; i < a.parts.size(); ++i) {
        const std::string part = what + "/" + a.parts[i].name;
        EXPECT_EQ(a.parts[i].name, b.parts[i].name) << part;
        EXPECT_EQ(a.parts[i].parent, b.parts[i].parent) << part;
        EXPECT_EQ(a.parts[i].pivot, b.parts[i].pivot) << part;
        expectSameMesh(a.parts[i].mesh, b.parts[i].mesh, part);
    }
}

/// A hollow model keeps its skeleton (and maybe its triangles) and draws as `art`.
void expectHollowModelOf(const render::Model& hollow, const render::Model& art, bool keepsTriangles,
                         const std::string& what) {
    // This has to stop the helper, since the next line calls the maker.
    ASSERT_TRUE(hollow.drawn) << what;
    const render::Model drawn = hollow.drawn();
    expectSameModel(drawn, art, what);
    // A second making is compared with the first, which catches a maker that uses up or alters its
    // own data.
    expectSameModel(hollow.drawn(), drawn, what + " made again");
    // The checks above looked at the drawn model; the hollow one has its own part list, whose
    // length must be known before it is indexed below.
    ASSERT_EQ(hollow.parts.size(), art.parts.size()) << what;
    for (std::size_t i = 0; i < art.parts.size(); ++i) {
        const render::ModelPart& kept = hollow.parts[i];
        const std::string part = what + "/" + art.parts[i].name;
        EXPECT_EQ(kept.name, art.parts[i].name) << part;
        EXPECT_EQ(kept.parent, art.parts[i].parent) << part;
        EXPECT_EQ(kept.pivot, art.parts[i].pivot) << part;
        // Normals and colours must be gone in both cases, even where the triangles are kept.
        EXPECT_TRUE(kept.mesh.normals.empty() && kept.mesh.colors.empty()) << part;
        if (keepsTriangles) {
            EXPECT_EQ(kept.mesh.positions, art.parts[i].mesh.positions) << part;
            EXPECT_EQ(kept.mesh.indices, art.parts[i].mesh.indices) << part;
        } else {
            EXPECT_TRUE(kept.mesh.positions.empty() && kept.mesh.indices.empty()) << part;
        }
    }
}

}  // namespace

TEST(HuntAssets, ModelsAreHollowAndDrawAsTheirArt) {
    const HuntAssets& a = huntAssets();
    // With an empty list the loop below would pass without checking anything.
    ASSERT_FALSE(a.species.empty());
    for (const SpeciesAsset& s : a.species) {
        const art::AnimalArt* look = art::findAnimalArt(s.name);
        ASSERT_NE(look, nullptr) << s.name;
        // Animals alone keep their triangles, because the shot zones are read from them; horses
        // and gear below pass false.
        expectHollowModelOf(*s.model, look->build(1), true, s.name);
    }
    for (int n = 1; n <= int(a.horses.size()); ++n)
        expectHollowModelOf(*a.horses[std::size_t(n - 1)], art::buildMountHorse(n), false, "horse " + std::to_string(n));
    // The first of each pair borrows a model owned by the assets, and the second holds freshly
    // built art by value.
    const std::pair<const render::Model*, render::Model> gear[] = {
        {a.rider.get(), art::buildRider()}, {a.rifle.get(), art::buildRifle()}, {a.bow.get(), art::buildBow()},
        {a.arrow.get(), art::buildArrow()}, {a.bullet.get(), art::buildBullet()}};
    for (const auto& [hollow, art] : gear) expectHollowModelOf(*hollow, art, false, art.name);
}

TEST(HuntAssets, MapMeshesAreMadeOnlyWhenDrawnAndTheSameEachTime) {
    const HuntAssets& a = huntAssets();
    // These are borrowed pointers, paired with labels for the failure messages. Only the ground
    // tiles are numbered, so a failing acacia or rock is named by kind alone.
    std::vector<std::pair<std::string, const render::MeshData*>> meshes = {{"water", a.water.get()},
                                                                          {"grass", a.grass.mesh.get()}};
    for (std::size_t i = 0; i < a.groundTiles.size(); ++i) meshes.push_back({"ground " + std::to_string(i), a.groundTiles[i].get()});
    for (const PropKind& k : a.acacias) meshes.push_back({"acacia", k.mesh.get()});
    for (const PropKind& k : a.boulders) meshes.push_back({"rock", k.mesh.get()});
    for (const auto& [what, mesh] : meshes) {
        EXPECT_TRUE(mesh->positions.empty() && mesh->indices.empty()) << what;
        ASSERT_TRUE(mesh->drawn) << what;
        const render::MeshData drawn = mesh->drawn();
        // There is no separate art to compare with here, so the drawn mesh is checked for having
        // content, one normal for each position, and the same result when made again.
        EXPECT_FALSE(drawn.empty()) << what;
        EXPECT_EQ(drawn.normals.size(), drawn.positions.size()) << what;
        expectSameMesh(mesh->drawn(), drawn, what + " made again");
    }
}

// However many threads share its rows, the physics grid is the terrain's
// own heightfield, sample for sample.
TEST(HuntAssets, PhysicsGridIsTheTerrainsHeightfieldOnAnyNumberOfThreads) {
    const HuntAssets& a = huntAssets();
    const art::Heightfield expected = a.terrain.heightfield(0.5f);
    // Zero workers is a case of its own: the grid must still come out complete.
    for (int workers : {0, 1, 3}) {
        // The spacing has to match the 0.5 used for the expected heightfield, or the grids would
        // differ in size.
        GroundSampler sampler(a.terrain, 0.5f, workers);
        const std::shared_ptr<const HeightField> grid = sampler.finish();
        EXPECT_EQ(grid->columns, expected.columns) << workers;
        EXPECT_EQ(grid->rows, expected.rows) << workers;
        EXPECT_EQ(grid->cellSize, expected.cellSize) << workers;
        // The terrain's origin is two-dimensional, so its y becomes the grid's z and the height is
        // zero.
        EXPECT_EQ(grid->origin, glm::vec3(expected.origin.x, 0.0f, expected.origin.y)) << workers;
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing the height arrays.
        EXPECT_TRUE(grid->heights == expected.heights) << workers << " workers";
    }
    // The grid the assets already hold must match too, not just the ones sampled in this test.
    EXPECT_TRUE(a.ground->heights == expected.heights);
}
