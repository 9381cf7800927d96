/*
 * Turns a scene object's shape fields and transform into the description a physics world needs.
 * Enabling adds the collider to its object's PhysicsSystem and disabling removes it. In between,
 * live_ holds the link, and while its system is null the calls here leave the world untouched.
 */
#include "platform/physics/Collider.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RigidBody.h"

namespace sr {

physics::ColliderDesc Collider::describe() const {
    physics::ColliderDesc d;
    d.shape = shape;
    glm::vec3 half = glm::abs(size) * 0.5f;
    // No half extent falls below 0.1 mm: size (2, 0, -4) gives (1, 0.0001, 2).
    d.halfExtents = glm::max(half, glm::vec3(1e-4f));
    d.radius = radius;
    d.height = height;
    d.axis = direction;
    d.mesh = mesh;
    d.terrain = terrain;
    d.scale = transform().lossyScale();
    shapePose(&d.position, &d.rotation);
    d.layer = std::clamp(object().layer(), 0, physics::kLayerCount - 1);
    d.isTrigger = isTrigger;
    d.owner = const_cast<Collider*>(this);
    return d;
}

void Collider::shapePose(glm::vec3* position, glm::quat* rotation) const {
    const Transform& t = transform();
    // Without a parent, local pose is world pose. The center is scaled before it is rotated: (0,
    // 1, 0) at scale 2 lies 2 m along the object's own Y.
    if (!t.parent()) {   // most moving colliders sit on a root (an animal): no matrices needed
        *rotation = t.localRotation();
        *position = t.localPosition() + t.localRotation() * (center * t.localScale());
        return;
    }
    *rotation = t.rotation();
    *position = center == glm::vec3(0.0f) ? t.position() : t.transformPoint(center);
}

void Collider::refresh() {
    if (live_->system) live_->system->rejoin(*this);   // a collider still waiting to join reads them then
}

void Collider::setTrigger(bool trigger) {
    isTrigger = trigger;
    // Before joining, only the field changes; describe() passes it on later.
    if (live_->system && live_->handle.valid()) live_->system->world().setColliderTrigger(live_->handle, trigger);
}

RigidBody* Collider::attachedRigidbody() const { return object().getComponent<RigidBody>(); }

bool Collider::bounds(glm::vec3* min, glm::vec3* max) const {
    if (!live_->system) return false;
    if (!live_->handle.valid()) live_->system->flushPending();
    // Checked again because the flush may change live_.
    if (!live_->system) return false;
    // Where the last push put it: a step may have held its pose back.
    live_->system->catchUpColliders();
    return live_->system->world().bounds(live_->handle, min, max);
}

void Collider::onEnable() { PhysicsSystem::of(object()).add(*this); }

void Collider::onDisable() {
    if (live_->system) live_->system->remove(*this);
}

}  // namespace sr
