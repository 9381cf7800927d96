#pragma once
// NavMeshSurface: the ground the scene's navmesh is built on (one per
// scene). The nav system builds the mesh when the scene is ready, from this
// terrain and every enabled NavObstacle, and reuses a mesh built from the
// same input earlier in the run (every hunt level shares the map).
//
// The heightfield is placed by the object's position (no rotation or scale:
// the terrain stays Y-up); agents are kept on its height.

#include <memory>

#include "platform/core/Component.h"
#include "platform/nav/NavCrowd.h"
#include "platform/nav/NavMesh.h"
#include "platform/physics/HeightField.h"

namespace sr {

class NavMeshSurface : public ComponentOf<NavMeshSurface> {
public:
    std::shared_ptr<const HeightField> terrain;   ///< the walkable ground
    nav::NavBuildSettings settings;               ///< voxels, agent size, tiles, threads
    int maxAgents = nav::NavCrowd::kDefaultMaxAgents;   ///< crowd pool size
    float maxAgentRadius = 2.0f;                  ///< largest agent radius, metres

    void onEnable() override;
    void onDisable() override;
};

}  // namespace sr
