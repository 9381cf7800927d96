// PhysicsWorld: status names, construction and teardown, the step, gravity,
// layer pairs and counts.
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/PhysicsWorldImpl.h"

namespace sr::physics {

// Sets up a Bullet world, steps it on request, and holds its gravity, trigger and layer settings.
// The constructor applies the description and hooks the layer matrix into Bullet's pair cache; the
// layer setter edits that same matrix in place, so later pairings read its current state. The
// count of dynamic bodies, kept by the body calls, decides whether a step reaches Bullet at all.
// Teardown takes objects out of the world before their memory is released.
const char* toString(Status s) {
    switch (s) {
        case Status::Ok: return "ok";
        case Status::InvalidParam: return "invalid parameter";
        case Status::InvalidHandle: return "invalid handle";
        case Status::PoolFull: return "pool full";
        case Status::WrongKind: return "wrong kind of object";
    }
    return "unknown";
}

PhysicsWorld::Impl::Impl(const PhysicsWorldDesc& d) : desc(d) {
    layerMatrix.fill(kAllLayers);
    pairFilter.matrix = &layerMatrix;
    world.getPairCache()->setOverlapFilterCallback(&pairFilter);
    world.setForceUpdateAllAabbs(false);   // static objects keep their bounds
    // Moved colliders (animals) find their new pairs at the next step, not
    // at each move: most moves pair nothing (static with static).
    broadphase.m_deferedcollide = true;
    world.setGravity(toBt(desc.gravity));
    // Clamped before the pools are sized, so a request of 0 becomes 1 and the stored description
    // holds the limits in force.
    desc.maxColliders = std::clamp(desc.maxColliders, 1, 1 << 20);
    desc.maxBodies = std::clamp(desc.maxBodies, 1, 1 << 20);
    colliders.setCapacity(std::uint32_t(desc.maxColliders));
    bodies.setCapacity(std::uint32_t(desc.maxBodies));
    // Capacity is the hard limit, this is room taken up front: the default 4096 colliders are
    // reserved in full, while a limit of 1048576 starts with 8192.
    colliders.reserve(std::size_t(std::min(desc.maxColliders, 8192)));
    bodies.reserve(std::size_t(std::min(desc.maxBodies, 2048)));
}

PhysicsWorld::Impl::~Impl() {
    // Bullet objects leave the world before their memory goes.
    bodies.forEach([&](BodySlot& b) {
        if (b.rigid) world.removeRigidBody(b.rigid.get());
    });
    // A collider carrying a body has no static object, so nothing is removed twice.
    colliders.forEach([&](ColliderSlot& c) {
        if (c.staticObject) world.removeCollisionObject(c.staticObject.get());
    });
}

PhysicsWorld::PhysicsWorld(const PhysicsWorldDesc& desc) : impl_(std::make_unique<Impl>(desc)) {}
PhysicsWorld::~PhysicsWorld() = default;

Status PhysicsWorld::step(float seconds) {
    if (!std::isfinite(seconds) || seconds <= 0.0f) return Status::InvalidParam;
    if (impl_->dynamicCount == 0) return Status::Ok;   // nothing could move
    // Zero substeps makes Bullet run one step of exactly `seconds`, with no leftover time carried
    // to the next call.
    impl_->world.stepSimulation(seconds, 0, seconds);
    ++impl_->stepsSimulated;
    return Status::Ok;
}

void PhysicsWorld::setGravity(const glm::vec3& g) {
    if (!isFinite(g)) return;
    impl_->desc.gravity = g;
    impl_->world.setGravity(toBt(g));
    impl_->bodies.forEach([](Impl::BodySlot& b) {
        if (!b.useGravity) b.rigid->setGravity(btVector3(0, 0, 0));
    });
}

glm::vec3 PhysicsWorld::gravity() const { return impl_->desc.gravity; }
void PhysicsWorld::setQueriesHitTriggers(bool hit) { impl_->desc.queriesHitTriggers = hit; }
bool PhysicsWorld::queriesHitTriggers() const { return impl_->desc.queriesHitTriggers; }

void PhysicsWorld::setLayersCollide(int a, int b, bool collide) {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return;
    auto& m = impl_->layerMatrix;
    if (collide) {
        // Both rows are written, so the matrix stays symmetric: for layers 2 and 5, row 2 gets bit
        // 5 and row 5 gets bit 2. That lets layersCollide read a single row.
        m[std::size_t(a)] |= layerBit(b);
        m[std::size_t(b)] |= layerBit(a);
    } else {
        m[std::size_t(a)] &= ~layerBit(b);
        m[std::size_t(b)] &= ~layerBit(a);
    }
}

bool PhysicsWorld::layersCollide(int a, int b) const {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return false;
    return (impl_->layerMatrix[std::size_t(a)] & layerBit(b)) != 0;
}

int PhysicsWorld::colliderCount() const { return int(impl_->colliders.size()); }
int PhysicsWorld::bodyCount() const { return int(impl_->bodies.size()); }
int PhysicsWorld::dynamicBodyCount() const { return impl_->dynamicCount; }
std::uint64_t PhysicsWorld::stepsSimulated() const { return impl_->stepsSimulated; }

}  // namespace sr::physics
