#include "platform/nav/NavMesh.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cfloat>
#include <cstring>
#include <system_error>
#include <thread>

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "platform/core/UsableCores.h"
#include "platform/nav/NavTileBuilder.h"

namespace sr::nav {

const char* toString(Status s) {
    switch (s) {
        case Status::Ok: return "ok";
        case Status::InvalidParam: return "invalid parameter";
        case Status::InvalidHandle: return "invalid handle";
        case Status::PoolFull: return "pool full";
        case Status::NotFound: return "not found";
        case Status::BuildFailed: return "build failed";
        case Status::NotReady: return "not ready";
    }
    return "unknown";
}

namespace {

bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool settingsValid(const NavBuildSettings& s) {
    auto positive = [](float v) { return std::isfinite(v) && v > 0.0f; };
    return positive(s.cellSize) && positive(s.cellHeight) && positive(s.agentHeight) && s.agentRadius >= 0.0f &&
           s.agentMaxClimb >= 0.0f && s.agentMaxSlopeDegrees > 0.0f && s.agentMaxSlopeDegrees < 90.0f &&
           s.tileSizeCells >= 16 && s.tileSizeCells <= 512 && s.threads >= 0;
}

bool volumesValid(const std::vector<NavVolume>& volumes) {
    return std::all_of(volumes.begin(), volumes.end(), [](const NavVolume& v) {
        return finite(v.center) && finite(v.halfExtents) && std::isfinite(v.radius) && std::isfinite(v.height) &&
               std::isfinite(v.yawDegrees) && v.area >= 0 && v.area < kAreaCount;
    });
}

int nextPow2(int v) {
    int p = 1;
    while (p < v) p <<= 1;
    return p;
}

int log2Int(int v) {
    int r = 0;
    while ((1 << (r + 1)) <= v) ++r;
    return r;
}

// Builds every tile, on `threads` builders pulling tiles off a shared counter.
// Returns how many builders ran (the calling thread is one of them).
int buildAllTiles(const NavBuildInput& input, const TileGrid& grid, std::vector<BuiltTile>& tiles, int threads) {
    std::atomic<int> next{0};
    const int count = int(tiles.size());
    auto work = [&] {
        for (int i = next.fetch_add(1); i < count; i = next.fetch_add(1))
            buildTile(input, grid, i % grid.tilesX, i / grid.tilesX, &tiles[std::size_t(i)]);
    };
    std::vector<std::thread> workers;
    for (int t = 1; t < threads; ++t) {
        try {
            workers.emplace_back(work);
        } catch (const std::system_error&) {
            break;   // no more threads to be had: the ones running finish the job
        }
    }
    work();
    for (auto& w : workers) w.join();
    return int(workers.size()) + 1;
}

// 64-bit FNV-1a over 32-bit words: enough to tell maps apart, fast over a terrain.
struct Digest {
    std::uint64_t h = 1469598103934665603ull;
    void word(std::uint32_t w) { h = (h ^ w) * 1099511628211ull; }
    void f(float v) {
        std::uint32_t w;
        std::memcpy(&w, &v, sizeof w);
        word(w);
    }
    void i(int v) { word(std::uint32_t(v)); }
    void v3(const glm::vec3& v) {
        f(v.x);
        f(v.y);
        f(v.z);
    }
};

}  // namespace

NavMesh::NavMesh() { std::fill(std::begin(areaCosts_), std::end(areaCosts_), 1.0f); }

NavMesh::~NavMesh() {
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
}

Status NavMesh::build(const NavBuildInput& input, std::unique_ptr<NavMesh>* out, NavBuildStats* stats) {
    auto started = std::chrono::steady_clock::now();
    if (out) out->reset();
    if (!out || !input.terrain || !input.terrain->valid() || !settingsValid(input.settings) ||
        !volumesValid(input.volumes))
        return Status::InvalidParam;

    const TileGrid grid = makeTileGrid(input);
    std::vector<BuiltTile> tiles(std::size_t(grid.tilesX) * std::size_t(grid.tilesZ));
    int threads = input.settings.threads > 0 ? input.settings.threads : usableCores();
    threads = std::clamp(threads, 1, int(tiles.size()));
    int used = buildAllTiles(input, grid, tiles, threads);

    auto freeAll = [&] {
        for (auto& t : tiles) dtFree(t.data);
    };
    if (std::any_of(tiles.begin(), tiles.end(), [](const BuiltTile& t) { return t.failed; })) {
        freeAll();
        return Status::BuildFailed;
    }

    std::unique_ptr<NavMesh> mesh(new NavMesh());
    mesh->settings_ = input.settings;
    mesh->mesh_ = dtAllocNavMesh();
    mesh->query_ = dtAllocNavMeshQuery();
    dtNavMeshParams params{};
    params.orig[0] = grid.origin.x;
    params.orig[1] = grid.origin.y;
    params.orig[2] = grid.origin.z;
    params.tileWidth = grid.tileWorld;
    params.tileHeight = grid.tileWorld;
    // 32-bit polygon refs: tile bits + polygon bits <= 22 leaves 10 bits of salt.
    int tileBits = std::min(log2Int(nextPow2(int(tiles.size()))), 14);
    params.maxTiles = 1 << tileBits;
    params.maxPolys = 1 << (22 - tileBits);
    if (!mesh->mesh_ || !mesh->query_ || dtStatusFailed(mesh->mesh_->init(&params))) {
        freeAll();
        return Status::BuildFailed;
    }
    NavBuildStats s;
    for (auto& t : tiles) {
        if (!t.data) continue;
        if (dtStatusFailed(mesh->mesh_->addTile(t.data, t.size, DT_TILE_FREE_DATA, 0, nullptr))) {
            dtFree(t.data);
            t.data = nullptr;
            continue;
        }
        t.data = nullptr;   // the mesh owns it now
        ++s.tiles;
        s.polygons += t.polygons;
    }
    if (dtStatusFailed(mesh->query_->init(mesh->mesh_, kMaxQueryNodes))) return Status::BuildFailed;

    const HeightField& hf = *input.terrain;
    mesh->boundsMin_ = grid.origin;
    mesh->boundsMax_ = grid.origin + glm::vec3(hf.widthMetres(), grid.height, hf.depthMetres());
    s.threads = used;
    s.milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    if (stats) *stats = s;
    *out = std::move(mesh);
    return Status::Ok;
}

std::uint64_t NavMesh::inputHash(const NavBuildInput& input) {
    Digest d;
    if (const HeightField* hf = input.terrain.get()) {
        d.i(hf->columns);
        d.i(hf->rows);
        d.f(hf->cellSize);
        d.v3(hf->origin);
        for (float h : hf->heights) d.f(h);
    }
    d.i(int(input.volumes.size()));
    for (const NavVolume& v : input.volumes) {
        d.i(int(v.shape));
        d.v3(v.center);
        d.v3(v.halfExtents);
        d.f(v.yawDegrees);
        d.f(v.radius);
        d.f(v.height);
        d.i(v.area);
    }
    const NavBuildSettings& s = input.settings;
    for (float f : {s.cellSize, s.cellHeight, s.agentRadius, s.agentHeight, s.agentMaxClimb, s.agentMaxSlopeDegrees,
                    s.maxEdgeLength, s.maxSimplificationError, s.minRegionSize, s.mergeRegionSize,
                    s.detailSampleDistance, s.detailSampleMaxError})
        d.f(f);
    d.i(s.tileSizeCells);   // not the thread count: it does not change the mesh
    return d.h;
}

namespace {

// The polygon nearest a point, measured as Detour's own nearest-polygon query
// measures it (over a polygon, height beyond the climb; beside it, straight
// distance), but over a search box the caller chooses: the box can then be
// the map's part of the search without moving the point it is measured from.
class NearestPolygonTo final : public dtPolyQuery {
public:
    NearestPolygonTo(const dtNavMeshQuery& query, const glm::vec3& point) : query_(query), point_(point) {}

