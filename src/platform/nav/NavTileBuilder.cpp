/*
 * Turns terrain and volumes into Detour tile data, one tile per call. makeTileGrid divides the map
 * once, and buildTile then takes one cell of that grid through Recast's stages: triangles to
 * voxels, voxels to regions, contours, polygons and finally a data block. Each stage reads the
 * result of the one before, so their order is fixed. Calls share nothing but the const input and
 * grid, so tiles can be built in parallel if each has its own BuiltTile. A tile with nothing to
 * walk on ends early without data and is not marked failed.
 */
#include "platform/nav/NavTileBuilder.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

namespace sr::nav {
namespace {

// Recast objects freed by their own functions when the scope ends.
struct RecastDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RecastPtr = std::unique_ptr<T, RecastDeleter>;

rcConfig makeConfig(const NavBuildSettings& s) {
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlopeDegrees;
    // Height and radius round up and climb rounds down, so voxel rounding never grants an agent
    // more than was asked. With the defaults: 2.0 / 0.2 = 10 cells of headroom, 0.9 / 0.2 = 4.5
    // gives 4 of climb, 0.5 / 0.5 = 1 of radius.
    cfg.walkableHeight = int(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = int(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = int(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = int(s.maxEdgeLength / cfg.cs);
    cfg.maxSimplificationError = s.maxSimplificationError;
    cfg.minRegionArea = int(s.minRegionSize * s.minRegionSize);
    cfg.mergeRegionArea = int(s.mergeRegionSize * s.mergeRegionSize);
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.tileSize = s.tileSizeCells;
    cfg.borderSize = cfg.walkableRadius + 3;   // neighbours' voxels, so tile edges match
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.tileSize + cfg.borderSize * 2;
    // Under 0.9 cells the spacing becomes 0, which turns height sampling off; otherwise cells
    // become metres, 6 * 0.5 = 3 with the defaults.
    cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0.0f : cfg.cs * s.detailSampleDistance;
    cfg.detailSampleMaxError = cfg.ch * s.detailSampleMaxError;
    return cfg;
}

// Terrain triangles under [bmin, bmax] (x, z), split as the physics splits them.
struct TerrainPatch {
    std::vector<float> verts;
    std::vector<int> tris;
};

TerrainPatch terrainUnder(const HeightField& hf, const float* bmin, const float* bmax) {
    TerrainPatch patch;
    // Uses floor and not a bare cast, so a point just before the origin lands in column -1 and not
    // 0. A box wholly before the origin then gets c1 = 0 and an empty patch.
    auto column = [&](float x) { return int(std::floor((x - hf.origin.x) / hf.cellSize)); };
    auto row = [&](float z) { return int(std::floor((z - hf.origin.z) / hf.cellSize)); };
    // The + 1 takes in the vertex column beyond bmax, completing the last cell.
    int c0 = std::clamp(column(bmin[0]), 0, hf.columns - 1), c1 = std::clamp(column(bmax[0]) + 1, 0, hf.columns - 1);
    int r0 = std::clamp(row(bmin[2]), 0, hf.rows - 1), r1 = std::clamp(row(bmax[2]) + 1, 0, hf.rows - 1);
    if (c1 <= c0 || r1 <= r0) return patch;
    int w = c1 - c0 + 1;
    patch.verts.reserve(std::size_t(w) * (r1 - r0 + 1) * 3);
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) {
            patch.verts.push_back(hf.origin.x + c * hf.cellSize);
            patch.verts.push_back(hf.origin.y + hf.height(c, r));
            patch.verts.push_back(hf.origin.z + r * hf.cellSize);
        }
    patch.tris.reserve(std::size_t(c1 - c0) * (r1 - r0) * 6);
    for (int r = 0; r < r1 - r0; ++r)
        for (int c = 0; c < c1 - c0; ++c) {
            // Indices count within the patch, w vertices to a row: with w = 5, the cell at column
            // 1 of row 2 has corners 11, 12, 16 and 17.
            int v00 = r * w + c, v10 = v00 + 1, v01 = v00 + w, v11 = v01 + 1;
            // Wound so the normal points up (Recast tests slopes on it); diagonal v10–v01.
            int t[6] = {v00, v01, v10, v10, v01, v11};
            patch.tris.insert(patch.tris.end(), t, t + 6);
        }
    return patch;
}

void markVolume(rcContext& ctx, const NavVolume& v, rcCompactHeightfield& chf) {
    unsigned char area = toRecastArea(v.area);
    if (v.shape == NavVolume::Shape::Cylinder) {
        float base[3] = {v.center.x, v.center.y, v.center.z};
        rcMarkCylinderArea(&ctx, base, v.radius, v.height, area, chf);
        return;
    }
    float yaw = glm::radians(v.yawDegrees), c = std::cos(yaw), s = std::sin(yaw);
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    float verts[12];
    for (int i = 0; i < 4; ++i) {
        // Corners go round the perimeter, as the convex polygon test needs. At yaw 90 local +Z
        // turns to world +X, which matches how NavObstacle derives the yaw.
        float lx = corners[i][0] * v.halfExtents.x, lz = corners[i][1] * v.halfExtents.z;
        verts[i * 3 + 0] = v.center.x + lx * c + lz * s;   // turned about +Y like a Transform
        verts[i * 3 + 1] = v.center.y;
        verts[i * 3 + 2] = v.center.z - lx * s + lz * c;
    }
    rcMarkConvexPolyArea(&ctx, verts, 4, v.center.y - v.halfExtents.y, v.center.y + v.halfExtents.y, area, chf);
}

bool overlapsTile(const NavVolume& v, const float* bmin, const float* bmax) {
    // Half the diagonal covers a box at any yaw: half extents 3 and 4 reach 5. It may admit a box
    // that misses the tile, which costs time but marks nothing.
    float reach = v.shape == NavVolume::Shape::Cylinder ? v.radius : glm::length(glm::vec2(v.halfExtents.x, v.halfExtents.z));
    return v.center.x + reach >= bmin[0] && v.center.x - reach <= bmax[0] && v.center.z + reach >= bmin[2] &&
           v.center.z - reach <= bmax[2];
}

}  // namespace

// Recast keeps 0 for unwalkable and 63 for walkable, so those two are translated; others pass
// through, clamped to the area range.
unsigned char toRecastArea(int area) {
    if (area == kWalkableArea) return RC_WALKABLE_AREA;
    if (area == kNotWalkableArea) return RC_NULL_AREA;
    return (unsigned char)std::clamp(area, 0, kAreaCount - 1);
}

int fromRecastArea(unsigned char recastArea) {
    return recastArea == RC_WALKABLE_AREA ? kWalkableArea : int(recastArea);
}

TileGrid makeTileGrid(const NavBuildInput& input) {
    const HeightField& hf = *input.terrain;
    const NavBuildSettings& s = input.settings;
    TileGrid g;
    g.tileWorld = float(s.tileSizeCells) * s.cellSize;
    g.origin = {hf.origin.x, hf.origin.y + hf.minHeight() - 1.0f, hf.origin.z};
    // One metre of slack below and above plus agent headroom: heights 0 to 10 with a 2 m agent
    // give a span from -1 to 13.
    g.height = (hf.maxHeight() - hf.minHeight()) + 2.0f + s.agentHeight;
    // Rounds up so a partial tile covers the far edge: 260 m of 32 m tiles makes 9.
    g.tilesX = std::max(1, int(std::ceil(hf.widthMetres() / g.tileWorld)));
    g.tilesZ = std::max(1, int(std::ceil(hf.depthMetres() / g.tileWorld)));
    return g;
}

void buildTile(const NavBuildInput& input, const TileGrid& grid, int tileX, int tileZ, BuiltTile* out) {
    out->tileX = tileX;
    out->tileZ = tileZ;
    const NavBuildSettings& s = input.settings;
    rcContext ctx(false);
    rcConfig cfg = makeConfig(s);
    // Widened by the border: with the defaults tile 0 runs from -2 to 34 m about the grid origin.
    cfg.bmin[0] = grid.origin.x + tileX * grid.tileWorld - cfg.borderSize * cfg.cs;
    cfg.bmin[1] = grid.origin.y;
    cfg.bmin[2] = grid.origin.z + tileZ * grid.tileWorld - cfg.borderSize * cfg.cs;
    cfg.bmax[0] = grid.origin.x + (tileX + 1) * grid.tileWorld + cfg.borderSize * cfg.cs;
    cfg.bmax[1] = grid.origin.y + grid.height;
    cfg.bmax[2] = grid.origin.z + (tileZ + 1) * grid.tileWorld + cfg.borderSize * cfg.cs;

    TerrainPatch patch = terrainUnder(*input.terrain, cfg.bmin, cfg.bmax);
    const int nverts = int(patch.verts.size() / 3), ntris = int(patch.tris.size() / 3);
    if (ntris == 0) return;

    RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        out->failed = true;
        return;
    }
    // Starts unwalkable because the next call only sets triangles gentle enough and leaves the
    // rest as they are.
    std::vector<unsigned char> areas(std::size_t(ntris), RC_NULL_AREA);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, patch.verts.data(), nverts, patch.tris.data(), ntris, areas.data());
    if (!rcRasterizeTriangles(&ctx, patch.verts.data(), nverts, patch.tris.data(), areas.data(), ntris, *solid,
                              cfg.walkableClimb)) {
        out->failed = true;
        return;
    }
    // This filter can make spans walkable again, so it has to run before the ledge filter, whose
    // effect it would otherwise override.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    RecastPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
        out->failed = true;
        return;
    }
    // The later stages read only the compact form; freeing here lowers peak memory.
    solid.reset();
    // Obstacles first, so the erosion below keeps the agent radius clear of them.
    for (const NavVolume& v : input.volumes)
        if (v.area == kNotWalkableArea && overlapsTile(v, cfg.bmin, cfg.bmax)) markVolume(ctx, v, *chf);
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) {
        out->failed = true;
        return;
    }
    // After the erosion, so re-marked ground gets no clearance around it; where two volumes
    // overlap the later in the list wins.
    for (const NavVolume& v : input.volumes)
        if (v.area != kNotWalkableArea && overlapsTile(v, cfg.bmin, cfg.bmax)) markVolume(ctx, v, *chf);

    if (!rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) {
        out->failed = true;
        return;
    }
    RecastPtr<rcContourSet> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
        out->failed = true;
        return;
    }
    if (contours->nconts == 0) return;
    RecastPtr<rcPolyMesh> poly(rcAllocPolyMesh());
    if (!poly || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *poly)) {
        out->failed = true;
        return;
    }
    RecastPtr<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
    if (!detail ||
        !rcBuildPolyMeshDetail(&ctx, *poly, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail)) {
        out->failed = true;
        return;
    }
    if (poly->npolys == 0) return;
    // A polygon's flags are its area's bit: query filters select areas by mask.
    for (int i = 0; i < poly->npolys; ++i) {
        // Recast's 63 has to be mapped back first: flags have 16 bits, so areas must stay within 0
        // to 15. Area 3 becomes flag 8.
        int area = fromRecastArea(poly->areas[i]);
        poly->areas[i] = (unsigned char)area;
        poly->flags[i] = (unsigned short)(1u << area);
    }
    dtNavMeshCreateParams params{};
    params.verts = poly->verts;
    params.vertCount = poly->nverts;
    params.polys = poly->polys;
    params.polyAreas = poly->areas;
    params.polyFlags = poly->flags;
    params.polyCount = poly->npolys;
    params.nvp = poly->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    params.tileX = tileX;
    params.tileY = tileZ;
    params.tileLayer = 0;
    // The polygon mesh's bounds exclude the border; cfg's would shift every vertex by it.
    rcVcopy(params.bmin, poly->bmin);
    rcVcopy(params.bmax, poly->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    // The block is allocated by Detour and passes to the caller through out.
    if (!dtCreateNavMeshData(&params, &out->data, &out->size)) {
        out->failed = true;
        return;
    }
    out->polygons = poly->npolys;
}

}  // namespace sr::nav
