/*
 * Finds the world point under the reticle. aimHit() casts from rayOrigin() along rayDirection()
 * and takes the first acceptable result, so it relies on hits arriving nearest first. Each call
 * casts afresh, including those through aimDirectionFrom().
 */
#include "platform/riding/Aimer.h"

#include <array>

#include "platform/anim/ModelView.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"

namespace sr {

glm::vec3 Aimer::rayOrigin() const {
    SceneObject* cam = aimCamera.get();
    return cam ? cam->transform().position() : transform().position();
}

glm::vec3 Aimer::rayDirection() const {
    SceneObject* cam = aimCamera.get();
    // Without a camera the object's own forward is used; a camera without a lens gives its forward
    // and ignores screenPoint.
    if (!cam) return transform().forward();
    if (auto* lens = cam->getComponent<CameraLens>()) return lens->rayDirection(screenPoint);
    return cam->transform().forward();
}

glm::vec3 Aimer::aimOriginPosition() const {
    SceneObject* o = aimOrigin.get();
    return o ? o->transform().position() : transform().position();
}

RayHit Aimer::aimHit() const {
    const glm::vec3 origin = rayOrigin();
    const glm::vec3 direction = rayDirection();
    // With the camera 5 m from the hands, a hit at 3 m is passed over and one at 8 m is taken.
    const float originDistance = glm::distance(origin, aimOriginPosition());
    SceneObject* self = rider ? rider.get() : const_cast<SceneObject&>(object()).root();
    std::array<RayHit, kMaxHitsExamined> hits;
    int n = PhysicsSystem::of(const_cast<SceneObject&>(object()))
                .raycastAll(origin, direction, rayLength, aimLayers, triggers, hits.data(), kMaxHitsExamined);
    for (int i = 0; i < n; ++i) {
        const RayHit& h = hits[std::size_t(i)];
        SceneObject* hitObject = h.object();
        if (!hitObject) continue;
        // Covers the root itself and whatever hangs beneath it.
        if (self && (hitObject == self || hitObject->transform().isChildOf(self->transform()))) continue;
        if (glm::distance(origin, h.point) < originDistance) continue;
        return h;
    }
    RayHit miss;
    miss.point = origin + direction * rayLength;
    return miss;
}

glm::vec3 Aimer::aimDirectionFrom(const glm::vec3& from) const { return aimHit().point - from; }

}  // namespace sr