    void process(const dtMeshTile* tile, dtPoly**, dtPolyRef* refs, int count) override {
        for (int i = 0; i < count; ++i) {
            float closest[3];
            bool overPoly = false;
            if (dtStatusFailed(query_.closestPointOnPoly(refs[i], &point_.x, closest, &overPoly))) continue;
            // In doubles: the square of a far query's distance overflows a float.
            const glm::dvec3 diff = glm::dvec3(point_) - glm::dvec3(closest[0], closest[1], closest[2]);
            double d;
            if (overPoly) {
                d = std::abs(diff.y) - tile->header->walkableClimb;
                d = d > 0.0 ? d * d : 0.0;
            } else {
                d = glm::dot(diff, diff);
            }
            if (d < nearestDistanceSquared_) {
                nearestDistanceSquared_ = d;
                nearest = glm::vec3(closest[0], closest[1], closest[2]);
                ref = refs[i];
            }
        }
    }

    dtPolyRef ref = 0;
    glm::vec3 nearest{0.0f};

private:
    const dtNavMeshQuery& query_;
    glm::vec3 point_;
    double nearestDistanceSquared_ = DBL_MAX;
};

}  // namespace

SampleResult NavMesh::samplePosition(const glm::vec3& point, float maxDistance, AreaMask areaMask) const {
    SampleResult miss;
    miss.position = point;
    if (!finite(point) || !std::isfinite(maxDistance) || maxDistance < 0.0f || (areaMask & 0xFFFF) == 0) return miss;
    dtQueryFilter filter;
    fillFilter(areaMask, &filter);
    // The search box is cut to the map (with a cell of slack): Detour walks
    // every tile cell the box covers, so a box wider than the map would cost
    // the square of its width while finding nothing more.
    const glm::vec3 slack(settings_.cellSize);
    const glm::vec3 lo = glm::max(point - maxDistance, boundsMin_ - slack);
    const glm::vec3 hi = glm::min(point + maxDistance, boundsMax_ + slack);
    if (lo.x > hi.x || lo.y > hi.y || lo.z > hi.z) return miss;  // the search does not reach the map
    const glm::vec3 centre = (lo + hi) * 0.5f, halfExtents = (hi - lo) * 0.5f;
    NearestPolygonTo nearest(*query_, point);
    if (dtStatusFailed(query_->queryPolygons(&centre.x, &halfExtents.x, &filter, &nearest)) || nearest.ref == 0)
        return miss;
    const dtPolyRef ref = nearest.ref;
    const glm::vec3 found = nearest.nearest;
    const double distance = glm::length(glm::dvec3(found) - glm::dvec3(point));  // a float's square overflows far away
    if (distance > maxDistance) return miss;   // in the search box's corner, outside the sphere
    SampleResult hit;
    hit.found = true;
    hit.position = found;
    hit.distance = static_cast<float>(distance);
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    if (dtStatusSucceed(mesh_->getTileAndPolyByRef(ref, &tile, &poly))) hit.area = poly->getArea();
    return hit;
}

void NavMesh::setAreaCost(int area, float cost) {
    if (area < 0 || area >= kAreaCount || !std::isfinite(cost)) return;
    areaCosts_[area] = std::max(cost, 1.0f);
}

float NavMesh::areaCost(int area) const { return (area >= 0 && area < kAreaCount) ? areaCosts_[area] : 1.0f; }

int NavMesh::tileCount() const {
    int n = 0;
    const dtNavMesh* m = mesh_;
    for (int i = 0; i < m->getMaxTiles(); ++i) {
        const dtMeshTile* t = m->getTile(i);
        if (t && t->header) ++n;
    }
    return n;
}

int NavMesh::polygonCount() const {
    int n = 0;
    const dtNavMesh* m = mesh_;
    for (int i = 0; i < m->getMaxTiles(); ++i) {
        const dtMeshTile* t = m->getTile(i);
        if (t && t->header) n += t->header->polyCount;
    }
    return n;
}

void NavMesh::fillFilter(AreaMask areaMask, dtQueryFilter* filter) const {
    filter->setIncludeFlags((unsigned short)(areaMask & 0xFFFF));
    filter->setExcludeFlags(0);
    for (int a = 0; a < kAreaCount; ++a) filter->setAreaCost(a, areaCosts_[a]);
}

}  // namespace sr::nav
