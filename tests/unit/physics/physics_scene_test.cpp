// Colliders and rigid bodies as scene components: scene ray casts that lead
// to the hit object and its root, colliders following their transforms,
// layers from objects, bodies stepped by the engine's frame loop and
// written back to transforms, clones with their own colliders.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"

using namespace sr;
using physics::ShapeKind;

namespace {

// A frame is 1/60 s while a physics step is 0.02 s, so a single frame may run no step at all.
// Tests that need one ask for two frames or more: 2/60 s is 0.033 s, which holds at least one
// step.
constexpr double kFrame = 1.0 / 60.0;
const glm::vec3 kDown{0.0f, -1.0f, 0.0f};
const glm::quat kIdentity{1.0f, 0.0f, 0.0f, 0.0f};

// Each test gets its own engine with flat ground at height 0. Bodies are added to the scene as
// components, and the tests look at the outcome through rays and transforms.
struct PhysicsScene : ::testing::Test {
    Engine engine;
    Ref<SceneObject> ground;

    void SetUp() override {
        // 41 samples 1 m apart make 40 cells, so starting at -20 the ground spans -20 to 20 in X
        // and Z. Objects that travel must stay inside that square to have something to land on.
        ground = SceneObject::create("Terrain");
        auto* c = ground->addComponent<Collider>();
        c->shape = ShapeKind::Terrain;
        c->terrain = std::make_shared<HeightField>(HeightField::flat(41, 41, 1.0f, {-20.0f, 0.0f, -20.0f}));
        c->isStatic = true;   // fields set after addComponent: used when it joins the world
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(kFrame);
    }
    // An animal: a root tagged "Enemy" with a body collider on a child.
    Ref<SceneObject> animal(const std::string& name, const glm::vec3& at) {
        // The collider sits on the child, not on the tagged root, so a hit has to climb the
        // hierarchy to learn what was hit. The box is 1 m high around a centre 1 m up, so it
        // covers heights 0.5 to 1.5.
        auto root = SceneObject::create(name);
        root->setTag("Enemy");
        root->transform().setPosition(at);
        auto body = SceneObject::create("Body", root.get());
        body->transform().setLocalPosition({0, 1, 0});
        auto* c = body->addComponent<Collider>();
        c->size = {1, 1, 2};
        return root;
    }
};

// Looks straight down at `at` in its update, as the game's components ask the world mid-frame.
struct Lookout : ComponentOf<Lookout> {
    glm::vec3 at{0.0f};
    SceneObject* seen = nullptr;
    void onUpdate() override { seen = Physics::raycast(at + glm::vec3(0, 10, 0), kDown).root(); }
};

}  // namespace

TEST_F(PhysicsScene, HitLeadsToColliderTransformAndTaggedRoot) {
    auto zebra = animal("Zebra", {3, 0, 0});
    // No frame has run yet: the query itself brings the waiting colliders into the world.
    RayHit hit = Physics::raycast({3, 10, 0}, kDown);
    ASSERT_TRUE(hit.hasObject());
    EXPECT_EQ(hit.collider.get(), zebra->findChild("Body")->getComponent<Collider>());
    EXPECT_EQ(hit.transform(), &zebra->findChild("Body")->transform());
    EXPECT_EQ(hit.root(), zebra.get());
    EXPECT_EQ(hit.root()->tag(), "Enemy");
    EXPECT_EQ(hit.root()->name(), "Zebra");
    EXPECT_FALSE(hit.rigidbody);
    EXPECT_NEAR(hit.point.y, 1.5f, 1e-3f);

    RayHit ground = Physics::raycast({-3, 10, 0}, kDown);
    EXPECT_EQ(ground.root()->name(), "Terrain");
    EXPECT_EQ(ground.root()->tag(), "Untagged");

    // A miss gives null for the transform and the root instead of failing, and the largest float
    // as distance, so any real hit compares as nearer.
    RayHit sky = Physics::raycast({0, 10, 0}, {0, 1, 0});
    EXPECT_FALSE(sky.hasObject());
    EXPECT_EQ(sky.transform(), nullptr);
    EXPECT_EQ(sky.root(), nullptr);
    EXPECT_EQ(sky.distance, std::numeric_limits<float>::max());
}

