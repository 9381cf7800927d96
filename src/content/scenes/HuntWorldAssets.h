#pragma once
// What the hunt world is made of, built once per run and shared by every
// hunt (every level plays on the same map): the terrain and its grids, the
// scattered props, the models of the animals, horses, rider and weapons,
// their clips, and the small meshes of markers and effects. Internal to the
// hunt world's content files (HuntWorld*.cpp).
//
// The drawn geometry is kept hollow (render/MeshData.h): the ground tiles,
// the water, the props and the grass hold only their makers; the models
// hold their parts' names and pivots, and an animal its parts' triangles,
// which a shot is traced against. A display makes the rest when it uploads
// it, so a headless run never builds it and a window keeps only the GPU copy.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "content/art/Scatter.h"
#include "content/art/Terrain.h"
#include "platform/anim/AnimationClip.h"
#include "platform/physics/HeightField.h"
#include "platform/render/MeshData.h"
#include "run/StoredKeys.h"

namespace sr::content::huntworld {

// Collision layers of the hunt (named at build).
inline constexpr int kTerrainLayer = 8;
inline constexpr int kAnimalLayer = 9;
inline constexpr int kSceneryLayer = 10;

/// What an aim ray, a bullet or an arrow can hit: ground, animals, trees, rocks.
std::uint32_t shotLayers();
void nameLayers();

/// Where the rider starts and which way he faces (degrees about +Y).
inline constexpr glm::vec3 kRiderStart{0.0f, 0.0f, -70.0f};
inline constexpr float kRiderStartHeading = 0.0f;

/// One species: its model, clips and the values its template carries.
struct SpeciesAsset {
    std::string name;
    std::shared_ptr<const render::Model> model;
    anim::SharedClips clips;
    glm::vec3 boundsMin{0.0f}, boundsMax{0.0f};   ///< bind pose, metres
    float fleeDistance = 4.0f;                    ///< EnemyDistanceRun
    float wanderRadius = 10.0f;
    float agentRadius = 0.5f;
};

struct PropKind {
    std::shared_ptr<const render::MeshData> mesh;          ///< flattened model
    std::shared_ptr<const render::MeshData> distantMesh;   ///< the same in fewer faces, for far copies (or none)
    std::shared_ptr<const std::vector<glm::mat4>> placements;
    glm::vec3 boundsMin{0.0f}, boundsMax{0.0f};
};

struct HuntAssets {
    art::Terrain terrain;
    std::shared_ptr<const HeightField> ground;                    ///< 0.5 m grid: physics, navmesh, feet
    std::vector<std::shared_ptr<const render::MeshData>> groundTiles;   ///< drawn ground, 4 × 4 tiles
    std::shared_ptr<const render::MeshData> water;
    std::vector<art::Placement> trees, rocks;
    std::vector<PropKind> acacias, boulders;                      ///< per variant
    PropKind grass;
    std::shared_ptr<const std::vector<glm::vec3>> obstacles;      ///< (x, z, radius) the horse goes round
    std::vector<glm::vec3> animalSpots;                           ///< one template position per species
    std::vector<SpeciesAsset> species;                            ///< species table order
    std::array<std::shared_ptr<const render::Model>, game::keys::kMountCount> horses;   ///< mount order
    anim::SharedClips horseClips;
    std::shared_ptr<const render::Model> rider, rifle, bow, arrow, bullet;
    std::shared_ptr<const render::MeshData> markerRing, bulletHole, bloodSplat;
};

/// Starts building the assets on a worker (the loading screen before the
/// hunt calls it through prepareHuntWorld); no-op once started.
void prepareHuntAssets();
/// The assets, built on first use unless prepared (14–24 ms on two cores,
/// the physics grid's rows shared by up to four: HuntWorldGround.h), then
/// reused; waits for a build the worker has not finished.
const HuntAssets& huntAssets();

}  // namespace sr::content::huntworld
