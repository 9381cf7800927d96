// The physics world on real Bullet: ray casts against the terrain and shapes,
// layers, triggers, scaled colliders, bodies under gravity and forces, freezes,
// kinematic bodies, and a fast arrow-like body against a thin collider.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>

#include "platform/physics/PhysicsWorld.h"

using namespace sr;
using namespace sr::physics;

namespace {

// One step is 0.02 s, so 50 steps make a second. The distances expected below are worked out from
// this.
constexpr float kDt = PhysicsWorld::kFixedStep;
const glm::vec3 kDown{0.0f, -1.0f, 0.0f};

// Rolling ground, tilted so a wrong axis or a flipped grid shows at once.
std::shared_ptr<HeightField> rollingTerrain(const glm::vec3& origin) {
    // 65 columns and 49 rows at 2 m cover 128 m in X and 96 m in Z from the origin. The unequal
    // counts make swapped axes show.
    auto hf = std::make_shared<HeightField>(HeightField::flat(65, 49, 2.0f, origin));
    // Columns run along X and rows along Z, each with its own slope. Column 10, row 0 gives 1.5 +
    // 1.5 · sin(4) ≈ 0.36, while column 0, row 10 gives 0.5, so a transposed grid cannot match.
    for (int r = 0; r < hf->rows; ++r)
        for (int c = 0; c < hf->columns; ++c)
            hf->height(c, r) = 0.15f * c + 0.05f * r + 1.5f * std::sin(c * 0.4f) * std::cos(r * 0.3f);
    return hf;
}

ColliderDesc terrainDesc(std::shared_ptr<const HeightField> hf) {
    ColliderDesc d;
    d.shape = ShapeKind::Terrain;
    // The descriptor shares ownership of the height field. Its place in the world comes from the
    // field's own origin, so no position is set here.
    d.terrain = std::move(hf);
    return d;
}

// Takes half extents: (0.5, 1, 0.5) is a box 1 m wide, 2 m high and 1 m deep, with its centre at
// the position.
ColliderDesc boxAt(const glm::vec3& position, const glm::vec3& halfExtents, int layer = kDefaultLayer) {
    ColliderDesc d;
    d.shape = ShapeKind::Box;
    d.halfExtents = halfExtents;
    d.position = position;
    d.layer = layer;
    return d;
}

ColliderDesc sphereAt(const glm::vec3& position, float radius) {
    ColliderDesc d;
    d.shape = ShapeKind::Sphere;
    d.radius = radius;
    d.position = position;
    return d;
}

ColliderHandle add(PhysicsWorld& w, const ColliderDesc& d) {
    ColliderHandle h;
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return nothing and so cannot be
    // used in a function with a result.
    EXPECT_EQ(w.addCollider(d, &h), Status::Ok);
    return h;
}

BodyHandle addBody(PhysicsWorld& w, ColliderHandle c, BodyDesc d = {}) {
    BodyHandle b;
    EXPECT_EQ(w.addBody(c, d, &b), Status::Ok);
    return b;
}

glm::vec3 bodyPosition(const PhysicsWorld& w, BodyHandle b) {
    glm::vec3 p;
    // The null skips the rotation, which these tests don't need.
    w.pose(b, &p, nullptr);
    return p;
}

}  // namespace

// [SECTION] ray casts -----------------------------------------------------------------