TEST_F(PhysicsScene, CollidersFollowTheirTransformsAndLayers) {
    auto zebra = animal("Zebra", {3, 0, 0});
    frames(1);
    // Only the root is moved. The collider is on the child, so it must follow the child's world
    // position, not its unchanged local one.
    zebra->transform().setPosition({-6, 0, 5});   // as the nav system moves animals
    frames(1);
    EXPECT_EQ(Physics::raycast({-6, 10, 5}, kDown).root(), zebra.get());
    // The old place has to be empty too, or the collider was copied rather than moved.
    EXPECT_EQ(Physics::raycast({3, 10, 0}, kDown).root()->name(), "Terrain");

    // The layer comes from the object: "Ignore Raycast" hides it from default casts.
    zebra->findChild("Body")->setLayer(physics::kIgnoreRaycastLayer);
    frames(1);
    EXPECT_EQ(Physics::raycast({-6, 10, 5}, kDown).root()->name(), "Terrain");
    // The mask replaces the default one, so the same ray finds the animal once its layer is asked
    // for by name.
    EXPECT_EQ(Physics::raycast({-6, 10, 5}, kDown, 100, physics::layerBit(physics::kIgnoreRaycastLayer)).root(),
              zebra.get());

    // Gone when disabled or destroyed.
    zebra->findChild("Body")->setLayer(0);
    // Switching off the root also takes out the collider on its child, and the next ray sees that
    // without a frame in between.
    zebra->setActive(false);
    EXPECT_EQ(Physics::raycast({-6, 10, 5}, kDown).root()->name(), "Terrain");
    zebra->setActive(true);
    EXPECT_EQ(Physics::raycast({-6, 10, 5}, kDown).root(), zebra.get());
    // Destruction is put off until the deferred work is flushed. After that the Ref tests false
    // although the variable is still in scope, so a Ref does not keep its object alive.
    SceneObject::destroy(zebra.get());
    engine.flushDeferred();
    EXPECT_FALSE(zebra);
    EXPECT_EQ(Physics::raycast({-6, 10, 5}, kDown).root()->name(), "Terrain");
}

// Steps that move no body leave the moved colliders' poses for whoever reads
// the world next: a query, a collider's bounds, the step a body falls in.
TEST_F(PhysicsScene, CollidersMovedBetweenStepsThatMoveNoBodyAreWhereTheyWereLeft) {
    auto zebra = animal("Zebra", {3, 0, 0});
    Collider* body = zebra->findChild("Body")->getComponent<Collider>();
    frames(3);                                     // in the world since the first step
    zebra->transform().setPosition({-6, 0, 5});   // as the nav system moves animals
    frames(3);                                     // physics steps in between, no query
    glm::vec3 lo, hi;
    ASSERT_TRUE(body->bounds(&lo, &hi));
    EXPECT_NEAR(0.5f * (lo.x + hi.x), -6.0f, 1e-4f);
    EXPECT_NEAR(0.5f * (lo.z + hi.z), 5.0f, 1e-4f);

    // Moved again by hand and then stepped: a ray finds it at the new place only.
    zebra->transform().setPosition({8, 0, -4});
    frames(2);
    EXPECT_EQ(Physics::raycast({8, 10, -4}, kDown).root(), zebra.get());
    EXPECT_EQ(Physics::raycast({-6, 10, 5}, kDown).root()->name(), "Terrain");

    // Moved just before frames with and without a step: a query in the same frame sees the move.
    auto* lookout = SceneObject::create("Lookout")->addComponent<Lookout>();
    for (float x : {10.0f, 12.0f, 14.0f}) {
        zebra->transform().setPosition({x, 0, 0});
        lookout->at = {x, 0, 0};
        frames(1);
        EXPECT_EQ(lookout->seen, zebra.get()) << "at x = " << x;
    }

    // Moved once more, then a ball dropped on it lands on its back, not on the ground.
    zebra->transform().setPosition({-2, 0, -2});
    frames(2);
    auto ball = SceneObject::create("Ball");
    ball->transform().setPosition({-2, 4, -2});
    auto* c = ball->addComponent<Collider>();
    c->shape = ShapeKind::Sphere;
    c->radius = 0.25f;
    ball->addComponent<RigidBody>();
    frames(120);
    EXPECT_NEAR(ball->transform().position().y, 1.75f, 0.05f);   // the box's top at 1.5 m
}

