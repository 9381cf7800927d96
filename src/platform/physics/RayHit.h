#pragma once
// RayHit: what a scene ray cast met, by value: the world point, the surface
// normal, the distance, the collider component, its rigid body, and through
// the collider's transform the hit object and the root of its hierarchy
// (with its tag and name: an animal is a root tagged "Enemy").
//
// A hit "has an object" while its collider is alive. An empty hit (a miss)
// has no collider, a zero point and normal, and the largest float as its
// distance.

#include <limits>

#include <glm/glm.hpp>

#include "platform/core/Ref.h"

namespace sr {

class Collider;
class RigidBody;
class SceneObject;
class Transform;

struct RayHit {
    glm::vec3 point{0.0f};        ///< world metres
    glm::vec3 normal{0.0f};       ///< unit, facing the ray's origin
    float distance = std::numeric_limits<float>::max();   ///< metres from the ray's origin
    Ref<Collider> collider;       ///< what was hit; null on a miss
    Ref<RigidBody> rigidbody;     ///< the collider's body; null when it has none

    /// True while the hit collider exists.
    bool hasObject() const { return bool(collider); }
    /// The hit collider's transform, or null.
    Transform* transform() const;
    /// The hit collider's object, or null.
    SceneObject* object() const;
    /// The root of the hit object's hierarchy (the object itself at the top), or null.
    SceneObject* root() const;
};

}  // namespace sr