TEST(PhysicsRaycast, TerrainHitsMatchTheHeightFieldEverywhere) {
    PhysicsWorld world;
    auto hf = rollingTerrain({-40.0f, 3.0f, -20.0f});
    ColliderHandle terrain = add(world, terrainDesc(hf));
    // A fixed seed keeps the 200 points the same in each run with a given standard library.
    std::mt19937 rng(7);
    // One metre inside the grid, which ends at -40 + 128 = 88 in X and -20 + 96 = 76 in Z, so each
    // ray has ground below it.
    std::uniform_real_distribution<float> ux(-39.0f, 87.0f), uz(-19.0f, 75.0f);
    for (int i = 0; i < 200; ++i) {
        float x = ux(rng), z = uz(rng);
        RayHit hit = world.raycast({x, 100.0f, z}, kDown);
        ASSERT_TRUE(hit.hit()) << x << "," << z;
        EXPECT_EQ(hit.collider, terrain);
        EXPECT_NEAR(hit.point.y, hf->heightAt(x, z), 2e-3f) << x << "," << z;
        EXPECT_NEAR(hit.distance, 100.0f - hit.point.y, 2e-3f);
        glm::vec3 n = hf->normalAt(x, z);
        // A dot product of 0.999 between unit normals allows about 2.6 degrees between them.
        EXPECT_GT(glm::dot(hit.normal, n), 0.999f) << x << "," << z;
    }
    // Off the grid there is nothing to hit.
    EXPECT_FALSE(world.raycast({-45.0f, 100.0f, 0.0f}, kDown).hit());
}

TEST(PhysicsRaycast, NearestOfTerrainAndShapeWinsAndCarriesItsOwner) {
    PhysicsWorld world;
    auto hf = std::make_shared<HeightField>(HeightField::flat(33, 33, 1.0f, {-16.0f, 0.0f, -16.0f}));
    // Only the addresses of these two serve as owner tags; their values are never read.
    int terrainTag = 0, boxTag = 0;
    ColliderDesc td = terrainDesc(hf);
    td.owner = &terrainTag;
    add(world, td);
    ColliderDesc bd = boxAt({2.0f, 1.0f, 0.0f}, glm::vec3(0.5f, 1.0f, 0.5f));
    bd.owner = &boxTag;
    ColliderHandle box = add(world, bd);

    // The direction has length 3 but the distance still comes out in metres: from 10 down to the
    // box top at 2 is 8, not 8/3.
    RayHit onBox = world.raycast({2.0f, 10.0f, 0.0f}, kDown * 3.0f, 50.0f);   // any direction length
    ASSERT_TRUE(onBox.hit());
    EXPECT_EQ(onBox.collider, box);
    EXPECT_EQ(onBox.owner, &boxTag);
    // A collider without a body reports no body in the hit.
    EXPECT_FALSE(onBox.body.valid());
    EXPECT_NEAR(onBox.point.y, 2.0f, 1e-3f);
    EXPECT_NEAR(onBox.distance, 8.0f, 1e-3f);
    EXPECT_GT(onBox.normal.y, 0.999f);

    // The box ends at x = 2.5, so this ray passes beside it and reports the terrain's owner.
    RayHit beside = world.raycast({4.0f, 10.0f, 0.0f}, kDown);
    EXPECT_EQ(beside.owner, &terrainTag);
    EXPECT_NEAR(beside.point.y, 0.0f, 1e-3f);

    // A sideways ray meets the box's face, normal facing back at the ray.
    RayHit side = world.raycast({-5.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f});
    EXPECT_EQ(side.collider, box);
    // The near face is at 2 - 0.5 = 1.5.
    EXPECT_NEAR(side.point.x, 1.5f, 1e-3f);
    EXPECT_LT(side.normal.x, -0.999f);
}