TEST_F(PhysicsScene, ScaledObjectsScaleTheirColliders) {
    auto rock = SceneObject::create("Rock");
    rock->transform().setPosition({0, 5, 0});
    rock->transform().setLocalScale({2, 3, 2});
    auto* c = rock->addComponent<Collider>();
    c->shape = ShapeKind::Sphere;
    c->radius = 0.5f;
    c->center = {0, 0.5f, 0};   // scaled too: the sphere's centre is 1.5 m up
    RayHit top = Physics::raycast({0, 20, 0}, kDown);
    EXPECT_EQ(top.root(), rock.get());
    // Scale acts on both parts: the centre offset becomes 0.5 · 3 = 1.5 and the radius 0.5 · 3 =
    // 1.5, so the top is at 5 + 1.5 + 1.5 = 8.
    EXPECT_NEAR(top.point.y, 5.0f + 1.5f + 1.5f, 1e-3f);   // radius 0.5 · max scale 3
}

TEST_F(PhysicsScene, DynamicBodyFallsOntoTheTerrainAndWritesItsTransform) {
    auto ball = SceneObject::create("Ball");
    ball->transform().setPosition({2, 6, 2});
    auto* c = ball->addComponent<Collider>();
    c->shape = ShapeKind::Sphere;
    c->radius = 0.25f;
    auto* rb = ball->addComponent<RigidBody>();
    EXPECT_FALSE(rb->inWorld());   // joins at the next step or query
    // Joins the waiting components without advancing time, so the links between body and collider
    // can be checked while the ball is still at its start.
    Physics::system().flushPending();
    ASSERT_TRUE(rb->inWorld());
    EXPECT_EQ(rb->collider(), c);
    EXPECT_EQ(c->attachedRigidbody(), rb);
    frames(180);   // 3 s of 60 Hz frames: 150 physics steps
    // The centre of a resting ball is one radius above the ground at height 0.
    EXPECT_NEAR(ball->transform().position().y, 0.25f, 0.03f);
    EXPECT_NEAR(ball->transform().position().x, 2.0f, 1e-3f);
    RayHit hit = Physics::raycast({2, 10, 2}, kDown);
    EXPECT_EQ(hit.rigidbody.get(), rb);
    EXPECT_EQ(hit.root(), ball.get());
}

TEST_F(PhysicsScene, KinematicFollowsItsTransformUntilReleased) {
    // An arrow on the bow: kinematic, carried by its parent; then shot.
    auto bow = SceneObject::create("Bow");
    bow->transform().setPosition({0, 5, 0});
    auto arrow = SceneObject::create("Arrow", bow.get());
    arrow->transform().setLocalPosition({0, 0, 0.5f});
    auto* c = arrow->addComponent<Collider>();
    c->shape = ShapeKind::Capsule;
    c->radius = 0.02f;
    c->height = 0.7f;
    // Lays the capsule along Z, the direction in which it is shot below.
    c->direction = 2;
    auto* rb = arrow->addComponent<RigidBody>();
    rb->isKinematic = true;   // a field written directly is applied at the next step
    rb->mass = 0.05f;
    frames(3);
    // Only the bow moves. The kinematic body must take the arrow's world position, which changes
    // through its parent.
    bow->transform().setPosition({4, 5, 0});
    frames(3);
    EXPECT_NEAR(arrow->transform().position().x, 4.0f, 1e-4f);
    // The ray meets the arrow's collider, but the root is the bow for as long as the arrow is its
    // child.
    EXPECT_EQ(Physics::raycast({4, 10, 0.5f}, kDown).root(), bow.get());

    // The order matters: the arrow leaves its parent first, so that the bow no longer carries it,
    // and becomes dynamic before the force, because the world refuses forces on kinematic bodies.
    arrow->transform().setParent(nullptr);
    rb->setConstraints(physics::FreezeNone);
    rb->setKinematic(false);
    rb->setContinuousCollision(true);
    rb->addForce({0, 0, 20}, physics::ForceMode::Force);   // 20 N for one 0.02 s step on 50 g: 8 m/s
    frames(2);
    EXPECT_NEAR(rb->velocity().z, 8.0f, 0.3f);
    // It flies, falls, and comes to lie on the ground, never under it.
    float lowest = 100.0f;
    // Four seconds, sampled after each frame, so a short dip below the ground is caught even if
    // the arrow is pushed out again later.
    for (int i = 0; i < 240; ++i) {
        frames(1);
        lowest = std::min(lowest, arrow->transform().position().y);
    }
    EXPECT_GT(arrow->transform().position().z, 5.0f);
    // The ground ends at z = 20. Beyond that the arrow would fall past the edge and the height
    // check would mean nothing.
    EXPECT_LT(arrow->transform().position().z, 20.0f);
    EXPECT_GT(lowest, -0.01f);
}

