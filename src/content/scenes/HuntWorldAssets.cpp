#include "content/scenes/HuntWorldAssets.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <future>
#include <mutex>

#include <glm/gtc/matrix_transform.hpp>

#include "content/art/Horses.h"
#include "content/art/ModelStats.h"
#include "content/art/Rider.h"
#include "content/art/Scenery.h"
#include "content/art/Species.h"
#include "content/scenes/HuntWorldGround.h"
#include "content/scenes/HuntWorldMeshes.h"
#include "platform/anim/ProceduralClips.h"
#include "platform/core/UsableCores.h"
#include "platform/physics/Layers.h"
#include "run/SpeciesTable.h"

namespace sr::content::huntworld {
namespace {

std::vector<std::string> partNames(const render::Model& m) {
    std::vector<std::string> names;
    for (const auto& p : m.parts) names.push_back(p.name);
    return names;
}

glm::vec3 partWorldPivot(const render::Model& m, int index) {
    glm::vec3 at(0.0f);
    for (int i = index; i >= 0; i = m.parts[std::size_t(i)].parent) at += m.parts[std::size_t(i)].pivot;
    return at;
}

anim::QuadrupedMotion motionOf(const render::Model& m, bool grazes, float legSwingScale = 1.0f) {
    anim::QuadrupedMotion motion;
    int body = art::findPart(m, "body");
    int leg = art::findPart(m, "leg_fl");
    if (body >= 0) {
        motion.bodyPivotHeightMetres = partWorldPivot(m, body).y;
        float half = 0.0f;
        for (const glm::vec3& p : m.parts[std::size_t(body)].mesh.positions) half = std::max(half, std::abs(p.x));
        motion.bodyHalfWidthMetres = half;
    }
    if (leg >= 0) motion.shoulderHeightMetres = partWorldPivot(m, leg).y;
    motion.grazes = grazes;
    motion.legSwingScale = legSwingScale;
    return motion;
}

std::vector<glm::vec3> spots() {
    // A loose arc ahead of the rider's start, 30 to 75 m out: herds within
    // sight, none so close that it bolts the moment the hunt begins. One
    // spot per species, spread evenly over the arc.
    constexpr int count = game::kSpeciesCount;
    std::vector<glm::vec3> out;
    for (int i = 0; i < count; ++i) {
        float a = glm::radians(-62.0f + 124.0f * float(i) / float(std::max(1, count - 1)));
        float r = (i % 3 == 0) ? 34.0f : (i % 3 == 1) ? 52.0f : 72.0f;
        out.push_back(kRiderStart + glm::vec3(std::sin(a) * r, 0.0f, std::cos(a) * r));
    }
    return out;
}

std::shared_ptr<const std::vector<glm::mat4>> placementMatrices(const std::vector<art::Placement>& all, int variant) {
    auto out = std::make_shared<std::vector<glm::mat4>>();
    for (const art::Placement& p : all) {
        if (p.variant != variant && variant >= 0) continue;
        glm::mat4 m = glm::translate(glm::mat4(1.0f), p.position);
        m = glm::rotate(m, glm::radians(p.yawDegrees), glm::vec3(0.0f, 1.0f, 0.0f));
        m = glm::scale(m, glm::vec3(p.scale));
        out->push_back(m);
    }
    return out;
}

/// A mesh that only a display makes (render/MeshData.h, hollow geometry).
template <class Make>
std::shared_ptr<const render::MeshData> drawnOnly(Make make) {
    auto mesh = std::make_shared<render::MeshData>();
    mesh->drawn = std::move(make);
    return mesh;
}

/// `full` kept hollow: its parts' names, parents and pivots, and with
/// `keepShotTriangles` their positions and triangles (where a shot hit an
/// animal is traced against them); `make` builds `full` again for a display.
std::shared_ptr<const render::Model> hollowModel(const render::Model& full, std::function<render::Model()> make,
                                                 bool keepShotTriangles) {
    auto hollow = std::make_shared<render::Model>();
    hollow->name = full.name;
    for (const render::ModelPart& part : full.parts) {
        render::ModelPart& kept = hollow->parts.emplace_back();
        kept.name = part.name;
        kept.parent = part.parent;
        kept.pivot = part.pivot;
        if (keepShotTriangles) {
            kept.mesh.positions = part.mesh.positions;
            kept.mesh.indices = part.mesh.indices;
        }
    }
    hollow->drawn = std::move(make);
    return hollow;
}

template <class Build>
std::shared_ptr<const render::Model> hollowModel(Build build) {
    return hollowModel(build(), build, false);
}

template <class BuildModel>
PropKind prop(BuildModel buildModel, const std::vector<art::Placement>& all, int variant) {
    PropKind k;
    const render::Model model = buildModel(variant);
    k.mesh = drawnOnly([buildModel, variant] { return art::flattenModel(buildModel(variant)); });
    k.placements = placementMatrices(all, variant);
    art::Bounds b = art::modelBounds(model);
    k.boundsMin = b.min;
    k.boundsMax = b.max;
    return k;
}

/// Makes the assets into `a`, whose physics grid `ground` is sampling: the
/// grid (0.5 m) is the biggest piece of this build and needs nothing else
/// made here, so the other cores sample it while this thread makes the
/// rest, then this one joins in.
std::unique_ptr<HuntAssets> build(std::unique_ptr<HuntAssets> a, GroundSampler& ground) {
    const art::Terrain& t = a->terrain;
    for (int z = 0; z < 4; ++z)
        for (int x = 0; x < 4; ++x)
            a->groundTiles.push_back(drawnOnly([&t, x, z] { return t.mesh(2.0f, x, z, 4, art::GroundLevels::hunt()); }));
    a->water = drawnOnly([&t] { return art::buildWaterSurface(t); });
    a->animalSpots = spots();   // on the ground once it is sampled, below

    // Props keep clear of the herds' spots and the rider's start.
    std::vector<glm::vec3> clear;
    for (const glm::vec3& s : a->animalSpots) clear.push_back({s.x, s.z, 9.0f});
    clear.push_back({kRiderStart.x, kRiderStart.z, 14.0f});
    art::ScatterSettings trees = art::treeScatter(), rocks = art::rockScatter(), grass = art::grassScatter();
    trees.keepClear = rocks.keepClear = clear;
    a->trees = art::scatter(t, trees);
    a->rocks = art::scatter(t, rocks);
    auto acacia = [](int variant) { return art::buildAcacia(variant); };
    auto rock = [](int variant) { return art::buildRock(variant); };
    for (int v = 0; v < art::kAcaciaVariants; ++v) {
        a->acacias.push_back(prop(acacia, a->trees, v));
        a->acacias.back().distantMesh =
            drawnOnly([v] { return art::flattenModel(art::buildAcacia(v, 1, art::ArtDetail::Distant)); });
    }
    for (int v = 0; v < art::kRockVariants; ++v) a->boulders.push_back(prop(rock, a->rocks, v));
    a->grass.mesh = drawnOnly([] { return art::buildGrassClump(); });
    a->grass.placements = placementMatrices(art::scatter(t, grass), -1);

    auto obstacles = std::make_shared<std::vector<glm::vec3>>();
    for (const art::Placement& p : a->trees) obstacles->push_back({p.position.x, p.position.z, 0.4f * p.scale});
    for (const art::Placement& p : a->rocks) {
        const PropKind& k = a->boulders[std::size_t(p.variant)];
        float r = 0.5f * std::max(k.boundsMax.x - k.boundsMin.x, k.boundsMax.z - k.boundsMin.z) * p.scale;
        if (r > 0.45f) obstacles->push_back({p.position.x, p.position.z, r});   // pebbles are ridden over
    }
    glm::vec2 water = t.waterCentre();
    obstacles->push_back({water.x, water.y, t.waterOuterRadius() - 2.0f});
    a->obstacles = obstacles;

    // Every species of the table, in its order; the art has a builder for
    // each row (a missing one does not compile), read by the same index.
    for (std::size_t i = 0; i < game::kSpeciesTable.size(); ++i) {
        const game::SpeciesRow& row = game::kSpeciesTable[i];
        const art::AnimalArt* look = &art::animalArt()[i];
        render::Model model = look->build(1);
        SpeciesAsset s;
        s.name = std::string(row.name);
        art::Bounds b = art::modelBounds(model);
        s.boundsMin = b.min;
        s.boundsMax = b.max;
        s.fleeDistance = row.fleeDistanceMetres;
        s.wanderRadius = row.wanderRadiusMetres;
        s.agentRadius = std::clamp(0.5f * std::min(b.size().x, b.size().z), 0.3f, 1.8f);
        s.clips = anim::quadrupedClips(motionOf(model, row.grazes, look->legSwingScale), partNames(model));
        s.model = hollowModel(model, [look] { return look->build(1); }, true);
        a->species.push_back(std::move(s));
    }
    static_assert(art::kHorseCoats.size() == game::keys::kMountCount, "a horse coat for every mount");
    for (int n = 1; n <= game::keys::kMountCount; ++n) {
        auto build = [n] { return art::buildMountHorse(n); };
        const render::Model horse = build();
        if (n == 1) {
            // Every mount has the first one's build: its measurements set the gaits.
            anim::QuadrupedMotion m = motionOf(horse, false);
            m.walkSpeed = 1.8f;
            m.runSpeed = 10.5f;
            a->horseClips = anim::horseClips(m, 4.2f, partNames(horse));
        }
        a->horses[std::size_t(n - 1)] = hollowModel(horse, build, false);
    }
    a->rider = hollowModel([] { return art::buildRider(); });
    a->rifle = hollowModel([] { return art::buildRifle(); });
    a->bow = hollowModel([] { return art::buildBow(); });
    a->arrow = hollowModel([] { return art::buildArrow(); });
    a->bullet = hollowModel([] { return art::buildBullet(); });
    a->markerRing = std::make_shared<render::MeshData>(ringMesh(1.0f, 0.12f, {0.20f, 0.85f, 0.25f, 0.9f}));
    a->bulletHole = std::make_shared<render::MeshData>(discMesh(0.025f, {0.04f, 0.03f, 0.03f, 1.0f}));
    a->bloodSplat = std::make_shared<render::MeshData>(splatMesh(0.12f, {0.45f, 0.02f, 0.02f, 1.0f}));
    a->ground = ground.finish();
    for (glm::vec3& s : a->animalSpots) s.y = a->ground->heightAt(s.x, s.z);
    return a;
}

}  // namespace

std::uint32_t shotLayers() {
    return physics::layerBit(physics::kDefaultLayer) | physics::layerBit(kTerrainLayer) |
           physics::layerBit(kAnimalLayer) | physics::layerBit(kSceneryLayer);
}

void nameLayers() {
    physics::Layers::setName(kTerrainLayer, "Terrain");
    physics::Layers::setName(kAnimalLayer, "Animal");
    physics::Layers::setName(kSceneryLayer, "Scenery");
}

namespace {

// In the browser a finished thread's worker returns to the pool only once
// the main thread is idle again, and the navmesh build that follows the
// hunt's assets needs a started worker for each of its threads
// (cmake/Web.cmake): there the assets are made on the main thread alone.
#if defined(__EMSCRIPTEN__)
constexpr bool kAssetThreads = false;
#else
constexpr bool kAssetThreads = true;
#endif

/// The run's one build of the assets: on a worker once prepareHuntAssets
/// started it, else on the first caller of huntAssets().
class AssetsBuild {
public:
    std::shared_future<std::unique_ptr<HuntAssets>> start(std::launch where) {
        std::lock_guard<std::mutex> hold(lock_);
        if (!made_.valid()) {
            // The grid's threads start here, on the caller's thread: in the
            // browser a thread started by a worker waits until the main
            // thread is free, and the main thread may be waiting for this build.
            // Three of them sample the grid in less time than the rest of
            // the assets take; more would only hold threads.
            auto assets = std::make_unique<HuntAssets>();
            const int samplers = kAssetThreads ? std::clamp(usableCores() - 1, 0, 3) : 0;
            auto ground = std::make_unique<GroundSampler>(assets->terrain, 0.5f, samplers);
            made_ = std::async(where, [assets = std::move(assets), ground = std::move(ground)]() mutable {
                        return build(std::move(assets), *ground);
                    }).share();
        }
        return made_;  // a copy per caller: waiting on a shared state is safe through one's own copy
    }

private:
    std::mutex lock_;
    std::shared_future<std::unique_ptr<HuntAssets>> made_;   // at exit its destructor waits for the worker
};

AssetsBuild& assetsBuild() {
    static AssetsBuild b;
    return b;
}

}  // namespace

void prepareHuntAssets() {
    if (kAssetThreads) assetsBuild().start(std::launch::async);
}

const HuntAssets& huntAssets() { return *assetsBuild().start(std::launch::deferred).get(); }

}  // namespace sr::content::huntworld
