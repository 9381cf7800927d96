#pragma once
// Terrain: the 256 m × 256 m savanna map. One analytic height function
// (rolling hills from smooth noise, a rise toward the map edge, and a
// water-hole bowl) sampled on grids of any cell size, so the physics
// heightfield (0.5 m), the navmesh and the drawn mesh (coarser) all agree.
// Colours follow height, slope and the water: dry golden grass, greener
// near the water, reddish earth on slopes, sand and mud at the water hole.
//
// World space: metres, Y up, the map centred on the origin (x and z in
// [-size/2, size/2]).

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "content/art/GroundLevels.h"
#include "platform/render/MeshData.h"

namespace sr::art {

struct TerrainSettings {
    float sizeMetres = 256.0f;              ///< side of the square map
    std::uint32_t seed = 7;
    float hillHeightMetres = 4.5f;          ///< rolling hills, peak to mean
    float rimHeightMetres = 7.0f;           ///< extra rise over the last stretch to the edge
    glm::vec2 waterCentre{-30.0f, 34.0f};   ///< world (x, z) of the water hole
    float waterRadiusMetres = 13.0f;        ///< mean shoreline radius
    float waterDepthMetres = 1.6f;          ///< deepest point below the surface
};

/// Heights on a regular grid. Sample (column, row) lies at world
/// x = origin.x + column × cellSize, z = origin.y + row × cellSize.
struct Heightfield {
    int columns = 0;                 ///< samples along X
    int rows = 0;                    ///< samples along Z
    float cellSize = 0.0f;           ///< metres between samples
    glm::vec2 origin{0.0f};          ///< world (x, z) of sample (0, 0): the minimum corner
    std::vector<float> heights;      ///< rows × columns, row-major: [row * columns + column], metres
    float minHeight = 0.0f;
    float maxHeight = 0.0f;

    float at(int column, int row) const { return heights[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(column)]; }
    /// Bilinear height at world (x, z), clamped to the grid's edges.
    float sample(float x, float z) const;
};

class Terrain {
public:
    explicit Terrain(TerrainSettings settings = {});

    const TerrainSettings& settings() const { return settings_; }
    float halfSize() const { return settings_.sizeMetres * 0.5f; }

    /// Ground height at world (x, z), metres. Outside the map the edge value.
    float height(float x, float z) const;
    /// Unit surface normal from central differences over `stepMetres`.
    glm::vec3 normal(float x, float z, float stepMetres = 0.5f) const;
    float slopeDegrees(float x, float z) const;
    /// Linear RGBA ground colour at (x, z).
    glm::vec4 color(float x, float z) const;

    float waterLevel() const { return waterLevel_; }
    glm::vec2 waterCentre() const { return settings_.waterCentre; }
    /// Radius that surely contains all the water (the shore wobbles), metres.
    float waterOuterRadius() const { return bowlRadius_ * kShoreFraction * (1.0f + kShoreWobble); }
    /// True where the ground lies below the water surface + `marginMetres`.
    bool underWater(float x, float z, float marginMetres = 0.0f) const;

    /// Heights at `cellSize` metres over the whole map. The side is rounded
    /// to a whole number of cells; a cell size <= 0 gives an empty field.
    Heightfield heightfield(float cellSize) const;

    /// Flat-shaded ground mesh at `cellSize` metres with per-vertex colours,
    /// optionally one tile of a `tilesPerSide` × `tilesPerSide` split (for
    /// culling). Tile indices are clamped into range. With `levels` of more
    /// than one level, coarser patches for the distance (GroundLevels.h).
    render::MeshData mesh(float cellSize, int tileX = 0, int tileZ = 0, int tilesPerSide = 1,
                          const GroundLevels& levels = {}) const;

    static constexpr float kShoreFraction = 0.63f;  ///< shoreline as a fraction of the bowl radius
    static constexpr float kShoreWobble = 0.12f;    ///< ± relative wobble of the shore with angle

private:
    float hills(float x, float z) const;
    float bowlRadiusAt(float x, float z) const;

    TerrainSettings settings_;
    float bowlRadius_ = 20.0f;
    float bowlDepth_ = 2.5f;     // total carve at the centre, metres
    float centreHeight_ = 0.0f;  // hill height the water hole is levelled to
    float waterLevel_ = 0.0f;
};

}  // namespace sr::art
