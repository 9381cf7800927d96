/*
 * Forwards static ray cast calls to the PhysicsSystem of the engine's target scene. The system is
 * looked up again on every call and not kept here, so calls follow the engine when its target
 * scene changes.
 */
#include "platform/physics/Physics.h"

#include "platform/core/Engine.h"

namespace sr {

PhysicsSystem& Physics::system() { return Engine::current().targetScene().system<PhysicsSystem>(); }

RayHit Physics::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                        physics::LayerMask layerMask, physics::TriggerQuery triggers) {
    return system().raycast(origin, direction, maxDistance, layerMask, triggers);
}

int Physics::raycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                        physics::LayerMask layerMask, physics::TriggerQuery triggers, RayHit* out, int capacity) {
    return system().raycastAll(origin, direction, maxDistance, layerMask, triggers, out, capacity);
}

}  // namespace sr
