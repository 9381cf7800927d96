/*
 * Turns an obstacle's transform and fields into a world-space volume, and enrolls it with the
 * scene's NavSystem while enabled.
 */
#include "platform/nav/NavObstacle.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/nav/NavSystem.h"

namespace sr {

nav::NavVolume NavObstacle::volume() const {
    const Transform& t = transform();
    // Mirrored scales count by size.
    glm::vec3 scale = glm::abs(t.lossyScale());
    glm::vec3 forward = t.rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
    nav::NavVolume v;
    v.shape = shape;
    v.area = area;
    v.center = t.transformPoint(center);
    v.yawDegrees = glm::degrees(std::atan2(forward.x, forward.z));
    v.halfExtents = glm::abs(size) * 0.5f * scale;
    // A cylinder stays round, so the larger horizontal scale wins: radius 0.5 under scale (2, 1,
    // 3) becomes 1.5.
    v.radius = radius * std::max(scale.x, scale.z);
    v.height = height * scale.y;
    return v;
}

void NavObstacle::onEnable() { NavSystem::of(object()).add(*this); }

void NavObstacle::onDisable() {
    if (Scene* s = object().scene())
        if (NavSystem* n = s->findSystem<NavSystem>()) n->remove(*this);
}

}  // namespace sr
