/*
 * Builds small models and checks the geometry that comes out, from primitives, pivots and ring
 * smoothing to scattered decals, then culling in the software rasterizer and the range of the
 * noise functions. A model test names a part, adds shapes to it in model space and calls finish,
 * which yields the meshes to measure. The checks lean on the shared mesh sanity helpers and on
 * hand-computed sizes and counts. Tests share no state, and randomness comes from explicit seeds,
 * so results repeat exactly.
 */
#include <cmath>

#include "ArtTestSupport.h"
#include "content/art/Noise.h"

namespace sr::art {
namespace {

/// Every face of a convex closed shape looks away from its centre.
void expectOutward(const render::MeshData& mesh, glm::vec3 centre, const char* what) {
    // A fatal failure leaves only this helper, so the caller goes on to its next shape.
    ASSERT_FALSE(mesh.empty()) << what;
    for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
        // The middle of the triangle minus an inside point gives the outward direction. That holds
        // only for convex shapes with the centre strictly inside.
        const glm::vec3 mid = (mesh.positions[mesh.indices[t]] + mesh.positions[mesh.indices[t + 1]] +
                               mesh.positions[mesh.indices[t + 2]]) / 3.0f;
        // One corner's normal can speak for the whole face because the mesh check run before this
        // requires flat normals that match the winding.
        EXPECT_GT(glm::dot(mesh.normals[mesh.indices[t]], mid - centre), 0.0f) << what << " face " << t / 3;
    }
}

TEST(ModelBuilder, PrimitivesAreClosedAndFaceOutwardWhateverTheirOrientation) {
    ModelBuilder b("Shapes", 1);
    const Paint grey = solid(glm::vec3(0.5f));
    b.addPart("box", -1, {0, 0, 0});
    // The columns are a quarter turn about y, with z equal to x cross y, so it is a true rotation.
    // A mirroring matrix would reverse the winding.
    b.box({1, 2, 3}, {0.5f, 0.2f, 0.3f}, grey, glm::mat3(glm::vec3(0, 0, 1), glm::vec3(0, 1, 0), glm::vec3(-1, 0, 0)));
    b.addPart("tube", 0, {0, 0, 0});
    LoftStyle style;
    style.sides = 7;
    // Along every axis and both directions, including the degenerate side hint.
    b.tube({0, 0, 0}, {0, 0, 2}, 0.3f, 0.3f, style, grey);
    b.addPart("down", 0, {0, 0, 0});
    b.tube({5, 3, 0}, {5, 0, 0}, 0.2f, 0.2f, style, grey);
    b.addPart("sideways", 0, {0, 0, 0});
    b.tube({-1, 0, 0}, {-3, 0, 0}, 0.2f, 0.2f, style, grey);
    b.addPart("blob", 0, {0, 0, 0});
    b.blob({0, 5, 0}, {0, 1, 0}, {0.5f, 0.3f, 0.8f}, 8, 5, grey);
    const render::Model m = b.finish();
    testing::expectSoundModel(m);
    expectOutward(m.parts[0].mesh, {1, 2, 3}, "box");
    // Six sides of two triangles with three indices each make 36.
    EXPECT_EQ(m.parts[0].mesh.indices.size(), 36u);
    expectOutward(m.parts[1].mesh, {0, 0, 1}, "tube");
    // The centre is the midpoint of the tube's ends, here y = (3 + 0) / 2 = 1.5.
    expectOutward(m.parts[2].mesh, {5, 1.5f, 0}, "down");
    expectOutward(m.parts[3].mesh, {-2, 0, 0}, "sideways");
    expectOutward(m.parts[4].mesh, {0, 5, 0}, "blob");
}

TEST(ModelBuilder, FinishPutsVerticesAboutTheirPivotAndPivotsAboutTheParent) {
    ModelBuilder b("Rig", 1);
    b.addPart("body", -1, {0, 1, 0});
    b.box({0, 1, 0}, glm::vec3(0.1f), solid(glm::vec3(1)));
    b.addPart("leg", 0, {0.2f, 1.0f, 0.5f});
    b.box({0.2f, 0.5f, 0.5f}, glm::vec3(0.05f, 0.5f, 0.05f), solid(glm::vec3(1)));
    const render::Model m = b.finish();
    // Pivots go in as model space points and come out relative to the parent: (0.2, 1, 0.5) minus
    // (0, 1, 0) is (0.2, 0, 0.5).
    EXPECT_EQ(m.parts[1].pivot, glm::vec3(0.2f, 0.0f, 0.5f));
    const Bounds leg = meshBounds(m.parts[1].mesh);
    // The box spans y 0 to 1 in the model. Taking away the pivot's height of 1 leaves -1 to 0.
    EXPECT_NEAR(leg.max.y, 0.0f, 1e-6f) << "the leg hangs from its pivot";
    EXPECT_NEAR(leg.min.y, -1.0f, 1e-6f);
    EXPECT_NEAR(modelBounds(m).min.y, 0.0f, 1e-6f) << "and reaches the ground in the bind pose";
}

TEST(ModelBuilder, AlignedRingsFallOnWholeStepsAndKeepTheKeys) {
    const std::vector<Ring> keys = {{{0, 0, -0.93f}, 0.1f, 0.1f}, {{0, 0.1f, 0.02f}, 0.3f, 0.3f}, {{0, 0, 0.71f}, 0.1f, 0.1f}};
    const std::vector<Ring> rings = smoothRings(keys, 0.1f, {0, 0, 1});
    ASSERT_GE(rings.size(), 16u);
    EXPECT_EQ(rings.front().centre, keys.front().centre);
    EXPECT_EQ(rings.back().centre, keys.back().centre);
    int onStep = 0;
    for (const Ring& r : rings) {
        // A ring at z = -0.9 gives -9, a whole step. The middle key at 0.02 gives 0.2, so it
        // passes only as a key.
        const float steps = r.centre.z / 0.1f;
        if (std::fabs(steps - std::round(steps)) < 1e-3f) ++onStep;
        bool isKey = false;
        for (const Ring& k : keys) isKey = isKey || glm::length(k.centre - r.centre) < 1e-5f;
        EXPECT_TRUE(isKey || std::fabs(steps - std::round(steps)) < 1e-3f) << r.centre.z;
    }
    // Whole steps from -0.9 to 0.7 number 17, so up to four may be absent.
    EXPECT_GE(onStep, 13);
    for (std::size_t i = 1; i < rings.size(); ++i) { EXPECT_GT(rings[i].centre.z, rings[i - 1].centre.z) << "in order"; }
    // Too few keys or no step: the keys as given.
    EXPECT_EQ(smoothRings(std::span(keys).first(1), 0.1f).size(), 1u);
    EXPECT_EQ(smoothRings(keys, 0.0f).size(), keys.size());
}

TEST(ModelBuilder, DecalsLieOnTheSurfaceAndRepeatWithTheSeed) {
    auto spotted = [](std::uint64_t seed) {
        ModelBuilder b("Spots", seed);
        b.addPart("body", -1, {0, 0, 0});
        b.blob({0, 0, 0}, {0, 0, 1}, {0.5f, 0.5f, 1.0f}, 10, 8, solid(glm::vec3(0.8f)));
        // The two scatters keep to opposite halves of the body, so the plain and the conforming
        // decals do not mix.
        b.scatterDecals({.count = 30, .radius = 0.05f, .spacing = 0.12f, .color = glm::vec3(0.1f)},
                        [](const glm::vec3& p, const glm::vec3&) { return p.z > 0.0f; });
        b.scatterDecals({.count = 10, .radius = 0.08f, .spacing = 0.2f, .color = glm::vec3(0.2f), .sides = 6,
                         .irregularity = 0.3f, .conform = true},
                        [](const glm::vec3& p, const glm::vec3&) { return p.z < 0.0f; });
        return b.finish();
    };
    const render::Model a = spotted(3);
    testing::expectSoundModel(a);
    int dark = 0;
    for (std::size_t i = 0; i < a.parts[0].mesh.positions.size(); ++i) {
        // The body is 0.8 grey and the decals 0.1 and 0.2, so 0.3 separates them.
        if (a.parts[0].mesh.colors[i].r > 0.3f) continue;
        ++dark;
        // On the skin of the ellipsoid, within a few millimetres.
        const glm::vec3 p = a.parts[0].mesh.positions[i] / glm::vec3(0.5f, 0.5f, 1.0f);
        // Dividing by the radii turns the ellipsoid into a unit sphere, so a length of 1 means on
        // the surface.
        EXPECT_NEAR(glm::length(p), 1.0f, 0.06f);
    }
    EXPECT_GT(dark, 30 * 3 + 10 * 3);
    // The comparison is exact, without tolerance, so the same seed must repeat every vertex bit
    // for bit.
    EXPECT_TRUE(testing::sameMeshes(a, spotted(3)));
    EXPECT_FALSE(testing::sameMeshes(a, spotted(4)));
}

TEST(Rasterizer, CullsTheBackFacesOfAClosedShape) {
    ModelBuilder b("Box", 1);
    b.addPart("body", -1, {0, 0, 0});
    b.box({0, 0, 0}, glm::vec3(0.5f), solid(glm::vec3(1, 0, 0)));
    const render::Model m = b.finish();
    Rasterizer r(64, 64);
    r.clear({0, 0, 0, 0});
    // The eye is off all three axes, so it sees the +x, +y and -z sides. Their six triangles are
    // drawn and the other six culled.
    r.setView({.eye = {3, 2, -4}, .target = {0, 0, 0}});
    r.drawModel(m, glm::mat4(1.0f));
    EXPECT_EQ(r.facesDrawn(), 6) << "three sides face the camera";
    EXPECT_EQ(r.facesCulled(), 6);
    const Image image = r.resolve();
    EXPECT_GT(image.pixel(32, 32)[3], 250) << "the box covers the centre";
    EXPECT_GT(image.pixel(32, 32)[0], image.pixel(32, 32)[2]) << "red";
    EXPECT_EQ(image.pixel(0, 0)[3], 0) << "the background stays clear";
}

TEST(Noise, StaysInRangeAndRepeats) {
    for (int i = 0; i < 200; ++i) {
        // The points cross zero on both axes, x from -30 to about 43 and y from 12 down to about
        // -169, so negative coordinates are covered too.
        const glm::vec2 p{static_cast<float>(i) * 0.37f - 30.0f, static_cast<float>(i) * -0.91f + 12.0f};
        const float v = valueNoise(p, 5);
        EXPECT_GE(v, 0.0f);
        EXPECT_LT(v, 1.0f);
        EXPECT_EQ(v, valueNoise(p, 5));
        const float f = fractalNoise(p, 4, 5);
        EXPECT_GE(f, 0.0f);
        EXPECT_LT(f, 1.0f);
        const CellDistances d = cellNoise(glm::vec3(p, 1.5f), 9);
        EXPECT_LE(d.nearest, d.second);
    }
}

}  // namespace
}  // namespace sr::art
