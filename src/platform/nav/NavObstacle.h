#pragma once
// NavObstacle: a box or upright cylinder that the navmesh build carves out
// (a tree trunk, a rock) or, with another area, re-marks (a water hole the
// animals may cross at a higher cost, or not at all). Placed by its
// transform: position, yaw and scale. Read when the mesh is built; moving
// one later does not change the mesh.

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/nav/NavMesh.h"

namespace sr {

class NavObstacle : public ComponentOf<NavObstacle> {
public:
    nav::NavVolume::Shape shape = nav::NavVolume::Shape::Cylinder;
    glm::vec3 center{0.0f};       ///< local offset, metres (cylinder: of its base)
    glm::vec3 size{1.0f};         ///< box: full size, metres
    float radius = 0.5f;          ///< cylinder, metres
    float height = 2.0f;          ///< cylinder, metres
    int area = nav::kNotWalkableArea;

    /// The volume in world space, from the transform.
    nav::NavVolume volume() const;

    void onEnable() override;
    void onDisable() override;
};

}  // namespace sr