TEST(PhysicsRaycast, MissesAreEmptyRecords) {
    PhysicsWorld world;
    // The box top is at 1, so a ray from height 5 needs 4 m to reach it. The limit of 3 below
    // therefore falls short.
    add(world, boxAt({0.0f, 0.0f, 0.0f}, glm::vec3(1.0f)));
    struct Case {
        glm::vec3 origin, direction;
        float maxDistance;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // Zero directions, zero lengths and NaN values count as misses like any other; callers get an
    // empty record instead of an error.
    for (const Case& c : {Case{{0, 5, 0}, {0, 1, 0}, inf},        // into the sky
                          Case{{0, 5, 0}, {0, -1, 0}, 3.0f},      // too short
                          Case{{0, 5, 0}, {0, 0, 0}, inf},        // no direction
                          Case{{0, 5, 0}, {0, -1, 0}, 0.0f},      // no length
                          Case{{0, 5, 0}, {0, -1, 0}, std::nanf("")},
                          Case{{std::nanf(""), 5, 0}, {0, -1, 0}, inf}}) {
        RayHit h = world.raycast(c.origin, c.direction, c.maxDistance);
        EXPECT_FALSE(h.hit());
        EXPECT_FALSE(h.body.valid());
        EXPECT_EQ(h.owner, nullptr);
        EXPECT_EQ(h.distance, std::numeric_limits<float>::max());
    }
    // An unlimited ray from far away still finds the box.
    RayHit far = world.raycast({0.0f, 5000.0f, 0.0f}, kDown, inf);
    ASSERT_TRUE(far.hit());
    // From 5000 down to the top at 1. The wider tolerance allows for float rounding at this range.
    EXPECT_NEAR(far.distance, 4999.0f, 1e-2f);
}

TEST(PhysicsRaycast, IgnoreRaycastLayerAndMasks) {
    PhysicsWorld world;
    // Three boxes stacked under one ray: the ground's top at 0, the hidden one from 1.5 to 2.5 and
    // the animal from 3.5 to 4.5. Which one is reported shows which layers the mask let through.
    ColliderHandle ground = add(world, boxAt({0, -1, 0}, {10, 1, 10}));
    ColliderHandle hidden = add(world, boxAt({0, 2, 0}, glm::vec3(0.5f), kIgnoreRaycastLayer));
    ColliderHandle animal = add(world, boxAt({0, 4, 0}, glm::vec3(0.5f), 9));
    const glm::vec3 top{0, 10, 0};

    EXPECT_EQ(world.raycast(top, kDown).collider, animal);
    // Without layer 9 the ray goes on to the ground and passes the hidden box, as the default mask
    // leaves that layer out. With all layers minus 9, two lines down, the hidden box is found.
    EXPECT_EQ(world.raycast(top, kDown, 100, kDefaultRaycastLayers & ~layerBit(9)).collider, ground);
    EXPECT_EQ(world.raycast(top, kDown, 100, layerBit(kIgnoreRaycastLayer)).collider, hidden);
    EXPECT_EQ(world.raycast(top, kDown, 100, kAllLayers & ~layerBit(9)).collider, hidden);
    EXPECT_FALSE(world.raycast(top, kDown, 100, 0u).hit());

    // Moving a collider to another layer takes effect at once.
    ASSERT_EQ(world.setColliderLayer(animal, kIgnoreRaycastLayer), Status::Ok);
    // Both upper boxes are now on the ignored layer, so the default ray reaches the ground.
    EXPECT_EQ(world.raycast(top, kDown).collider, ground);
    EXPECT_EQ(world.layerOf(animal), kIgnoreRaycastLayer);
}

TEST(PhysicsRaycast, TriggersPerQueryAndGlobalSetting) {
    PhysicsWorld world;
    ColliderHandle ground = add(world, boxAt({0, -1, 0}, {10, 1, 10}));
    // The trigger covers heights 2 to 4, above the ground, so it is what the ray meets first
    // whenever triggers count.
    ColliderDesc td = sphereAt({0, 3, 0}, 1.0f);
    td.isTrigger = true;
    ColliderHandle trigger = add(world, td);
    const glm::vec3 top{0, 10, 0};
    const float far = 100.0f;

    EXPECT_EQ(world.raycast(top, kDown, far, kAllLayers, TriggerQuery::UseGlobal).collider, trigger);
    EXPECT_EQ(world.raycast(top, kDown, far, kAllLayers, TriggerQuery::Ignore).collider, ground);
    EXPECT_EQ(world.raycast(top, kDown, far, kAllLayers, TriggerQuery::Collide).collider, trigger);
    // Changes the answer for UseGlobal only; a query that says Collide still finds the trigger.
    world.setQueriesHitTriggers(false);
    EXPECT_EQ(world.raycast(top, kDown, far, kAllLayers, TriggerQuery::UseGlobal).collider, ground);
    EXPECT_EQ(world.raycast(top, kDown, far, kAllLayers, TriggerQuery::Collide).collider, trigger);
    // Once it is an ordinary collider, even a query that ignores triggers hits it.
    ASSERT_EQ(world.setColliderTrigger(trigger, false), Status::Ok);
    EXPECT_EQ(world.raycast(top, kDown, far, kAllLayers, TriggerQuery::Ignore).collider, trigger);
}

TEST(PhysicsRaycast, ScaledCollidersAreHitAtTheirScaledSurface) {
    PhysicsWorld world;
    struct Case {
        ColliderDesc desc;
        glm::vec3 scale;
        glm::vec3 origin, direction;
        float expectedDistance;
    };
    ColliderDesc box = boxAt({0, 0, 0}, glm::vec3(0.5f));
    ColliderDesc sphere = sphereAt({0, 0, 0}, 0.5f);
    ColliderDesc capsule;
    capsule.shape = ShapeKind::Capsule;
    capsule.radius = 0.5f;
    capsule.height = 2.0f;
    // Each distance is 10 minus the scaled half size along the ray. A capsule's height counts its
    // round ends: 2 · 3 = 6 from tip to tip, so the tip is at 3 and the distance is 7. Its radius
    // takes the larger of the two cross scales.
    const Case cases[] = {
        {box, {2, 1, 4}, {0, 0, -10}, {0, 0, 1}, 8.0f},    // z half 0.5 · 4
        {box, {2, 1, 4}, {-10, 0, 0}, {1, 0, 0}, 9.0f},    // x half 0.5 · 2
        {sphere, {1, 3, 1}, {-10, 0, 0}, {1, 0, 0}, 8.5f}, // stays round: the largest scale
        {capsule, {2, 3, 1}, {0, 10, 0}, {0, -1, 0}, 7.0f}, // height 2 · 3 → top at 3
        {capsule, {2, 3, 1}, {-10, 0, 0}, {1, 0, 0}, 9.0f}, // radius 0.5 · max(2, 1)
    };
    for (const Case& c : cases) {
        ColliderDesc d = c.desc;
        d.scale = c.scale;
        ColliderHandle h = add(world, d);
        RayHit hit = world.raycast(c.origin, c.direction, 100.0f);
        EXPECT_EQ(hit.collider, h);
        EXPECT_NEAR(hit.distance, c.expectedDistance, 2e-3f);
        // All the cases sit at the origin, so each collider must go before the next or the rays
        // would meet the wrong one.
        world.removeCollider(h);
    }
    // Rescaling a live collider.
    ColliderHandle h = add(world, box);
    ASSERT_EQ(world.setColliderScale(h, {1, 1, 10}), Status::Ok);
    // Half depth 0.5 · 10 = 5, so the face is 5 m from the ray's start.
    EXPECT_NEAR(world.raycast({0, 0, -10}, {0, 0, 1}).distance, 5.0f, 2e-3f);
}

TEST(PhysicsRaycast, MeshColliderPlainAndScaled) {
    PhysicsWorld world;
    auto quad = std::make_shared<TriangleMesh>();
    quad->vertices = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}};
    // Two triangles sharing the diagonal from corner 0 to corner 2. Their winding makes the
    // right-hand normal point down, yet the rays from above hit: a mesh is met from its back side
    // too.
    quad->indices = {0, 1, 2, 0, 2, 3};
    ColliderDesc d;
    d.shape = ShapeKind::Mesh;
    d.mesh = quad;
    d.position = {0, 2, 0};
    ColliderHandle mesh = add(world, d);
    // x = z = 0.5 lies exactly on the shared diagonal, so this also checks that no ray slips
    // through the seam.
    EXPECT_NEAR(world.raycast({0.5f, 10, 0.5f}, kDown).distance, 8.0f, 1e-3f);
    EXPECT_FALSE(world.raycast({1.5f, 10, 0}, kDown).hit());
    // The half width grows from 1 to 2, so x = 1.5, a miss a moment ago, is now on the mesh.
    ASSERT_EQ(world.setColliderScale(mesh, {2, 1, 2}), Status::Ok);
    EXPECT_EQ(world.raycast({1.5f, 10, 0}, kDown).collider, mesh);
    // A mesh may not be dynamic.
    BodyHandle b;
    EXPECT_EQ(world.addBody(mesh, BodyDesc{}, &b), Status::WrongKind);
    // The refused call leaves the handle invalid.
    EXPECT_FALSE(b.valid());
}

