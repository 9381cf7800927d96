/*
 * Links scene components to the physics world through a live record that each component and this
 * system both use: it holds the owning system, the world handle and the pose last exchanged.
 * Components are queued by add(), join the world in flushPending(), and are then reached through
 * lists of raw pointers, so remove() must run before a component dies. A push compares transforms
 * with the recorded poses and sends only differences; after the world steps, the pull writes
 * simulated poses back and records them, so the next push does not mistake them for moves by the
 * game. Ray casts push first when stale() says the world may lag, then turn world hits into
 * component references.
 */
#include "platform/physics/PhysicsSystem.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

namespace sr {
namespace {

// Shared by all systems. The setter touches no world, so the constructor and both ray casts copy
// the value into their own world.
bool g_queriesHitTriggers = true;

// A pose no transform has: the next push moves the collider whatever its pose.
constexpr float kUnknown = std::numeric_limits<float>::quiet_NaN();

// Without an engine the frame is 0. pushedFrame_ starts at the largest 64-bit value, so the first
// query still finds the world stale.
std::uint64_t currentFrame() {
    Engine* e = Engine::currentOrNull();
    return e ? e->time().frameCount : 0;
}

// The object's pose for a body's pose: undo the collider's centre offset.
void objectPoseFromBody(const Collider* c, const glm::vec3& bodyPosition, const glm::quat& bodyRotation,
                        glm::vec3* position) {
    // With a centre of (0, 1, 0), a scale of 2, no rotation and a body at height 5, the object
    // sits at 5 - 1 * 2 = 3.
    if (!c || c->center == glm::vec3(0.0f)) {
        *position = bodyPosition;
        return;
    }
    *position = bodyPosition - bodyRotation * (c->center * c->transform().lossyScale());
}

// Whether the world took a component's collider or body; if not, the log
// says why and the component stays out of physics.
template <class Live>
bool admitted(physics::Status status, const char* kind, const std::string& objectName, Live& live) {
    if (physics::succeeded(status)) return true;
    Log::write(std::string(kind) + " on '" + objectName + "' left out of physics: " + physics::toString(status));
    // Clearing the record also clears its system pointer, so a later remove() returns early and a
    // later add() can queue the component again.
    live = {};
    return false;
}

}  // namespace

PhysicsSystem::PhysicsSystem() { world_.setQueriesHitTriggers(g_queriesHitTriggers); }

PhysicsSystem::~PhysicsSystem() {
    // Components that outlive the scene's systems must not reach back here.
    for (Collider* c : colliders_) *c->live_ = {};
    for (RigidBody* b : bodies_) *b->live_ = {};
    for (Collider* c : pendingColliders_) *c->live_ = {};
    for (RigidBody* b : pendingBodies_) *b->live_ = {};
}

void PhysicsSystem::setQueriesHitTriggers(bool hit) { g_queriesHitTriggers = hit; }
bool PhysicsSystem::queriesHitTriggers() { return g_queriesHitTriggers; }

PhysicsSystem& PhysicsSystem::of(SceneObject& object) {
    Scene* scene = object.scene();
    // An object in no scene yet uses the engine's target scene.
    return scene ? scene->system<PhysicsSystem>() : Engine::current().targetScene().system<PhysicsSystem>();
}

// [SECTION] registration -------------------------------------------------------------

void PhysicsSystem::add(Collider& c) {
    // A component already registered, here or with another system, is not queued twice.
    if (c.live_->system) return;
    c.live_->system = this;
    pendingColliders_.push_back(&c);
}

void PhysicsSystem::add(RigidBody& b) {
    if (b.live_->system) return;
    b.live_->system = this;
    pendingBodies_.push_back(&b);
}

void PhysicsSystem::flushPending() {
    // Swapped out first: joining may rebuild bodies, never add pending ones.
    std::vector<Collider*> colliders;
    colliders.swap(pendingColliders_);
    // Colliders go first so that a body joining below finds a valid handle on its object's
    // collider.
    for (Collider* c : colliders) join(*c);
    std::vector<RigidBody*> bodies;
    bodies.swap(pendingBodies_);
    for (RigidBody* b : bodies) join(*b);
    // Keep the capacity for the next ones (no allocation per frame).
    colliders.clear();
    bodies.clear();
    // Swaps back only when nothing was queued meanwhile; otherwise the new entries would be lost
    // with the local vector.
    if (pendingColliders_.empty()) pendingColliders_.swap(colliders);
    if (pendingBodies_.empty()) pendingBodies_.swap(bodies);
}

void PhysicsSystem::remove(Collider& c) {
    if (c.live_->system != this) return;
    // A component still queued has no handle in the world, so dropping it from the queue and
    // clearing its record is enough.
    if (std::erase(pendingColliders_, &c)) {
        *c.live_ = {};
        return;
    }
    leave(c);
}

void PhysicsSystem::remove(RigidBody& b) {
    if (b.live_->system != this) return;
    if (std::erase(pendingBodies_, &b)) {
        *b.live_ = {};
        return;
    }
    leave(b);
}

void PhysicsSystem::rejoin(Collider& c) {
    // A queued collider needs no rejoin: its fields are read when it joins.
    if (c.live_->system != this || std::count(pendingColliders_.begin(), pendingColliders_.end(), &c)) return;
    // Leaving detaches any body but keeps it in the world without a shape; join() then finds that
    // body waiting and rebuilds it on the new collider.
    leave(c);
    join(c);
}

void PhysicsSystem::join(Collider& c) {
    physics::ColliderDesc desc = c.describe();
    physics::ColliderHandle h;
    if (!admitted(world_.addCollider(desc, &h), "Collider", c.objectName(), *c.live_)) return;
    Collider::Live& l = *c.live_;
    l.system = this;
    l.handle = h;
    l.body = nullptr;
    // Recording the pose just given to the world keeps the next push from sending it again.
    l.lastPosition = desc.position;
    l.lastRotation = desc.rotation;
    l.lastLayer = desc.layer;
    colliders_.push_back(&c);
    // A static collider is never in this list, so pushes do not notice when its transform moves.
    if (!c.isStatic) moving_.push_back(&c);
    // A body on this object that has been waiting for a shape takes this one.
    if (RigidBody* b = c.object().getComponent<RigidBody>();
        b && b->live_->system == this && b->live_->handle.valid() && !b->live_->collider)
        rebuild(*b);
}

void PhysicsSystem::leave(Collider& c) {
    Collider::Live& l = *c.live_;
    if (RigidBody* b = l.body) b->live_->collider = nullptr;   // the world keeps the body, shapeless
    world_.removeCollider(l.handle);
    std::erase(colliders_, &c);
    std::erase(moving_, &c);
    // Comes last, because the body link and the handle are read from this record above.
    l = {};
}

void PhysicsSystem::join(RigidBody& b) {
    Collider* c = b.object().getComponent<Collider>();
    // A collider that is queued, refused or in another system cannot carry the body. The body then
    // joins without a shape, and join(Collider&) can rebuild it later.
    if (c && (c->live_->system != this || !c->live_->handle.valid())) c = nullptr;
    physics::BodyDesc d;
    d.type = b.isKinematic ? physics::BodyType::Kinematic : physics::BodyType::Dynamic;
    // Zero, negative and NaN masses all fail this test and become 1 kg, since the world accepts
    // only masses above zero.
    d.mass = b.mass > 0.0f ? b.mass : 1.0f;
    d.useGravity = b.useGravity;
    d.linearDamping = b.drag;
    d.angularDamping = b.angularDrag;
    d.freeze = b.constraints;
    d.continuousCollision = b.continuousCollision;
    d.position = b.transform().position();
    d.rotation = b.transform().rotation();
    physics::BodyHandle h;
    if (!admitted(world_.addBody(c ? c->live_->handle : physics::ColliderHandle{}, d, &h), "RigidBody",
                  b.objectName(), *b.live_))
        return;
    RigidBody::Live& l = *b.live_;
    l.system = this;
    l.handle = h;
    l.collider = c;
    // This is the transform's pose, not the shape's: pushTransforms() compares it with the
    // transform, before any centre offset.
    l.lastPosition = d.position;
    l.lastRotation = d.rotation;
    l.mass = d.mass;
    l.kinematic = b.isKinematic;
    l.gravity = b.useGravity;
    l.constraints = b.constraints;
    l.ccd = b.continuousCollision;
    if (c) c->live_->body = &b;
    bodies_.push_back(&b);
}

void PhysicsSystem::leave(RigidBody& b) {
    RigidBody::Live& l = *b.live_;
    world_.removeBody(l.handle);
    if (Collider* c = l.collider) {
        c->live_->body = nullptr;
        c->live_->lastPosition = glm::vec3(kUnknown);   // static again: re-read its pose at the next push
    }
    std::erase(bodies_, &b);
    l = {};
}

void PhysicsSystem::rebuild(RigidBody& b) {
    // Velocities are read before leave(), which invalidates the handle. join() creates a new one,
    // and they are set on that.
    glm::vec3 v = world_.velocity(b.live_->handle), w = world_.angularVelocity(b.live_->handle);
    leave(b);
    b.live_->system = this;
    join(b);
    world_.setVelocity(b.live_->handle, v);
    world_.setAngularVelocity(b.live_->handle, w);
}

// [SECTION] stepping ---------------------------------------------------------------------

void PhysicsSystem::pushTransforms() {
    if (!pendingColliders_.empty() || !pendingBodies_.empty()) flushPending();
    // True only during the push made by onPhysicsStep(); pushes made for queries or
    // syncTransforms() give the poses at once.
    const bool hold = holdColliders_;
    for (Collider* c : moving_) {
        Collider::Live& l = *c->live_;
        if (l.body) continue;   // moved through its body below
        glm::vec3 p;
        glm::quat q;
        c->shapePose(&p, &q);
        if (p != l.lastPosition || q != l.lastRotation) {
            l.lastPosition = p;
            l.lastRotation = q;
            l.behind = true;
        }
        // The flag outlives the push that set it. If held steps see a collider at x = 1, 2 and 3,
        // the world later gets one update, to x = 3.
        if (l.behind && !hold) {
            world_.setColliderPose(l.handle, l.lastPosition, l.lastRotation);
            l.behind = false;
        }
        collidersBehind_ = collidersBehind_ || l.behind;
        if (int layer = c->object().layer(); layer != l.lastLayer) {
            world_.setColliderLayer(l.handle, std::clamp(layer, 0, physics::kLayerCount - 1));
            // Stores the raw layer, not the clamped one. A layer of 40 is sent as 31 and
            // remembered as 40, so it is not sent again on the next push.
            l.lastLayer = layer;
        }
    }
    for (RigidBody* b : bodies_) {
        // Runs before the live record is read, so the kinematic test below sees the state this
        // call leaves.
        b->applyChangedFields();
        RigidBody::Live& l = *b->live_;
        const Transform& t = b->transform();
        glm::vec3 p = t.position();
        glm::quat q = t.rotation();
        // Poses written by pullBodies() match here, so simulated motion is not sent back as a
        // teleport.
        if (p == l.lastPosition && q == l.lastRotation) continue;
        glm::vec3 sp = p;
        glm::quat sq = q;
        // The world places a body by its shape's pose, so a collider's pose replaces the
        // transform's here, while the record below keeps the transform's.
        if (l.collider) l.collider->shapePose(&sp, &sq);
        if (l.kinematic) world_.moveKinematic(l.handle, sp, sq);
        else world_.teleport(l.handle, sp, sq);   // the game moved it: velocity kept
        l.lastPosition = p;
        l.lastRotation = q;
    }
    pushedFrame_ = currentFrame();
    dirty_ = false;
    // After a held push the flag stays set, which keeps stale() true until a full push or
    // catchUpColliders() delivers the poses.
    if (!hold) collidersBehind_ = false;
}

void PhysicsSystem::catchUpColliders() {
    if (!collidersBehind_) return;
    for (Collider* c : moving_) {
        Collider::Live& l = *c->live_;
        if (!l.behind) continue;
        // Uses the recorded poses and does not read the transforms again. A collider that has
        // since gained a body is skipped, because its body moves it.
        if (!l.body) world_.setColliderPose(l.handle, l.lastPosition, l.lastRotation);
        l.behind = false;
    }
    collidersBehind_ = false;
}

bool PhysicsSystem::stepMovesBodies() const {
    if (world_.dynamicBodyCount() > 0) return true;
    // A body's fields are given to the world during the push: one set dynamic moves in this step.
    return std::any_of(bodies_.begin(), bodies_.end(), [](const RigidBody* b) { return !b->isKinematic; });
}

void PhysicsSystem::pullBodies() {
    for (RigidBody* b : bodies_) {
        RigidBody::Live& l = *b->live_;
        // A kinematic body's transform is the source of its pose, and a sleeping body has not
        // moved, so neither is written back.
        if (l.kinematic || world_.isSleeping(l.handle)) continue;
        glm::vec3 bp;
        glm::quat bq;
        if (!world_.pose(l.handle, &bp, &bq)) continue;
        glm::vec3 p;
        objectPoseFromBody(l.collider, bp, bq, &p);
        assert(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z) && "bodies stay somewhere real");
        Transform& t = b->transform();
        t.setPosition(p);
        t.setRotation(bq);
        // The transform may round what it was given. Recording p itself could then differ at the
        // next push and teleport a body nobody moved.
        l.lastPosition = t.position();   // read back: what the transform holds
        l.lastRotation = t.rotation();
    }
}

