#pragma once
// NavMesh: where the animals can walk, built by Recast from the terrain
// heightfield and the obstacles standing on it, queried through Detour.
//
// [SECTION] Index
//   NavVolume         a box or upright cylinder that carves or re-marks the mesh
//   NavBuildSettings  voxel size, agent size, tiling, threads
//   NavBuildInput     terrain + volumes + settings
//   NavMesh           build (tiles in parallel), sampling, area costs
//
// [SECTION] Contracts
//   - The mesh is tiled; tiles are built on worker threads (std::thread, one
//     per usable core (the CPU affinity) up to the tile count) and joined before `build` returns. The
//     finished mesh is used from the main thread only.
//   - Volumes with area kNotWalkableArea are carved out before the walkable
//     area shrinks by the agent radius, so agents keep their radius clear of
//     obstacles. Other areas re-mark what lies inside them.
//   - `samplePosition` finds the nearest point of the mesh within a distance,
//     on the given areas; when nothing is found it reports the query point
//     unchanged (see SampleResult). Its cost is bounded by the map: the
//     search never reaches past the mesh's bounds, however far it is asked to.
//   - The same input always builds the same mesh: `inputHash` identifies it,
//     so the nav system builds the hunt map once per run and reuses it.
//
// [SECTION] Budgets (bench/nav, this machine class; see docs/nav.md)
//   build, 256 m terrain at 0.5 m cells   ~190 ms on one thread; <= 150 ms
//                                          in parallel (the hunt scene build budget)
//   samplePosition within 40 m            tens of microseconds (spawn, wander picks)

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/nav/NavTypes.h"
#include "platform/physics/HeightField.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace sr::nav {

struct NavVolume {
    enum class Shape : std::uint8_t { Box, Cylinder };
    Shape shape = Shape::Box;
    glm::vec3 center{0.0f};        ///< box centre / cylinder base centre, world metres
    glm::vec3 halfExtents{0.5f};   ///< box, metres
    float yawDegrees = 0.0f;       ///< box turn about +Y
    float radius = 0.5f;           ///< cylinder, metres
    float height = 2.0f;           ///< cylinder, metres upward from center
    int area = kNotWalkableArea;   ///< [Limit: 0..15]
};

struct NavBuildSettings {
    float cellSize = 0.5f;              ///< voxel width, metres [Limit: > 0]
    float cellHeight = 0.2f;            ///< voxel height, metres [Limit: > 0]
    float agentRadius = 0.5f;           ///< clearance kept from edges and obstacles, metres
    float agentHeight = 2.0f;           ///< headroom needed, metres
    float agentMaxClimb = 0.9f;         ///< step height an agent walks up, metres
    float agentMaxSlopeDegrees = 45.0f; ///< steeper ground is not walkable
    int tileSizeCells = 64;             ///< cells per tile side [Limit: 16..512]
    float maxEdgeLength = 12.0f;        ///< metres
    float maxSimplificationError = 1.3f;///< contour deviation, cells
    float minRegionSize = 8.0f;         ///< smaller islands are dropped, cells per side
    float mergeRegionSize = 20.0f;      ///< smaller regions merge with neighbours, cells per side
    float detailSampleDistance = 6.0f;  ///< height samples of the detail mesh, cells apart
    float detailSampleMaxError = 1.0f;  ///< detail mesh height error, cell heights
    int threads = 0;                    ///< tile builders; 0: one per usable core (CPU affinity), 1: serial
};

struct NavBuildInput {
    std::shared_ptr<const HeightField> terrain;   ///< the walkable ground [Limit: valid()]
    std::vector<NavVolume> volumes;
    NavBuildSettings settings;
};

struct NavBuildStats {
    int tiles = 0;            ///< tiles with polygons
    int polygons = 0;
    int threads = 0;          ///< builders used
    double milliseconds = 0;  ///< wall time of the build
};

class NavMesh {
public:
    static constexpr int kMaxQueryNodes = 2048;   ///< node pool of the mesh's own query

    /// Builds a mesh. On failure `*out` is left empty.
    static Status build(const NavBuildInput& input, std::unique_ptr<NavMesh>* out, NavBuildStats* stats = nullptr);
    /// A digest of everything that shapes the mesh (terrain, volumes, settings).
    static std::uint64_t inputHash(const NavBuildInput& input);

    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    /// Nearest point of the mesh within `maxDistance` metres of `point`, on
    /// the areas in `areaMask`. Not found: the query point itself, unchanged.
    SampleResult samplePosition(const glm::vec3& point, float maxDistance, AreaMask areaMask) const;

    /// Cost multiplier of walking an area [Limit: >= 1]. Default 1 for all.
    void setAreaCost(int area, float cost);
    float areaCost(int area) const;

    glm::vec3 boundsMin() const { return boundsMin_; }   ///< world metres
    glm::vec3 boundsMax() const { return boundsMax_; }
    int tileCount() const;
    int polygonCount() const;
    const NavBuildSettings& settings() const { return settings_; }

    // --- for NavCrowd --------------------------------------------------------------
    dtNavMesh* detour() const { return mesh_; }
    /// A filter for the given areas with this mesh's area costs (caller-owned).
    void fillFilter(AreaMask areaMask, dtQueryFilter* filter) const;

private:
    NavMesh();
    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;   // the mesh's own query: samplePosition, main thread
    NavBuildSettings settings_;
    glm::vec3 boundsMin_{0.0f}, boundsMax_{0.0f};
    float areaCosts_[kAreaCount];
};

}  // namespace sr::nav