TEST(PhysicsRaycast, AllHitsNearestFirstOncePerCollider) {
    PhysicsWorld world;
    auto hf = std::make_shared<HeightField>(HeightField::flat(21, 21, 1.0f, {-10, 0, -10}));
    ColliderHandle terrain = add(world, terrainDesc(hf));
    ColliderHandle low = add(world, boxAt({0, 1, 0}, glm::vec3(0.25f)));
    ColliderHandle high = add(world, boxAt({0, 3, 0}, glm::vec3(0.25f)));
    RayHit hits[8];
    // A slanted ray crosses several terrain triangles: the terrain still counts once.
    int n = world.raycastAll({-0.2f, 10, -0.1f}, {0.02f, -1, 0.01f}, 100, kAllLayers, TriggerQuery::UseGlobal, hits, 8);
    ASSERT_EQ(n, 3);
    EXPECT_EQ(hits[0].collider, high);
    EXPECT_EQ(hits[1].collider, low);
    EXPECT_EQ(hits[2].collider, terrain);
    EXPECT_LT(hits[0].distance, hits[1].distance);
    EXPECT_LT(hits[1].distance, hits[2].distance);
    // A short buffer keeps the nearest.
    n = world.raycastAll({0, 10, 0}, kDown, 100, kAllLayers, TriggerQuery::UseGlobal, hits, 1);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(hits[0].collider, high);
}

