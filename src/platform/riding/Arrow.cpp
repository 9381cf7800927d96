/*
 * Carries one shot from release to removal. launch stores the shot and arms the flight test;
 * onPhysicsStep then casts a ray ahead at each physics step until something is hit, disarms itself
 * and passes the hit to the weapon steps. impactEffects, stickInto and scheduleAfterImpact are the
 * pieces of that impact. Timed sequences end the arrow's life, and they rely on two pieces of
 * shared state: the launch counter and link, which tells a stuck arrow from one still in the air.
 */
#include "platform/riding/Arrow.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RigidBody.h"
#include "platform/riding/Stats.h"
#include "platform/riding/WeaponSteps.h"

namespace sr {
namespace {

// Needs a direction of non-zero length, since it is normalized here. Close to straight up or down
// the usual up axis would be parallel to the view direction and give no usable rotation, so +Z
// takes over as up.
glm::quat facing(const glm::vec3& direction) {
    glm::vec3 d = glm::normalize(direction);
    glm::vec3 up = std::abs(d.y) > 0.999f ? glm::vec3(0.0f, 0.0f, 1.0f) : glm::vec3(0.0f, 1.0f, 0.0f);
    return glm::quatLookAtLH(d, up);
}

}  // namespace

// [SECTION] the shot ----------------------------------------------------------------------------

bool Arrow::launch(float force, const glm::vec3& direction) {
    shotForce = force;
    shotDirection = direction;
    // Counted even when there is no rigid body, so an expiry pending from an earlier launch goes
    // stale in either case.
    ++shot_;
    RigidBody* body = object().getComponent<RigidBody>();
    if (!body) return false;
    // The body is unfrozen and made dynamic before the force is added, because a frozen or
    // kinematic body would not respond to it.
    body->setConstraints(physics::FreezeNone);
    body->setKinematic(false);
    body->setUseGravity(useGravity);
    body->addForce(direction * force, physics::ForceMode::Force);
    flying = true;
    // Starts the travel measurement here; otherwise the first flight test would measure its reach
    // from wherever the last shot left this value.
    previousPosition = transform().position();
    // The direction is unit or zero, so 0.5 separates the two cases: a zero direction keeps the
    // current rotation.
    if (glm::length(direction) > 0.5f) transform().setRotation(facing(direction));
    return true;
}

// Belongs after launch, so that the expiry remembers this shot's number and not the one before.
void Arrow::finishShot() {
    startSequence(expireAfterFlyingAge());
    OnFire.raise();
}

Sequence Arrow::expireAfterFlyingAge() {
    // Remembers which launch this wait belongs to. If shot 1 is launched again as shot 2 during
    // the wait, the first sequence wakes holding 1, sees 2 and leaves the arrow alone.
    std::uint64_t shot = shot_;
    co_await waitSeconds(flyingAge);
    // Still in the air, or never flew (no rigid body): either way it is not
    // left hanging there for the rest of the hunt.
    if (shot == shot_ && !stuck()) {
        flying = false;
        remove(&object());
    }
}

// [SECTION] the flight test ---------------------------------------------------------------------

void Arrow::onPhysicsStep(float) {
    if (!flying) return;
    RigidBody* body = object().getComponent<RigidBody>();
    if (!body) return;
    Transform& t = transform();
    glm::vec3 position = t.position();
    glm::vec3 velocity = body->velocity();
    bool moving = glm::length(velocity) > 1e-3f;
    glm::vec3 along = moving ? velocity : shotDirection;
    // The ray looks ahead from the current position by as much as the last step covered, plus the
    // margin, so at steady speed it spans the next step and thin colliders are not jumped over. An
    // arrow that moved 1.2 m tests the next 1.5 m.
    float reach = glm::distance(position, previousPosition) + kFlightTestReach;
    previousPosition = position;
    if (moving) t.setRotation(facing(velocity));
    // Written as a negated comparison so that a NaN length is turned away along with a zero one.
    if (!(glm::length(along) > 1e-6f) || !std::isfinite(reach)) return;
    RayHit hit = PhysicsSystem::of(object()).raycast(position, along, reach, hitLayers, triggers);
    if (!hit.hasObject()) return;
    // Cleared before the impact step runs, so one flight reports one hit at most.
    flying = false;
    riding::weaponSteps().arrowImpact(*this, hit);
}

// [SECTION] the impact ------------------------------------------------------------------------------

void Arrow::impactEffects(const RayHit& hit) {
    SceneObject* target = hit.object();
    if (!target) return;
    if (RigidBody* body = hit.rigidbody.get(); body && pushRigidBodies)
        body->addForceAtPosition(transform().forward() * shotForce, hit.point);
    // Stats is searched for up the parents, so a hit on a child collider still reaches its owner's
    // health; the interaction hook and damage receiver must sit on the hit object itself.
    if (auto* stats = target->getComponentInParent<Stats>()) stats->applyModifier(-damage);
    if (auto* hook = target->getComponent<Interactable>()) hook->interact();
    if (auto* receiver = target->getComponent<DamageReceiver>()) receiver->receive(transform().forward());
}

void Arrow::stickInto(const RayHit& hit) {
    SceneObject* target = hit.object();
    if (!target) return;
    if (RigidBody* body = object().getComponent<RigidBody>()) {
        body->setConstraints(physics::FreezeAll);
        body->setVelocity(glm::vec3(0.0f));
        body->setAngularVelocity(glm::vec3(0.0f));
    }
    Ref<SceneObject> holder = SceneObject::create(object().name() + "Link", target);
    Transform& h = holder->transform();
    h.setPosition(hit.point);
    // With no rotation of its own, the link's axes line up with the target's, which lets the
    // per-axis inverse scale below cancel exactly.
    h.setLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    glm::vec3 s = target->transform().lossyScale();
    // A target scaled (2, 1, 4) gives the link (0.5, 1, 0.25), so the product is 1 on each axis.
    // The floor of 0.0001 avoids dividing by zero for a flattened target.
    h.setLocalScale(1.0f / glm::max(glm::abs(s), glm::vec3(0.0001f)));
    object().setParent(holder.get(), true);
    Transform& t = transform();
    t.setLocalScale(glm::vec3(1.0f));
    t.setLocalPosition(glm::vec3(0.0f));
    t.translate(t.forward() * penetrationDepth);
    // From here stuck() is true, which keeps the flying-age expiry from removing the arrow;
    // removeAfterImpactAge also reads it to find what to destroy.
    link = holder;
    startSequence(removeAfterImpactAge());
}

void Arrow::scheduleAfterImpact() {
    if (afterImpactDelay > 0.0f) startSequence(afterImpactLater());
    else afterImpact();
}

Sequence Arrow::afterImpactLater() {
    co_await waitSeconds(afterImpactDelay);
    afterImpact();
}

void Arrow::afterImpact() {
    // The arrow rides its link from now on: it leaves the simulation.
    if (auto* body = object().getComponent<RigidBody>()) body->setEnabled(false);
    if (auto* collider = object().getComponent<Collider>()) collider->setEnabled(false);
}

Sequence Arrow::removeAfterImpactAge() {
    co_await waitSeconds(afterImpactAge);
    // The arrow is a child of the link, so destroying the link takes both; without a live link the
    // arrow itself is destroyed.
    remove(link ? link.get() : &object());
}

void Arrow::remove(SceneObject* what) {
    OnRemove.raise();
    SceneObject::destroy(what);
}

}  // namespace sr
