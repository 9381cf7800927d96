#pragma once
// GroundLevels: how the drawn ground thins out with distance. The ground is
// cut into square patches; each patch is made once per level, the finest a
// full grid, coarser ones with facets spanning several cells. Every level
// keeps the finest level's outline (the patch's edge at every grid point),
// so neighbouring patches drawn at different levels meet without a crack
// and need no skirts: a coarse cell on the patch's edge is a fan from its
// centre to each edge point. All levels use the finest grid's own points,
// so heights and colours are sampled once. The patches at the water hole
// keep their finest level at every distance (the shore must not move).

#include <vector>

#include "platform/render/MeshData.h"

namespace sr::art {

class Terrain;

struct GroundLevels {
    int patchCells = 8;                 ///< cells along a patch's side
    /// Per level, finest first: grid cells along one facet's side (1, or an
    /// even divisor of patchCells). One level: a plain grid, no levels.
    std::vector<int> cellsPerFacet{1};
    std::vector<float> fromMetres;      ///< level k + 1 from this far off (one fewer than the levels)

    /// The hunt's ground: 2 m facets near, a patch-wide fan from 50 m.
    static GroundLevels hunt();
};

/// The ground mesh of one tile (`tilesPerSide` × `tilesPerSide` split of the
/// map) at `cellSize` metres with `levels` (Terrain::mesh).
render::MeshData groundMesh(const Terrain& terrain, float cellSize, int tileX, int tileZ, int tilesPerSide,
                            const GroundLevels& levels);

}  // namespace sr::art