// [SECTION] bodies ---------------------------------------------------------------------

TEST(PhysicsBodies, DynamicBodyFallsAndRestsOnTheTerrain) {
    PhysicsWorld world;
    auto hf = rollingTerrain({-40.0f, 0.0f, -20.0f});
    add(world, terrainDesc(hf));
    ColliderHandle ball = add(world, sphereAt({10.0f, 30.0f, 10.0f}, 0.5f));
    BodyHandle body = addBody(world, ball);
    // The link can be followed both ways, from collider to body and back.
    EXPECT_EQ(world.bodyOf(ball), body);
    EXPECT_EQ(world.colliderOf(body), ball);
    // Eight seconds, enough to fall from 30 m and then roll along the slopes.
    for (int i = 0; i < 400; ++i) ASSERT_EQ(world.step(kDt), Status::Ok);
    // The ball's final X and Z are not known beforehand, so the height is compared with the ground
    // below wherever it ended up.
    glm::vec3 p = bodyPosition(world, body);
    // It rolled downhill, but it is on the ground, not under it.
    EXPECT_GT(p.y, hf->heightAt(p.x, p.z) + 0.3f);
    // The centre is one radius, 0.5, from the surface along its normal, so on a slope a little
    // more than that straight up. The band of 0.3 to 0.7 leaves room for this.
    EXPECT_LT(p.y, hf->heightAt(p.x, p.z) + 0.7f);
    // A ray now finds the body and reports it.
    RayHit hit = world.raycast(p + glm::vec3(0, 5, 0), kDown);
    EXPECT_EQ(hit.collider, ball);
    EXPECT_EQ(hit.body, body);
}

