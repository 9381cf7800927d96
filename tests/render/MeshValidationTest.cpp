/*
 * Checks the CPU side of mesh loading, with no GL context: which meshes and models validation
 * turns away and with what message, how pivots add up to a bind pose, and how a mesh is cut into
 * chunks. Chunking reorders the mesh it is given, so those tests validate the mesh again
 * afterwards and compare the chunk list with the new index order. The last test covers the
 * distance rule that picks among the detail levels.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/GpuMesh.h"

using namespace sr::render;

namespace {

// A minimal valid mesh: one normal and one colour per position, and one whole triangle. Each
// rejection case spoils a fresh copy, so a failure can only come from that one change.
MeshData triangle() {
    MeshData m;
    m.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    m.normals = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
    m.colors = {glm::vec4(1), glm::vec4(1), glm::vec4(1)};
    m.indices = {0, 1, 2};
    return m;
}

}  // namespace

TEST(MeshValidation, RejectsMalformedMeshesWithAReason) {
    struct Case {
        const char* name;
        void (*spoil)(MeshData&);
        const char* expected;
    } cases[] = {
        {"missing normal", [](MeshData& m) { m.normals.pop_back(); }, "normals"},
        {"missing colour", [](MeshData& m) { m.colors.pop_back(); }, "colours"},
        {"partial triangle", [](MeshData& m) { m.indices.push_back(0); }, "whole triangles"},
        {"index past the end", [](MeshData& m) { m.indices[2] = 3; }, "out of range"},
        {"not a number", [](MeshData& m) { m.positions[1].y = NAN; }, "finite"},
        {"levels short of the triangles", [](MeshData& m) { m.detail = {{0, 0}, {30.0f}, 16.0f}; }, "triangle levels"},
        {"a level past the distances", [](MeshData& m) { m.detail = {{2}, {30.0f}, 16.0f}; }, "switch distances"},
        {"levels without patches", [](MeshData& m) { m.detail = {{0}, {30.0f}, 0.0f}; }, "patches"},
        {"switch distances falling", [](MeshData& m) { m.detail = {{0}, {30.0f, 20.0f}, 16.0f}; }, "rise"},
    };
    // Counterparts to the failing cases: a levelled mesh with one level per triangle, rising
    // distances and a patch size passes, and so does a mesh with no levels at all.
    MeshData levelled = triangle();
    levelled.detail = {{kEveryLevel}, {30.0f}, 16.0f};
    EXPECT_TRUE(validateMesh(levelled).ok);
    EXPECT_TRUE(validateMesh(triangle()).ok);
    for (const Case& c : cases) {
        MeshData m = triangle();
        c.spoil(m);
        Status s = validateMesh(m);
        EXPECT_FALSE(s.ok) << c.name;
        EXPECT_NE(s.message.find(c.expected), std::string::npos) << c.name << ": " << s.message;
    }
}

TEST(MeshValidation, ModelPartsMustListParentsFirst) {
    // Parents are indices into parts, and a part may name only an earlier one, so that one forward
    // pass can resolve the chain. Here head is part 1 and names part 2, and the message has to say
    // which part is at fault.
    Model model;
    model.parts.push_back({"body", -1, {0, 1, 0}, triangle()});
    model.parts.push_back({"head", 2, {0, 0, 1}, triangle()});  // parent after child
    model.parts.push_back({"neck", 0, {0, 0, 1}, triangle()});
    Status s = validateModel(model);
    EXPECT_FALSE(s.ok);
    EXPECT_NE(s.message.find("head"), std::string::npos);
    EXPECT_FALSE(validateModel(Model{}).ok);
}

TEST(MeshValidation, BindPoseSumsPivotsDownTheChain) {
    Model model;
    model.parts.push_back({"body", -1, {0, 1, 0}, triangle()});
    model.parts.push_back({"neck", 0, {0, 0.5f, 1}, MeshData{}});  // a pivot-only part is fine
    model.parts.push_back({"head", 1, {0, 0.2f, 0.3f}, triangle()});
    ASSERT_TRUE(validateModel(model).ok);
    // Each pivot is relative to its parent, so the head stands at y = 1 + 0.5 + 0.2 = 1.7 and z =
    // 0 + 1 + 0.3 = 1.3. Those sums round in float, hence the tolerance on the last two checks.
    auto pose = bindPose(model);
    EXPECT_EQ(glm::vec3(pose[0][3]), glm::vec3(0, 1, 0));
    EXPECT_EQ(glm::vec3(pose[1][3]), glm::vec3(0, 1.5f, 1));
    EXPECT_NEAR(pose[2][3].y, 1.7f, 1e-6f);
    EXPECT_NEAR(pose[2][3].z, 1.3f, 1e-6f);
}

TEST(MeshChunks, EveryTriangleLandsInExactlyOneChunkThatBoundsIt) {
    // A 40 m × 40 m ground of 2 m cells: 800 triangles.
    MeshData ground;
    for (int z = 0; z < 20; ++z)
        for (int x = 0; x < 20; ++x) {
            const glm::vec3 a(x * 2.0f, 0, z * 2.0f), b = a + glm::vec3(2, 0, 0), c = a + glm::vec3(0, 0, 2), d = a + glm::vec3(2, 0.5f, 2);
            // Six vertices per cell, none shared between triangles, so that a vertex's colour
            // marks the cell it came from. Corner d is half a metre up, which makes the bounding
            // spheres cover some height as well.
            for (const glm::vec3& p : {a, c, b, b, c, d}) {
                ground.indices.push_back(static_cast<std::uint32_t>(ground.positions.size()));
                ground.positions.push_back(p);
                ground.normals.emplace_back(0, 1, 0);
                ground.colors.emplace_back(static_cast<float>(x) / 20.0f, static_cast<float>(z) / 20.0f, 0, 1);
            }
        }
    // Copied first because chunkMesh rewrites ground in place.
    const MeshData original = ground;
    const std::vector<MeshChunk> chunks = chunkMesh(ground, 10.0f);
    EXPECT_EQ(chunks.size(), 16u);  // 4 × 4 cells of 10 m
    ASSERT_TRUE(validateMesh(ground).ok);
    EXPECT_EQ(ground.indices.size(), original.indices.size());
    std::size_t covered = 0;
    for (const MeshChunk& chunk : chunks) {
        EXPECT_EQ(chunk.firstIndex, covered);  // contiguous, in order
        covered += chunk.indexCount;
        for (std::uint32_t i = chunk.firstIndex; i < chunk.firstIndex + chunk.indexCount; ++i)
            EXPECT_LE(glm::distance(ground.positions[ground.indices[i]], chunk.centre), chunk.radius + 1e-4f);
    }
    EXPECT_EQ(covered, ground.indices.size());
    // Same triangles, colours travelling with their vertices.
    float before = 0, after = 0;
    // The order of vertices may change but the sum may not, apart from float rounding. Weighting
    // red by three makes an exchange of red and green show up.
    for (const glm::vec4& c : original.colors) before += c.r * 3 + c.g;
    for (const glm::vec4& c : ground.colors) after += c.r * 3 + c.g;
    EXPECT_NEAR(before, after, 1e-2f);
}

TEST(MeshChunks, ALevelledMeshIsCutAlongItsPatchesAChunkPerLevel) {
    // Two 10 m patches side by side (origin x = −5), each once fine (two
    // faces) and once coarse (one face), and one face drawn at every level.
    MeshData ground;
    auto face = [&](glm::vec3 a, glm::vec3 b, glm::vec3 c, std::uint8_t level) {
        for (const glm::vec3& p : {a, b, c}) {
            ground.indices.push_back(static_cast<std::uint32_t>(ground.positions.size()));
            ground.positions.push_back(p);
            ground.normals.emplace_back(0, 1, 0);
            ground.colors.emplace_back(1.0f);
        }
        // One level per triangle, not per vertex: triangle k / 3 owns index k, which is how the
        // loop at the end looks levels up.
        ground.detail.triangleLevels.push_back(level);
    };
    for (float x0 : {-5.0f, 5.0f}) {
        const float h = x0 > 0.0f ? 2.0f : 0.0f;  // the second patch stands higher
        face({x0, h, 0}, {x0, h, 10}, {x0 + 10, h, 0}, 0);
        face({x0 + 10, h, 0}, {x0, h, 10}, {x0 + 10, h, 10}, 0);
        face({x0 + 1, h, 1}, {x0 + 1, h, 9}, {x0 + 9, h, 5}, 1);
    }
    // With the origin at x = −5 and 10 m patches, x = 6 to 7 falls in the second patch, which
    // spans 5 to 15.
    face({6, 2, 2}, {6, 2, 3}, {7, 2, 2}, kEveryLevel);
    ground.detail.fromMetres = {25.0f};
    ground.detail.patchMetres = 10.0f;
    ground.detail.patchOrigin = {-5.0f, 0.0f};
    ASSERT_TRUE(validateMesh(ground).ok);

    const std::vector<MeshChunk> chunks = chunkMesh(ground, 1.0f);  // the patches, not 1 m cells
    ASSERT_EQ(chunks.size(), 5u);
    ASSERT_TRUE(validateMesh(ground).ok) << "levels travel with their triangles";
    struct Expected { std::uint8_t level; std::uint32_t triangles; float siteX; };
    // Chunks come patch by patch, and within a patch by level, with kEveryLevel last. The sites
    // are the patch centres: −5 to 5 gives x = 0, and 5 to 15 gives x = 10.
    const Expected expected[] = {{0, 2, 0.0f}, {1, 1, 0.0f}, {0, 2, 10.0f}, {1, 1, 10.0f}, {kEveryLevel, 1, 10.0f}};
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        EXPECT_EQ(chunks[i].level, expected[i].level) << i;
        EXPECT_EQ(chunks[i].indexCount, expected[i].triangles * 3) << i;
        // One site per patch, whichever level: exactly one level is drawn.
        EXPECT_EQ(chunks[i].site, chunks[i < 2 ? 0 : 2].site) << i;
        EXPECT_FLOAT_EQ(chunks[i].site.x, expected[i].siteX) << i;
        for (std::uint32_t k = chunks[i].firstIndex; k < chunks[i].firstIndex + chunks[i].indexCount; k += 3)
            EXPECT_EQ(ground.detail.triangleLevels[k / 3], expected[i].level) << i;
    }
}

TEST(MeshChunks, APatchShowsTheLevelItsDistanceIsPast) {
    // A level begins exactly at its distance: 39.9 is still level 0 and 40.0 is already level 1.
    // Past the last distance the coarsest level stays, and with no distances there is only level
    // 0.
    const std::vector<float> from = {40.0f, 80.0f};
    struct Case { float metres; std::uint8_t level; } cases[] = {
        {0.0f, 0}, {39.9f, 0}, {40.0f, 1}, {79.0f, 1}, {80.0f, 2}, {1e6f, 2}};
    for (const Case& c : cases) EXPECT_EQ(detailLevelAt(from, c.metres), c.level) << c.metres;
    EXPECT_EQ(detailLevelAt({}, 500.0f), 0);
}
