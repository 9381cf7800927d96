#pragma once
// Physics: scene ray casts for game code, against the active scene (or the
// scene being built). Thin forwarding to that scene's PhysicsSystem.
//
//   RayHit hit = Physics::raycast(eye, forward, 200.0f, mask);
//   if (hit.hasObject() && hit.root()->tag() == "Enemy") ...

#include <limits>

#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RayHit.h"
#include "platform/physics/RigidBody.h"

namespace sr {

class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    static RayHit raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance = kInfinity,
                          physics::LayerMask layerMask = physics::kDefaultRaycastLayers,
                          physics::TriggerQuery triggers = physics::TriggerQuery::UseGlobal);
    static int raycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                          physics::LayerMask layerMask, physics::TriggerQuery triggers, RayHit* out, int capacity);
    static void setQueriesHitTriggers(bool hit) { PhysicsSystem::setQueriesHitTriggers(hit); }
    static bool queriesHitTriggers() { return PhysicsSystem::queriesHitTriggers(); }
    /// The physics system of the active scene (or the one being built).
    static PhysicsSystem& system();
};

}  // namespace sr