TEST(PhysicsBodies, ForceModesChangeVelocityAsDocumented) {
    struct Case {
        ForceMode mode;
        float expectedVx;   // after one step, mass 2 kg, vector (10, 0, 0)
    };
    // With 2 kg and a step of 0.02 s the four modes give 0.1, 0.2, 5 and 10 m/s. Force and Impulse
    // divide by the mass; Force and Acceleration multiply by the step.
    for (const Case& c : {Case{ForceMode::Force, 10.0f / 2.0f * kDt}, Case{ForceMode::Acceleration, 10.0f * kDt},
                          Case{ForceMode::Impulse, 10.0f / 2.0f}, Case{ForceMode::VelocityChange, 10.0f}}) {
        PhysicsWorld world;
        BodyDesc bd;
        bd.mass = 2.0f;
        // With gravity off the push is the only thing that changes the velocity, so the values can
        // be compared closely.
        bd.useGravity = false;
        bd.angularDamping = 0.0f;
        BodyHandle b = addBody(world, add(world, sphereAt({0, 0, 0}, 0.5f)), bd);
        ASSERT_EQ(world.addForce(b, {10, 0, 0}, c.mode), Status::Ok);
        world.step(kDt);
        EXPECT_NEAR(world.velocity(b).x, c.expectedVx, 1e-4f) << int(c.mode);
        // A continuous force lasts one step only.
        world.step(kDt);
        // Had the force stayed on, Force would now show 0.2 instead of 0.1. The equal value also
        // shows that no linear damping acts by default.
        EXPECT_NEAR(world.velocity(b).x, c.expectedVx, 1e-4f) << int(c.mode);
        EXPECT_NEAR(world.velocity(b).y, 0.0f, 1e-6f);
    }
}

TEST(PhysicsBodies, GravityFreezesAndKinematicToggle) {
    PhysicsWorld world;
    BodyDesc noGravity;
    noGravity.useGravity = false;
    BodyHandle floating = addBody(world, add(world, sphereAt({0, 10, 0}, 0.5f)), noGravity);
    BodyDesc frozen;
    // Only Y is locked: the push below has equal X and Y parts, and just the X part may move the
    // body.
    frozen.freeze = FreezePositionY;
    BodyHandle pinned = addBody(world, add(world, sphereAt({5, 10, 10}, 0.5f)), frozen);
    BodyDesc kinematic;
    kinematic.type = BodyType::Kinematic;
    BodyHandle held = addBody(world, add(world, sphereAt({10, 10, 0}, 0.5f)), kinematic);
    // A kinematic body goes where it is put, so a force is refused with a status rather than
    // dropped silently.
    EXPECT_EQ(world.addForce(held, {0, 100, 0}), Status::WrongKind);

    ASSERT_EQ(world.addForce(pinned, {50, 50, 0}, ForceMode::VelocityChange), Status::Ok);
    for (int i = 0; i < 50; ++i) world.step(kDt);
    EXPECT_NEAR(bodyPosition(world, floating).y, 10.0f, 1e-4f);
    EXPECT_NEAR(bodyPosition(world, pinned).y, 10.0f, 1e-4f);
    // 50 m/s for one second carries it about 50 m.
    EXPECT_GT(bodyPosition(world, pinned).x, 5.0f + 40.0f);   // free along X
    EXPECT_NEAR(bodyPosition(world, held).y, 10.0f, 1e-4f);

    // Kinematic → dynamic: it falls; gravity back on: the floater falls too.
    ASSERT_EQ(world.setBodyType(held, BodyType::Dynamic), Status::Ok);
    ASSERT_EQ(world.setUseGravity(floating, true), Status::Ok);
    ASSERT_EQ(world.setFreeze(pinned, FreezeNone), Status::Ok);
    // Another second, starting from rest at height 10. Velocity is updated before position, so 50
    // steps drop 0.02² · 1275 = 0.51 times gravity. The limit of 5 m below is therefore met only
    // narrowly; fewer steps here would break it.
    for (int i = 0; i < 50; ++i) world.step(kDt);
    EXPECT_LT(bodyPosition(world, held).y, 5.0f);
    EXPECT_LT(bodyPosition(world, floating).y, 5.0f);
    EXPECT_LT(bodyPosition(world, pinned).y, 5.0f);

    // Freezing every axis stops the body where it is, velocity and all.
    ASSERT_EQ(world.setFreeze(held, FreezeAll), Status::Ok);
    // Taken after the freeze, so any speed left over from the fall would show up as a shift in the
    // next ten steps.
    glm::vec3 at = bodyPosition(world, held);
    for (int i = 0; i < 10; ++i) world.step(kDt);
    EXPECT_NEAR(glm::length(bodyPosition(world, held) - at), 0.0f, 1e-5f);
}

