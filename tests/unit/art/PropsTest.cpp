/*
 * Builds the rider, weapons, trees, rocks and grass and checks them by their bounding boxes,
 * triangle counts and part pivots. The limits are in metres in the model's own axes: Y up and, for
 * the rider and weapons, Z forward. Variants and seeds are compared mesh against mesh, which
 * relies on the builders giving the same result for the same arguments.
 */
#include "ArtTestSupport.h"
#include "content/art/Rider.h"
#include "content/art/Scenery.h"

namespace sr::art {
namespace {

using testing::partBounds;

// The rider's origin is the seat, not the ground, so the feet have negative heights.
TEST(Props, TheRiderSitsWithArmsLegsAndAHat) {
    const render::Model m = buildRider();
    testing::expectSoundModel(m);
    for (const char* part : {"body", "head", "arm_l", "arm_r", "leg_l", "leg_r"}) { EXPECT_GE(findPart(m, part), 0) << part; }
    const Bounds all = modelBounds(m);
    EXPECT_GT(all.max.y, 0.85f) << "hat above the seat";
    EXPECT_LT(all.min.y, -0.6f) << "feet down in the stirrups";
    // The left leg belongs on -X; it may cross the middle by less than 0.2 m.
    EXPECT_LT(partBounds(m, findPart(m, "leg_l")).max.x, 0.2f);
    EXPECT_GT(partBounds(m, findPart(m, "arm_r")).max.z, 0.3f) << "hands forward";
}

TEST(Props, WeaponsPointAlongZAtTheirRealSize) {
    const render::Model rifle = buildRifle(), bow = buildBow(), arrow = buildArrow(), bullet = buildBullet();
    // The list holds pointers so that the models are not copied into it.
    for (const auto* m : {&rifle, &bow, &arrow, &bullet}) testing::expectSoundModel(*m);
    const Bounds r = modelBounds(rifle);
    EXPECT_NEAR(r.size().z, 1.2f, 0.15f);
    EXPECT_NEAR(r.max.z, rifleMuzzle().z, 0.01f) << "the muzzle is the front of the barrel";
    EXPECT_NEAR(modelBounds(bow).size().y, 1.35f, 0.15f);
    EXPECT_GE(findPart(bow, "string"), 0);
    EXPECT_LT(testing::partOrigin(bow, "string").z, 0.0f) << "the string is on the archer's side";
    const Bounds a = modelBounds(arrow);
    // The arrow is centred on its origin, so the tip lies half a length ahead; a change of origin
    // fails here even if the length stays right.
    EXPECT_NEAR(a.max.z, kArrowLength * 0.5f, 1e-3f) << "tip";
    EXPECT_NEAR(a.size().z, kArrowLength, 0.02f);
    EXPECT_NEAR(modelBounds(bullet).size().z, kBulletLength, 1e-3f);
    EXPECT_LT(modelBounds(bullet).size().x, 0.01f);
}

TEST(Props, AcaciasHaveFlatUmbrellaCrowns) {
    for (int v = 0; v < kAcaciaVariants; ++v) {
        const render::Model m = buildAcacia(v);
        testing::expectSoundModel(m);
        const Bounds b = modelBounds(m);
        EXPECT_GT(b.max.y, 4.0f);
        EXPECT_LT(b.max.y, 7.5f);
        // The wider horizontal side counts: a tree 6 m tall needs a crown more than 4.5 m across.
        EXPECT_GT(std::max(b.size().x, b.size().z), 0.75f * b.max.y) << "wider than a column";
        EXPECT_LE(triangleCount(m), 700);
    }
    EXPECT_TRUE(testing::sameMeshes(buildAcacia(-3), buildAcacia(0))) << "variants clamp";
    // Leaving out the detail argument must mean Full.
    EXPECT_TRUE(testing::sameMeshes(buildAcacia(1, 5), buildAcacia(1, 5, ArtDetail::Full)));
    // Too high a variant gives the last one, as a negative one gives the first.
    EXPECT_TRUE(testing::sameMeshes(buildAcacia(9), buildAcacia(kAcaciaVariants - 1)));
}

TEST(Props, ADistantAcaciaIsTheSameTreeInFewerFaces) {
    for (int v = 0; v < kAcaciaVariants; ++v) {
        for (std::uint64_t seed : {1u, 9u}) {
            const render::Model full = buildAcacia(v, seed), distant = buildAcacia(v, seed, ArtDetail::Distant);
            testing::expectSoundModel(distant);
            // Multiplying before dividing keeps the integer limit close to 60%: 700 full triangles
            // allow at most 419 distant ones.
            EXPECT_LT(triangleCount(distant), triangleCount(full) * 6 / 10) << v;
            // Same limbs and crown: the outline within half a metre on a crown of 6–9 m.
            const Bounds a = modelBounds(full), b = modelBounds(distant);
            // This is the distance between box corners, so drift on the three axes adds up: 0.3 m
            // on each gives 0.52 m and fails.
            EXPECT_LT(glm::distance(a.max, b.max), 0.5f) << v << " seed " << seed;
            EXPECT_LT(glm::distance(a.min, b.min), 0.5f) << v << " seed " << seed;
        }
    }
    // Guards against a distant tree that ignores its seed, which the comparisons with the full
    // tree at loose tolerance might let through.
    EXPECT_FALSE(testing::sameMeshes(buildAcacia(0, 1, ArtDetail::Distant), buildAcacia(0, 2, ArtDetail::Distant)))
        << "the seed still shapes the distant tree";
}

TEST(Props, RocksSitInTheGroundAndGrowWithTheVariant) {
    float lastSize = 0.0f;
    for (int v = 0; v < kRockVariants; ++v) {
        const render::Model m = buildRock(v);
        testing::expectSoundModel(m);
        const Bounds b = modelBounds(m);
        // The base must reach below ground level so that no gap shows under the rock.
        EXPECT_LT(b.min.y, 0.0f);
        EXPECT_GT(b.max.y, 0.2f);
        // Strictly wider than the variant before; starting from zero lets the first one pass.
        EXPECT_GT(b.size().x, lastSize);
        lastSize = b.size().x;
    }
}

TEST(Props, GrassClumpIsTinyAndSeenFromBothSides) {
    const render::MeshData grass = buildGrassClump();
    testing::expectSoundMesh(grass, "grass");
    const std::size_t tris = grass.indices.size() / 3;
    EXPECT_GE(tris, 8u);
    EXPECT_LE(tris, 24u);
    EXPECT_LT(meshBounds(grass).max.y, 0.6f);
    // Blades come in back-to-back pairs.
    int up = 0, down = 0;
    // The first corner's normal stands for the whole triangle; a z of exactly zero counts as down.
    for (std::size_t t = 0; t < grass.indices.size(); t += 3) (grass.normals[grass.indices[t]].z > 0.0f ? up : down)++;
    EXPECT_GT(up, 0);
    EXPECT_GT(down, 0);
}

TEST(Props, FlattenKeepsEveryTriangleWhereTheModelDrawsIt) {
    const render::Model m = buildAcacia(1);
    const render::MeshData flat = flattenModel(m);
    EXPECT_EQ(flat.indices.size() / 3, static_cast<std::size_t>(triangleCount(m)));
    const Bounds a = modelBounds(m), b = meshBounds(flat);
    // Compared exactly, so flattening must put the outermost vertices on the same floats as
    // modelBounds finds.
    EXPECT_EQ(a.min, b.min);
    EXPECT_EQ(a.max, b.max);
}

}  // namespace
}  // namespace sr::art
