#pragma once
// Navigation: navmesh queries for game code, against the active scene (or
// the scene being built).
//
//   nav::SampleResult s = Navigation::samplePosition(p, 40.0f, 1);
//   if (s.found) spawnAt(s.position);
//   // not found: s.position is p itself, unchanged

#include "platform/nav/NavAgent.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/nav/NavObstacle.h"
#include "platform/nav/NavSystem.h"

namespace sr {

class Navigation {
public:
    /// Nearest navmesh point within `maxDistance` metres on the areas of `areaMask`.
    static nav::SampleResult samplePosition(const glm::vec3& point, float maxDistance, nav::AreaMask areaMask);
    /// The nav system of the active scene (or the one being built).
    static NavSystem& system();
};

}  // namespace sr