TEST(PhysicsBodies, KinematicMovesAreSeenByRaysWithoutAStep) {
    PhysicsWorld world;
    BodyDesc kd;
    kd.type = BodyType::Kinematic;
    ColliderHandle c = add(world, boxAt({0, 0, 0}, glm::vec3(0.5f)));
    BodyHandle b = addBody(world, c, kd);
    // No step follows: the move itself must refresh the bounds that rays search, at the new place
    // and at the old one.
    ASSERT_EQ(world.moveKinematic(b, {20, 0, 0}, glm::quat(1, 0, 0, 0)), Status::Ok);
    EXPECT_EQ(world.raycast({20, 10, 0}, kDown).collider, c);
    EXPECT_FALSE(world.raycast({0, 10, 0}, kDown).hit());
    EXPECT_EQ(world.stepsSimulated(), 0u);   // no dynamic body: steps cost nothing
    // A static collider moves too, with its bounds refreshed once.
    ColliderHandle s = add(world, boxAt({0, 0, 0}, glm::vec3(0.5f)));
    ASSERT_EQ(world.setColliderPose(s, {-20, 0, 0}, glm::quat(1, 0, 0, 0)), Status::Ok);
    EXPECT_EQ(world.raycast({-20, 10, 0}, kDown).collider, s);
    // This collider belongs to a body, which decides its pose, so it has to be moved through the
    // body instead.
    EXPECT_EQ(world.setColliderPose(c, {0, 0, 0}, glm::quat(1, 0, 0, 0)), Status::WrongKind);
}

TEST(PhysicsBodies, FastArrowDoesNotTunnelThroughAThinWallWithContinuousCollision) {
    // An arrow: a thin capsule at 90 m/s (1.8 m per step) toward a 2 cm board.
    auto shoot = [](bool ccd) {
        PhysicsWorld world;
        // Half a thickness of 0.01 puts the board between x = 9.99 and 10.01.
        add(world, boxAt({10, 0, 0}, {0.01f, 2, 2}));
        ColliderDesc arrow;
        arrow.shape = ShapeKind::Capsule;
        arrow.radius = 0.02f;
        arrow.height = 0.7f;
        // Points the capsule along X, its direction of flight, so it reaches 0.35 m ahead of its
        // centre and as far behind.
        arrow.axis = 0;
        BodyDesc bd;
        bd.mass = 0.05f;
        bd.useGravity = false;
        bd.continuousCollision = ccd;
        BodyHandle b = addBody(world, add(world, arrow), bd);
        // At 1.8 m per step the centre goes from 9.0 to 10.8. The arrow then covers 8.65 to 9.35
        // and next 10.45 to 11.15, so it touches the board in neither position and only a sweep
        // between them can find it.
        world.setVelocity(b, {90, 0, 0});
        // Unhindered, 30 steps would carry it 54 m, so the two outcomes lie far apart.
        for (int i = 0; i < 30; ++i) world.step(kDt);
        return bodyPosition(world, b).x;
    };
    EXPECT_GT(shoot(false), 11.0f);   // the test can tell: without the sweep it passes through
    EXPECT_LT(shoot(true), 10.0f);
}

TEST(PhysicsBodies, LayerPairsThatDoNotCollideLetBodiesThrough) {
    PhysicsWorld world;
    add(world, boxAt({0, -1, 0}, {10, 1, 10}, 9));
    ColliderDesc ball = sphereAt({0, 2, 0}, 0.5f);
    ball.layer = 8;
    BodyHandle b = addBody(world, add(world, ball));
    // Set after both colliders are in the world, so it must apply to existing ones. The pair has
    // no order: it is set as (8, 9) and read as (9, 8).
    world.setLayersCollide(8, 9, false);
    EXPECT_FALSE(world.layersCollide(9, 8));
    for (int i = 0; i < 100; ++i) world.step(kDt);
    // The floor's underside is at -2, so below -3 the ball of radius 0.5 is through it completely.
    EXPECT_LT(bodyPosition(world, b).y, -3.0f);
}