TEST_F(PhysicsScene, MovingADynamicBodysTransformTeleportsIt) {
    auto crate = SceneObject::create("Crate");
    crate->transform().setPosition({0, 0.5f, 0});
    crate->addComponent<Collider>();
    auto* rb = crate->addComponent<RigidBody>();
    // Lets the crate settle first, so the move below happens to a body that physics already drives
    // and whose pose is written back to the transform.
    frames(30);
    crate->transform().setPosition({8, 3, 8});
    frames(2);   // at least one physics step
    EXPECT_NEAR(crate->transform().position().x, 8.0f, 1e-3f);
    // Being below 3 shows that the simulation went on from the new place, instead of the old
    // resting pose overwriting the move.
    EXPECT_LT(crate->transform().position().y, 3.0f);   // and falls from there
    frames(120);
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.05f);
    // Frozen in place: stays where it is, even in the air.
    crate->transform().setPosition({8, 3, 8});
    // The crate is moved and frozen with no frame between, so the body must take over the new
    // position before it is held there.
    rb->setConstraints(physics::FreezeAll);
    frames(30);
    EXPECT_NEAR(crate->transform().position().y, 3.0f, 1e-3f);
}

TEST_F(PhysicsScene, BodyWithoutColliderTakesOneAddedLater) {
    auto stone = SceneObject::create("Stone");
    stone->transform().setPosition({-4, 4, -4});
    auto* rb = stone->addComponent<RigidBody>();
    EXPECT_EQ(rb->collider(), nullptr);
    // A sixth of a second: long enough to show a fall, short enough that the stone is still well
    // above the ground when its collider arrives.
    frames(10);
    float y = stone->transform().position().y;
    EXPECT_LT(y, 4.0f);   // falls, meets nothing
    auto* c = stone->addComponent<Collider>();
    c->shape = ShapeKind::Sphere;
    c->radius = 0.3f;
    // The existing body finds the new collider at once, before any frame has run.
    EXPECT_EQ(rb->collider(), c);
    frames(180);
    EXPECT_NEAR(stone->transform().position().y, 0.3f, 0.05f);   // now it lands
}

TEST_F(PhysicsScene, ClonesGetTheirOwnCollidersAndInactiveTemplatesNone) {
    auto tiger = animal("Tiger", {0, 0, 0});
    // Switched off before the first query or frame, so the template's collider must not show up at
    // the origin.
    tiger->setActive(false);   // a template
    EXPECT_EQ(Physics::raycast({0, 10, 0}, kDown).root()->name(), "Terrain");
    auto copy = SceneObject::clone(*tiger, {5, 0, 5}, kIdentity);
    copy->setActive(true);
    EXPECT_EQ(Physics::raycast({5, 10, 5}, kDown).root(), copy.get());
    EXPECT_EQ(Physics::raycast({0, 10, 0}, kDown).root()->name(), "Terrain");
    auto second = SceneObject::clone(*tiger, {-5, 0, -5}, kIdentity);
    second->setActive(true);
    EXPECT_EQ(Physics::raycast({-5, 10, -5}, kDown).root(), second.get());
    // Asked again after the second clone, to show that the first copy kept its own collider and
    // was not moved to the new place.
    EXPECT_EQ(Physics::raycast({5, 10, 5}, kDown).root(), copy.get());
}

