#pragma once
// Builds one navmesh tile with Recast: terrain triangles under the tile are
// voxelised, filtered, carved by the obstacle volumes, eroded by the agent
// radius, split into regions and turned into Detour tile data. Internal to
// platform/nav; safe to run on several threads at once (no shared state).

#include <glm/glm.hpp>

#include "platform/nav/NavMesh.h"

namespace sr::nav {

/// The tiling of a build: where tile (0, 0) starts and how big tiles are.
struct TileGrid {
    glm::vec3 origin{0.0f};   ///< min corner: x, z of the terrain, y below its lowest point
    float tileWorld = 0.0f;   ///< tile side, metres
    float height = 0.0f;      ///< vertical extent of the voxel grid, metres
    int tilesX = 0, tilesZ = 0;
};

TileGrid makeTileGrid(const NavBuildInput& input);

struct BuiltTile {
    int tileX = 0, tileZ = 0;
    unsigned char* data = nullptr;   ///< Detour tile data (dtAlloc'd), null for an empty tile
    int size = 0;
    int polygons = 0;
    bool failed = false;
};

/// Builds tile (tileX, tileZ). An empty tile (no walkable ground) succeeds with no data.
void buildTile(const NavBuildInput& input, const TileGrid& grid, int tileX, int tileZ, BuiltTile* out);

/// Our area → Recast's (walkable ground is RC_WALKABLE_AREA, not walkable is RC_NULL_AREA).
unsigned char toRecastArea(int area);
/// Recast's area → ours.
int fromRecastArea(unsigned char recastArea);

}  // namespace sr::nav