TEST(PhysicsBodies, BodiesOutliveTheirColliderAndColliderOutlivesItsBody) {
    PhysicsWorld world;
    BodyDesc bd;
    bd.useGravity = false;
    ColliderHandle c = add(world, sphereAt({0, 0, 0}, 0.5f));
    BodyHandle b = addBody(world, c, bd);
    world.setVelocity(b, {1, 0, 0});
    // One second at 1 m/s brings the body to x = 1, where the ray below looks for the collider it
    // leaves behind.
    for (int i = 0; i < 50; ++i) world.step(kDt);
    // Removing the body leaves a static collider where the body stopped.
    ASSERT_EQ(world.removeBody(b), Status::Ok);
    EXPECT_FALSE(world.isValid(b));
    EXPECT_FALSE(world.bodyOf(c).valid());
    EXPECT_EQ(world.raycast({1, 10, 0}, kDown).collider, c);
    // A body without a collider still moves but meets nothing.
    bd.position = {0, 5, 0};
    BodyHandle ghost = addBody(world, ColliderHandle{}, bd);
    world.setVelocity(ghost, {0, -1, 0});
    for (int i = 0; i < 10; ++i) world.step(kDt);
    // Ten steps at 1 m/s are 0.2 m, so 5 becomes 4.8.
    EXPECT_NEAR(bodyPosition(world, ghost).y, 4.8f, 1e-4f);
    EXPECT_FALSE(world.raycast({0, 4.8f, -5}, {0, 0, 1}).hit());
    // Removing a collider under a body keeps the body.
    BodyHandle b2 = addBody(world, c, bd);
    ASSERT_EQ(world.removeCollider(c), Status::Ok);
    EXPECT_TRUE(world.isValid(b2));
    EXPECT_FALSE(world.colliderOf(b2).valid());
    // Steps once more with the body that has just lost its shape, to show that the simulation
    // still runs with it in the world.
    world.step(kDt);
}

TEST(PhysicsHandles, StaleHandlesAndFullPoolsAreReported) {
    PhysicsWorldDesc desc;
    // A pool of two fills up at once, so both the refusal and the reuse of a slot can be tested
    // with few colliders.
    desc.maxColliders = 2;
    PhysicsWorld world(desc);
    ColliderHandle a = add(world, sphereAt({0, 0, 0}, 1));
    ColliderHandle b = add(world, sphereAt({5, 0, 0}, 1));
    ColliderHandle c;
    EXPECT_EQ(world.addCollider(sphereAt({9, 0, 0}, 1), &c), Status::PoolFull);
    // A failed add leaves the caller's handle invalid, so it cannot be taken for a collider.
    EXPECT_FALSE(c.valid());
    ASSERT_EQ(world.removeCollider(a), Status::Ok);
    // Removing twice is reported, not ignored: the first removal already made the handle stale.
    EXPECT_EQ(world.removeCollider(a), Status::InvalidHandle);
    ColliderHandle reused = add(world, sphereAt({9, 0, 0}, 1));
    EXPECT_EQ(reused.index, a.index);   // same slot, new generation
    EXPECT_FALSE(world.isValid(a));
    // The old handle has the same index as the new collider. The generation must stop this call
    // from moving the collider that now lives in that slot.
    EXPECT_EQ(world.setColliderPose(a, {}, glm::quat(1, 0, 0, 0)), Status::InvalidHandle);
    EXPECT_TRUE(world.isValid(b));
    // The two are b and the reused slot; the failed add and the stale calls changed nothing.
    EXPECT_EQ(world.colliderCount(), 2);

    ColliderHandle bad;
    ColliderDesc zero = sphereAt({0, 0, 0}, 0.0f);
    // The pool is full again here, yet the answer is InvalidParam, so the descriptor is checked
    // before the room in the pool.
    EXPECT_EQ(world.addCollider(zero, &bad), Status::InvalidParam);
    ColliderDesc noTerrain;
    noTerrain.shape = ShapeKind::Terrain;
    EXPECT_EQ(world.addCollider(noTerrain, &bad), Status::InvalidParam);
    // A step must have a length: zero is refused rather than treated as an empty step.
    EXPECT_EQ(world.step(0.0f), Status::InvalidParam);
}