void PhysicsSystem::onPhysicsStep(float dt) {
    if (!pendingColliders_.empty() || !pendingBodies_.empty()) flushPending();
    // Decided after the flush, so bodies that have just joined count, and before the push, which
    // needs the answer. It is reset right after, so that later pushes hold nothing back.
    holdColliders_ = !stepMovesBodies();
    pushTransforms();
    holdColliders_ = false;
    world_.step(dt);
    pullBodies();
}

// The frame number alone would miss this: a push made earlier in the same frame would still look
// current after the updates moved things.
void PhysicsSystem::onAfterUpdate() { dirty_ = true; }

void PhysicsSystem::syncTransforms() { pushTransforms(); }

bool PhysicsSystem::stale() const {
    return dirty_ || collidersBehind_ || pushedFrame_ != currentFrame() || !pendingColliders_.empty() || !pendingBodies_.empty();
}

// [SECTION] queries ---------------------------------------------------------------------------

RayHit PhysicsSystem::sceneHit(const physics::RayHit& h) const {
    RayHit r;
    r.point = h.point;
    r.normal = h.normal;
    r.distance = h.distance;
    // The cast relies on the owner pointer having been stored as a Collider*. On a miss both
    // references stay empty and the distance stays the largest float.
    if (auto* c = static_cast<Collider*>(h.owner); h.hit() && c) {
        r.collider = Ref<Collider>(c);
        if (RigidBody* b = c->live_->body) r.rigidbody = Ref<RigidBody>(b);
    }
    return r;
}

RayHit PhysicsSystem::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                              physics::LayerMask layerMask, physics::TriggerQuery triggers) {
    if (stale()) pushTransforms();
    world_.setQueriesHitTriggers(g_queriesHitTriggers);
    return sceneHit(world_.raycast(origin, direction, maxDistance, layerMask, triggers));
}

int PhysicsSystem::raycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                              physics::LayerMask layerMask, physics::TriggerQuery triggers, RayHit* out,
                              int capacity) {
    if (!out || capacity <= 0) return 0;
    if (stale()) pushTransforms();
    world_.setQueriesHitTriggers(g_queriesHitTriggers);
    // The buffer only grows: after a call for 8 hits, one for 4 allocates nothing here, and the
    // world is still told to write at most 4.
    if (scratch_.size() < std::size_t(capacity)) scratch_.resize(std::size_t(capacity));
    int n = world_.raycastAll(origin, direction, maxDistance, layerMask, triggers, scratch_.data(), capacity);
    for (int i = 0; i < n; ++i) out[i] = sceneHit(scratch_[std::size_t(i)]);
    return n;
}

}  // namespace sr
