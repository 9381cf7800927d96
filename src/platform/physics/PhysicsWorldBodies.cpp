// PhysicsWorld's rigid bodies: adding and removing them, their settings,
// forces, velocities and poses.
//
// Index:
//   [SECTION] in the world  a body's place in the world, mass, inertia, freezes, swept sphere
//   [SECTION] adding        adding and removing bodies; a body's collider
//   [SECTION] settings      type, mass, gravity, freezes, continuous collision, damping
//   [SECTION] forces        forces, forces at a point and torques, in the four modes
//   [SECTION] velocities    linear and angular, set and read
//   [SECTION] poses         kinematic moves, teleports, the pose, sleep
#include <algorithm>
#include <cmath>

#include "platform/physics/PhysicsWorldImpl.h"

namespace sr::physics {

using detail::BodySlot;
using detail::ColliderSlot;
using detail::kNone;

// [SECTION] in the world --------------------------------------------------------------

void PhysicsWorld::Impl::reinsertBody(BodySlot& b) {
    // The world takes the collision group, the mask and the static or moving state when a body is
    // added, so a change to these reaches it only by removing and adding again. The body object
    // itself survives, with its velocity, damping and user indices.
    world.removeRigidBody(b.rigid.get());
    insertBody(b);
}

// Expects settings and flags to be applied already, because addRigidBody reads the collision
// flags. It leaves the user indices alone; PairFilter and the ray filters read the layer from user
// index 3, not from the group given here.
void PhysicsWorld::Impl::insertBody(BodySlot& b) {
    btRigidBody& r = *b.rigid;
    // A body without a collider keeps group 0 and mask 0. With a collider the group is its layer's
    // bit and the mask admits everything, since PairFilter holds the layer matrix test.
    int group = 0, mask = 0;
    if (b.collider != kNone) {
        group = groupOf(collider(b.collider).desc.layer);
        mask = btBroadphaseProxy::AllFilter;
    }
    world.addRigidBody(&r, group, mask);
    if (!b.useGravity) r.setGravity(btVector3(0, 0, 0));
    // Kinematic bodies are kept out of Bullet's sleeping, so the step goes on deriving their
    // velocity from their poses. Other bodies are woken to react to the change.
    if (b.type == BodyType::Kinematic) r.setActivationState(DISABLE_DEACTIVATION);
    else r.activate(true);
}

btVector3 PhysicsWorld::Impl::inertiaFor(const BodySlot& b, btCollisionShape* shape) const {
    btVector3 inertia(0, 0, 0);
    if (b.collider == kNone || !shape || shape->isConcave()) {
        // For a mass of 10 this gives 0.4 * 10 * 0.01 = 0.04 on each axis. Zero would make Bullet
        // store a zero inverse inertia, and torques would then have no effect. Concave shapes come
        // here too, as Bullet's triangle meshes do not calculate an inertia.
        float i = 0.4f * b.mass * 0.1f * 0.1f;   // a 0.1 m solid ball: shapeless bodies still turn
        inertia.setValue(i, i, i);
    } else {
        shape->calculateLocalInertia(b.mass, inertia);
    }
    return inertia;
}

// Pushes the slot's settings into the Bullet body, with mass before flags and gravity. Inserting
// the body is left to the caller and has to follow, as insertion reads the flags set here.
void PhysicsWorld::Impl::applyBodySettings(BodySlot& b) {
    btRigidBody& r = *b.rigid;
    btCollisionShape* shape = r.getCollisionShape();
    // setMassProps(0) marks a body static; a kinematic body must not be
    // (the world would put it to sleep), so flags are set after it.
    if (b.type == BodyType::Kinematic) {
        r.setMassProps(0.0f, btVector3(0, 0, 0));
        // Speed left from a dynamic phase is dropped; from here on the velocity follows from the
        // poses given.
        r.setLinearVelocity(btVector3(0, 0, 0));
        r.setAngularVelocity(btVector3(0, 0, 0));
    } else {
        r.setMassProps(b.mass, inertiaFor(b, shape));
    }
    // Only the static and kinematic bits are rewritten, so a trigger's CF_NO_CONTACT_RESPONSE
    // survives a change of type.
    int flags = r.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (b.type == BodyType::Kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    r.setCollisionFlags(flags);
    // setMassProps changes only the local inverse inertia; this brings the world-space tensor in
    // line with it.
    r.updateInertiaTensor();
    // Without this flag, adding the body or changing the world's gravity would overwrite the
    // body's own zero gravity.
    int rigidFlags = r.getFlags() & ~BT_DISABLE_WORLD_GRAVITY;
    if (!b.useGravity) rigidFlags |= BT_DISABLE_WORLD_GRAVITY;
    r.setFlags(rigidFlags);
    // Bullet turns this acceleration into a force using the current mass, so it comes after
    // setMassProps.
    r.setGravity(b.useGravity ? world.getGravity() : btVector3(0, 0, 0));
    applyFreeze(b);
    applyCcd(b);
}

// Each freeze bit becomes a factor of 0 on its world axis, a clear bit a factor of 1. With X and Z
// positions frozen the linear factor is (0, 1, 0), and a velocity of (3, -2, 1) becomes (0, -2,
// 0). Unfreezing does not bring back the lost speed.
void PhysicsWorld::Impl::applyFreeze(BodySlot& b) {
    btRigidBody& r = *b.rigid;
    auto keep = [&](std::uint8_t bit) { return (b.freeze & bit) ? 0.0f : 1.0f; };
    btVector3 lin(keep(FreezePositionX), keep(FreezePositionY), keep(FreezePositionZ));
    btVector3 ang(keep(FreezeRotationX), keep(FreezeRotationY), keep(FreezeRotationZ));
    r.setLinearFactor(lin);
    r.setAngularFactor(ang);
    // A frozen axis also stops moving along it now, not only for new forces.
    r.setLinearVelocity(r.getLinearVelocity() * lin);
    r.setAngularVelocity(r.getAngularVelocity() * ang);
}

void PhysicsWorld::Impl::applyCcd(BodySlot& b) {
    btRigidBody& r = *b.rigid;
    // A motion threshold of 0 is Bullet's way of turning the sweep off. A shapeless body has no
    // extent to derive a radius from.
    if (!b.ccd || b.collider == kNone) {
        r.setCcdMotionThreshold(0.0f);
        r.setCcdSweptSphereRadius(0.0f);
        return;
    }
    // A sphere inside the shape is swept along fast motion: half the thinnest extent.
    btVector3 lo, hi;
    // Bounds are taken at the identity pose, so the radius does not depend on how the body is
    // turned. It belongs to the current shape and has to be derived again when the shape changes.
    r.getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
    btVector3 e = hi - lo;
    // Bounds of 1 x 0.2 x 2 m give a radius of 0.1 m. The 0.005 m floor keeps the threshold above
    // 0 for very flat shapes, since 0 would switch the sweep off.
    float radius = std::max(0.005f, 0.5f * float(std::min({e.x(), e.y(), e.z()})));
    r.setCcdSweptSphereRadius(radius);
    r.setCcdMotionThreshold(radius);
}

// [SECTION] adding --------------------------------------------------------------------

Status PhysicsWorld::addBody(ColliderHandle collider, const BodyDesc& desc, BodyHandle* out) {
    // Every rejection comes before the world or the collider is touched, so a failed call has
    // nothing to undo and leaves the caller an empty handle.
    if (out) *out = {};
    // Mass is checked for kinematic bodies too: the slot keeps it, and a later switch to Dynamic
    // uses it.
    if (!std::isfinite(desc.mass) || desc.mass <= 0.0f) return Status::InvalidParam;
    if (!std::isfinite(desc.linearDamping) || !std::isfinite(desc.angularDamping)) return Status::InvalidParam;
    ColliderSlot* c = nullptr;
    if (collider.valid()) {
        c = impl_->get(collider);
        if (!c) return Status::InvalidHandle;
        // A collider belongs to one body at most.
        if (c->body != kNone) return Status::WrongKind;
        if (c->desc.shape == ShapeKind::Terrain) return Status::WrongKind;
        if (c->desc.shape == ShapeKind::Mesh && desc.type == BodyType::Dynamic) return Status::WrongKind;
    } else if (!isFinite(desc.position) || !isFinite(desc.rotation)) {
        return Status::InvalidParam;
    }
    BodyHandle handle;
    if (impl_->bodies.add({}, &handle) != PoolStatus::Ok) return Status::PoolFull;
    const int index = int(handle.index);
    BodySlot& b = *impl_->get(handle);
    b.type = desc.type;
    b.mass = desc.mass;
    b.useGravity = desc.useGravity;
    b.freeze = desc.freeze;
    b.ccd = desc.continuousCollision;
    b.collider = c ? int(collider.index) : kNone;

    // With a collider the body starts at the collider's pose and the description's pose is
    // ignored. The transform is copied now, before the static object is taken out of the world
    // below.
    btTransform start = c ? c->object->getWorldTransform() : toBt(desc.position, desc.rotation);
    btCollisionShape* shape = c ? c->shape : &impl_->emptyShape;
    // The zero inertia is only a placeholder; applyBodySettings sets the real one before the body
    // enters the world.
    btRigidBody::btRigidBodyConstructionInfo info(desc.mass, nullptr, shape, btVector3(0, 0, 0));
    info.m_startWorldTransform = start;
    info.m_linearDamping = std::clamp(desc.linearDamping, 0.0f, 1.0f);
    info.m_angularDamping = std::clamp(desc.angularDamping, 0.0f, 1.0f);
    b.rigid = std::make_unique<btRigidBody>(info);
    btRigidBody& r = *b.rigid;
    // These indices lead from a Bullet object back to its slots, and raycasts and the pair filter
    // depend on them.
    r.setUserIndex(b.collider);
    r.setUserIndex2(index);
    if (c) {
        r.setUserIndex3(c->desc.layer);
        r.setUserPointer(c->desc.owner);
        if (c->desc.isTrigger) r.setCollisionFlags(r.getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        // The static object has to leave the world before the body replaces it in `object`, or the
        // collider would be present twice.
        impl_->removeStaticFromWorld(*c);
        c->object = &r;
        c->body = index;
    } else {
        // A negative layer makes both PairFilter and the ray filter skip the body.
        r.setUserIndex3(kNone);
    }
    // Comes before addRigidBody, which must see the final static, kinematic and gravity flags.
    impl_->applyBodySettings(b);
    int group = c ? Impl::groupOf(c->desc.layer) : 0;
    int mask = c ? int(btBroadphaseProxy::AllFilter) : 0;
    impl_->world.addRigidBody(&r, group, mask);
    if (!b.useGravity) r.setGravity(btVector3(0, 0, 0));
    if (b.type == BodyType::Kinematic) r.setActivationState(DISABLE_DEACTIVATION);
    else ++impl_->dynamicCount;
    if (out) *out = handle;
    return Status::Ok;
}

Status PhysicsWorld::removeBody(BodyHandle h) {
    BodySlot* b = impl_->get(h);
    if (!b) return Status::InvalidHandle;
    // Copied by value, because the collider outlives the body and goes back into the world as a
    // static object at this pose.
    btTransform last = b->rigid->getWorldTransform();
    impl_->world.removeRigidBody(b->rigid.get());
    if (b->type == BodyType::Dynamic) --impl_->dynamicCount;
    if (b->collider != kNone) {
        ColliderSlot& c = impl_->collider(b->collider);
        c.body = kNone;
        // `object` pointed at this body, so it is cleared before the collider gets its static
        // object again.
        c.object = nullptr;
        impl_->addStaticToWorld(c, b->collider, last);
    }
    impl_->bodies.remove(h);
    return Status::Ok;
}

bool PhysicsWorld::isValid(BodyHandle h) const { return impl_->get(h) != nullptr; }

ColliderHandle PhysicsWorld::colliderOf(BodyHandle h) const {
    const BodySlot* b = impl_->get(h);
    // A stale handle and a body without a collider both give an empty handle.
    return b ? impl_->colliderHandle(b->collider) : ColliderHandle{};
}

// [SECTION] settings ------------------------------------------------------------------

Status PhysicsWorld::setBodyType(BodyHandle h, BodyType type) {
    BodySlot* b = impl_->get(h);
    if (!b) return Status::InvalidHandle;
    // Returning early also keeps dynamicCount right, as the count below assumes that the type
    // really changes.
    if (b->type == type) return Status::Ok;
    if (type == BodyType::Dynamic && b->collider != kNone &&
        impl_->collider(b->collider).desc.shape == ShapeKind::Mesh)
        return Status::WrongKind;
    impl_->dynamicCount += (type == BodyType::Dynamic) ? 1 : -1;
    b->type = type;
    // A kinematic body is in DISABLE_DEACTIVATION, a state that setActivationState and activate
    // cannot leave; only the forced call lets the body sleep again.
    if (type == BodyType::Dynamic) b->rigid->forceActivationState(ACTIVE_TAG);
    impl_->applyBodySettings(*b);
    impl_->reinsertBody(*b);
    return Status::Ok;
}

// For a kinematic body the mass is only stored, and takes effect when the body becomes Dynamic.
// The inertia is recomputed along with it because it scales with mass.
Status PhysicsWorld::setMass(BodyHandle h, float kg) {
    BodySlot* b = impl_->get(h);
    if (!b) return Status::InvalidHandle;
    if (!std::isfinite(kg) || kg <= 0.0f) return Status::InvalidParam;
    b->mass = kg;
    if (b->type == BodyType::Dynamic) {
        b->rigid->setMassProps(kg, impl_->inertiaFor(*b, b->rigid->getCollisionShape()));
        b->rigid->updateInertiaTensor();
    }
    return Status::Ok;
}

Status PhysicsWorld::setUseGravity(BodyHandle h, bool useGravity) {
    BodySlot* b = impl_->get(h);
    if (!b) return Status::InvalidHandle;
    b->useGravity = useGravity;
    btRigidBody& r = *b->rigid;
    int flags = r.getFlags() & ~BT_DISABLE_WORLD_GRAVITY;
    if (!useGravity) flags |= BT_DISABLE_WORLD_GRAVITY;
    r.setFlags(flags);
    r.setGravity(useGravity ? impl_->world.getGravity() : btVector3(0, 0, 0));
    // A sleeping body would otherwise not respond to the new gravity until something else woke it.
    r.activate(true);
    return Status::Ok;
}

Status PhysicsWorld::setFreeze(BodyHandle h, std::uint8_t freezeFlags) {
    BodySlot* b = impl_->get(h);
    if (!b) return Status::InvalidHandle;
    // Bits outside FreezeAll are dropped before the flags are stored.
    b->freeze = freezeFlags & FreezeAll;
    Impl::applyFreeze(*b);
    return Status::Ok;
}

Status PhysicsWorld::setContinuousCollision(BodyHandle h, bool enabled) {
    BodySlot* b = impl_->get(h);
    if (!b) return Status::InvalidHandle;
    b->ccd = enabled;
    Impl::applyCcd(*b);
    return Status::Ok;
}

Status PhysicsWorld::setDamping(BodyHandle h, float linear, float angular) {
    BodySlot* b = impl_->get(h);
    if (!b) return Status::InvalidHandle;
    if (!std::isfinite(linear) || !std::isfinite(angular)) return Status::InvalidParam;
    // Values outside 0 to 1 are clamped, not rejected: -0.5 becomes 0 and 3 becomes 1. The slot
    // has no copy; damping lives in the Bullet body.
    b->rigid->setDamping(std::clamp(linear, 0.0f, 1.0f), std::clamp(angular, 0.0f, 1.0f));
    return Status::Ok;
}

// [SECTION] forces --------------------------------------------------------------------

namespace {
// Converts a mode's vector into what Bullet takes: a force (continuous) or an impulse (at once).
struct BulletPush {
    btVector3 value;
    bool impulse;
};
// Bullet divides by mass when it applies a push, so the mass-free modes multiply by it first. For
// a mass of 2, a VelocityChange of 3 becomes an impulse of 6, which changes the speed by 3.
BulletPush toPush(const glm::vec3& v, ForceMode mode, float mass) {
    switch (mode) {
        case ForceMode::Force: return {toBt(v), false};
        case ForceMode::Acceleration: return {toBt(v * mass), false};
        case ForceMode::Impulse: return {toBt(v), true};
        case ForceMode::VelocityChange: return {toBt(v * mass), true};
    }
    return {toBt(v), false};
}
}  // namespace

Status PhysicsWorld::addForce(BodyHandle h, const glm::vec3& force, ForceMode mode) {
    BodySlot* b = impl_->get(h);
    if (!b) return Status::InvalidHandle;
    if (!isFinite(force)) return Status::InvalidParam;
    if (b->type != BodyType::Dynamic) return Status::WrongKind;
    // Uses the slot's mass, which matches the Bullet body's while the type is Dynamic.
    BulletPush p = toPush(force, mode, b->mass);
    if (p.impulse) b->rigid->applyCentralImpulse(p.value);
    else b->rigid->applyCentralForce(p.value);
    b->rigid->activate(true);
    return Status::Ok;
}

Status PhysicsWorld::addForceAtPosition(BodyHandle h, const glm::vec3& force, const glm::vec3& worldPoint,
                                        ForceMode mode) {
    BodySlot* b = impl_->get(h);
    if (!b) return Status::InvalidHandle;
    if (!isFinite(force) || !isFinite(worldPoint)) return Status::InvalidParam;
    if (b->type != BodyType::Dynamic) return Status::WrongKind;
    // Bullet wants the lever arm from the centre of mass, in world axes. A force of (0, 10, 0) at
    // an arm of (2, 0, 0) adds a torque of (0, 0, 20).
    btVector3 rel = toBt(worldPoint) - b->rigid->getCenterOfMassPosition();
    BulletPush p = toPush(force, mode, b->mass);
    if (p.impulse) b->rigid->applyImpulse(p.value, rel);
    else b->rigid->applyForce(p.value, rel);
    b->rigid->activate(true);
    return Status::Ok;
}

Status PhysicsWorld::addTorque(BodyHandle h, const glm::vec3& torque, ForceMode mode) {
    BodySlot* b = impl_->get(h);
    if (!b) return Status::InvalidHandle;
    if (!isFinite(torque)) return Status::InvalidParam;
    if (b->type != BodyType::Dynamic) return Status::WrongKind;
    btRigidBody& r = *b->rigid;
    btVector3 t = toBt(torque);
    // Mass-free modes scale by the inertia, so the angular change is what was asked.
    bool massFree = mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange;
    if (massFree) {
        btVector3 inv = r.getInvInertiaDiagLocal();
        // An axis with zero inverse inertia cannot turn, so it gets 0 in place of a division by
        // zero.
        btVector3 inertia(inv.x() > 0 ? 1 / inv.x() : 0, inv.y() > 0 ? 1 / inv.y() : 0, inv.z() > 0 ? 1 / inv.z() : 0);
        // The inertia is diagonal only in the body's own axes, so the vector is rotated into them,
        // scaled and rotated back. With no rotation and an inverse inertia of 2 on x, a
        // VelocityChange of 1 becomes an impulse of 0.5, and 0.5 * 2 gives the 1 asked for.
        t = r.getWorldTransform().getBasis() * (inertia * (r.getWorldTransform().getBasis().transpose() * t));
    }
    if (mode == ForceMode::Impulse || mode == ForceMode::VelocityChange) r.applyTorqueImpulse(t);
    else r.applyTorque(t);
    r.activate(true);
    return Status::Ok;
}

// [SECTION] velocities ----------------------------------------------------------------

Status PhysicsWorld::setVelocity(BodyHandle h, const glm::vec3& v) {
    BodySlot* b = impl_->get(h);
    if (!b) return Status::InvalidHandle;
    if (!isFinite(v)) return Status::InvalidParam;
    // The factor zeroes the frozen axes, so setting a velocity cannot get round a freeze.
    b->rigid->setLinearVelocity(toBt(v) * b->rigid->getLinearFactor());
    b->rigid->activate(true);
    return Status::Ok;
}

Status PhysicsWorld::setAngularVelocity(BodyHandle h, const glm::vec3& w) {
    BodySlot* b = impl_->get(h);
    if (!b) return Status::InvalidHandle;
    if (!isFinite(w)) return Status::InvalidParam;
    b->rigid->setAngularVelocity(toBt(w) * b->rigid->getAngularFactor());
    b->rigid->activate(true);
    return Status::Ok;
}

glm::vec3 PhysicsWorld::velocity(BodyHandle h) const {
    const BodySlot* b = impl_->get(h);
    // An invalid handle reads as zero, the same as a body at rest; isValid tells them apart.
    return b ? toGlm(b->rigid->getLinearVelocity()) : glm::vec3(0.0f);
}

glm::vec3 PhysicsWorld::angularVelocity(BodyHandle h) const {
    const BodySlot* b = impl_->get(h);
    return b ? toGlm(b->rigid->getAngularVelocity()) : glm::vec3(0.0f);
}

// [SECTION] poses ---------------------------------------------------------------------

Status PhysicsWorld::moveKinematic(BodyHandle h, const glm::vec3& position, const glm::quat& rotation) {
    BodySlot* b = impl_->get(h);
    if (!b) return Status::InvalidHandle;
    if (b->type != BodyType::Kinematic) return Status::WrongKind;
    if (!isFinite(position) || !isFinite(rotation)) return Status::InvalidParam;
    btRigidBody& r = *b->rigid;
    // The step derives the body's velocity from its last pose to this one.
    r.setInterpolationWorldTransform(r.getWorldTransform());
    // The old pose has to be saved above before this overwrites it. A move of 0.1 m followed by a
    // 0.02 s step gives a velocity of 5 m/s.
    r.setWorldTransform(toBt(position, rotation));
    impl_->world.updateSingleAabb(&r);   // rays see it even when no step runs
    return Status::Ok;
}

Status PhysicsWorld::teleport(BodyHandle h, const glm::vec3& position, const glm::quat& rotation) {
    BodySlot* b = impl_->get(h);
    if (!b) return Status::InvalidHandle;
    if (!isFinite(position) || !isFinite(rotation)) return Status::InvalidParam;
    btRigidBody& r = *b->rigid;
    btTransform t = toBt(position, rotation);
    r.setWorldTransform(t);
    // Both transforms get the new pose, so the step sees no movement between them and a kinematic
    // body gains no velocity from the jump. A dynamic body keeps the velocity it had.
    r.setInterpolationWorldTransform(t);
    impl_->world.updateSingleAabb(&r);
    if (b->type == BodyType::Dynamic) r.activate(true);
    return Status::Ok;
}

bool PhysicsWorld::pose(BodyHandle h, glm::vec3* position, glm::quat* rotation) const {
    const BodySlot* b = impl_->get(h);
    if (!b) return false;
    const btTransform& t = b->rigid->getWorldTransform();
    // Either output may be null. For an invalid handle neither is written.
    if (position) *position = toGlm(t.getOrigin());
    if (rotation) *rotation = toGlm(t.getRotation());
    return true;
}

bool PhysicsWorld::isSleeping(BodyHandle h) const {
    const BodySlot* b = impl_->get(h);
    // Only a body Bullet has actually put to sleep counts, not one that merely wants to. Invalid
    // handles give false.
    return b && b->rigid->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace sr::physics
