/*
 * Forwards a component's settings and motion calls to its body in the physics world. Setters write
 * the public field and then call applyChangedFields, which compares the fields with the copies in
 * live_ and sends only the differences. Forces and velocities go through withBody instead. Both
 * paths first flush the system's pending work if the handle is not yet valid, and do nothing if
 * there is still no system or body.
 */
#include "platform/physics/RigidBody.h"

#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"

namespace sr {

namespace {
// A world call on the body; one enabled but not yet in the world joins first
// (a freshly spawned arrow may be shot in the frame it appears).
template <class Fn>
void withBody(PhysicsSystem* system, const physics::BodyHandle& h, Fn&& fn) {
    if (!system) return;
    // The handle is a reference to the one in live_, so the check below sees a body that this
    // flush has just added.
    if (!h.valid()) system->flushPending();
    if (h.valid()) fn(system->world(), h);
}
}  // namespace

void RigidBody::setKinematic(bool kinematic) {
    isKinematic = kinematic;
    applyChangedFields();
}

void RigidBody::setUseGravity(bool gravity) {
    useGravity = gravity;
    applyChangedFields();
}

void RigidBody::setConstraints(std::uint8_t freezeFlags) {
    constraints = freezeFlags;
    applyChangedFields();
}

void RigidBody::setContinuousCollision(bool enabled) {
    continuousCollision = enabled;
    applyChangedFields();
}

void RigidBody::setMass(float kg) {
    // Written as a negated comparison so that NaN is refused along with zero and negative values;
    // the old mass then stays.
    if (!(kg > 0.0f)) return;
    mass = kg;
    applyChangedFields();
}

void RigidBody::applyChangedFields() {
    Live& l = *live_;
    if (l.system && !l.handle.valid()) l.system->flushPending();   // joins with the fields as they are now
    if (!l.system || !l.handle.valid()) return;
    physics::PhysicsWorld& w = l.system->world();
    // Each copy in live_ is updated together with its world call, so a second call with unchanged
    // fields sends nothing.
    if (isKinematic != l.kinematic) {
        l.kinematic = isKinematic;
        w.setBodyType(l.handle, isKinematic ? physics::BodyType::Kinematic : physics::BodyType::Dynamic);
    }
    if (useGravity != l.gravity) {
        l.gravity = useGravity;
        w.setUseGravity(l.handle, useGravity);
    }
    if (constraints != l.constraints) {
        l.constraints = constraints;
        w.setFreeze(l.handle, constraints);
    }
    if (continuousCollision != l.ccd) {
        l.ccd = continuousCollision;
        w.setContinuousCollision(l.handle, continuousCollision);
    }
    // A mass written directly to the field skips setMass's check, so it is tested again here: with
    // a field of 0 the world keeps its last mass.
    if (mass != l.mass && mass > 0.0f) {
        l.mass = mass;
        w.setMass(l.handle, mass);
    }
}

void RigidBody::addForce(const glm::vec3& force, physics::ForceMode mode) {
    withBody(live_->system, live_->handle, [&](physics::PhysicsWorld& w, physics::BodyHandle h) { w.addForce(h, force, mode); });
}

void RigidBody::addForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint, physics::ForceMode mode) {
    withBody(live_->system, live_->handle, [&](physics::PhysicsWorld& w, physics::BodyHandle h) {
        w.addForceAtPosition(h, force, worldPoint, mode);
    });
}

void RigidBody::addTorque(const glm::vec3& torque, physics::ForceMode mode) {
    withBody(live_->system, live_->handle, [&](physics::PhysicsWorld& w, physics::BodyHandle h) { w.addTorque(h, torque, mode); });
}

// Reads zero when there is no body to ask. Though const, it can make a waiting body join the
// world, because withBody flushes.
glm::vec3 RigidBody::velocity() const {
    glm::vec3 v(0.0f);
    withBody(live_->system, live_->handle, [&](physics::PhysicsWorld& w, physics::BodyHandle h) { v = w.velocity(h); });
    return v;
}

void RigidBody::setVelocity(const glm::vec3& v) {
    withBody(live_->system, live_->handle, [&](physics::PhysicsWorld& w, physics::BodyHandle h) { w.setVelocity(h, v); });
}

glm::vec3 RigidBody::angularVelocity() const {
    glm::vec3 v(0.0f);
    withBody(live_->system, live_->handle,
             [&](physics::PhysicsWorld& w, physics::BodyHandle h) { v = w.angularVelocity(h); });
    return v;
}

void RigidBody::setAngularVelocity(const glm::vec3& w) {
    withBody(live_->system, live_->handle,
            [&](physics::PhysicsWorld& world, physics::BodyHandle h) { world.setAngularVelocity(h, w); });
}

// Unlike the velocity getters, this does not flush pending bodies; without a system it answers
// false.
bool RigidBody::isSleeping() const { return live_->system && live_->system->world().isSleeping(live_->handle); }

Collider* RigidBody::collider() const { return object().getComponent<Collider>(); }

void RigidBody::onEnable() { PhysicsSystem::of(object()).add(*this); }

void RigidBody::onDisable() {
    // The system pointer is null when the component is not attached to one, and then there is
    // nothing to remove.
    if (live_->system) live_->system->remove(*this);
}

}  // namespace sr