TEST_F(PhysicsScene, TriggersFollowTheGlobalSettingUnlessAQuerySays) {
    auto zone = SceneObject::create("Zone");
    zone->transform().setPosition({0, 2, 0});
    auto* c = zone->addComponent<Collider>();
    c->isTrigger = true;
    EXPECT_EQ(Physics::raycast({0, 10, 0}, kDown).root(), zone.get());
    Physics::setQueriesHitTriggers(false);
    EXPECT_EQ(Physics::raycast({0, 10, 0}, kDown).root()->name(), "Terrain");
    EXPECT_EQ(Physics::raycast({0, 10, 0}, kDown, 100, physics::kAllLayers, physics::TriggerQuery::Collide).root(),
              zone.get());
    // Back to true, so that Ignore now overrides a setting that says hit, the reverse of the case
    // above. The UseGlobal query below relies on this value as well.
    Physics::setQueriesHitTriggers(true);
    EXPECT_EQ(Physics::raycast({0, 10, 0}, kDown, 100, physics::kAllLayers, physics::TriggerQuery::Ignore).root()->name(),
              "Terrain");
    RayHit all[4];
    int n = Physics::raycastAll({0, 10, 0}, kDown, 100, physics::kAllLayers, physics::TriggerQuery::UseGlobal, all, 4);
    // The zone stands above the ground, so it comes first in the nearest-first results.
    ASSERT_EQ(n, 2);
    EXPECT_EQ(all[0].root(), zone.get());
    EXPECT_EQ(all[1].root()->name(), "Terrain");
}

TEST_F(PhysicsScene, SceneLoadTearsDownItsWorld) {
    // The local Ref ends with the callback, yet the ray finds the tree after loading: the loaded
    // scene keeps the object, not the Ref.
    engine.registerScene("Hunt", [](Scene&) {
        auto tree = SceneObject::create("Tree");
        tree->addComponent<Collider>()->isStatic = true;
    });
    engine.loadSceneNow("Hunt");
    EXPECT_EQ(Physics::raycast({0, 10, 0}, kDown).root()->name(), "Tree");
    // Counted after the ray, since a collider joins at the next step or query. The count of 1 also
    // shows that the terrain from SetUp is gone.
    EXPECT_EQ(Physics::system().world().colliderCount(), 1);
    engine.loadSceneNow("Hunt");   // a fresh world, not two trees
    EXPECT_EQ(Physics::raycast({0, 10, 0}, kDown).root()->name(), "Tree");
    EXPECT_EQ(Physics::system().world().colliderCount(), 1);
}

TEST_F(PhysicsScene, RefreshRereadsFieldsChangedAfterJoining) {
    auto post = SceneObject::create("Post");
    auto* c = post->addComponent<Collider>();
    c->size = {1, 2, 1};
    // Size is the full extent, so a height of 2 around the origin puts the top at 1; after the
    // refresh a height of 6 puts it at 3.
    EXPECT_NEAR(Physics::raycast({0, 10, 0}, kDown).point.y, 1.0f, 1e-3f);   // joined with these fields
    c->size = {1, 6, 1};
    EXPECT_NEAR(Physics::raycast({0, 10, 0}, kDown).point.y, 1.0f, 1e-3f);   // not yet re-read
    c->refresh();
    EXPECT_NEAR(Physics::raycast({0, 10, 0}, kDown).point.y, 3.0f, 1e-3f);
}

TEST_F(PhysicsScene, ArrowSpawnedAndShotInTheSameFrameFlies) {
    auto arrowTemplate = SceneObject::create("Arrow");
    arrowTemplate->addComponent<Collider>()->shape = ShapeKind::Sphere;
    arrowTemplate->addComponent<RigidBody>()->isKinematic = true;
    arrowTemplate->setActive(false);
    auto arrow = SceneObject::clone(*arrowTemplate, {0, 3, 0}, kIdentity);
    arrow->setActive(true);
    auto* rb = arrow->getComponent<RigidBody>();
    // No frame has run since the clone was made, so these calls must work on a body that has only
    // just been spawned. It has to be dynamic before it can take the push.
    rb->setKinematic(false);
    rb->setUseGravity(false);
    rb->addForce({0, 0, 5}, physics::ForceMode::VelocityChange);
    // A velocity change can be read back at once, before any step.
    EXPECT_NEAR(rb->velocity().z, 5.0f, 1e-4f);
    frames(60);
    // 5 m/s for 60 frames, one second, is 5 m. One step more or less shifts that by 5 · 0.02 = 0.1
    // m, within the tolerance.
    EXPECT_NEAR(arrow->transform().position().z, 5.0f, 0.2f);
}
