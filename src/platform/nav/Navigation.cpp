/*
 * Forwards navmesh queries to the NavSystem of the engine's target scene, looked up again on every
 * call.
 */
#include "platform/nav/Navigation.h"

#include "platform/core/Engine.h"

namespace sr {

NavSystem& Navigation::system() { return Engine::current().targetScene().system<NavSystem>(); }

nav::SampleResult Navigation::samplePosition(const glm::vec3& point, float maxDistance, nav::AreaMask areaMask) {
    return system().samplePosition(point, maxDistance, areaMask);
}

}  // namespace sr
