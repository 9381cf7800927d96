// The savanna map: the ground (drawn in 16 tiles, one terrain collider, the
// navmesh surface), the water hole (not walkable), acacias and rocks
// (drawn instanced, each with a collider and a carved navmesh obstacle) and
// the grass.
#include <algorithm>

#include "content/art/Scenery.h"
#include "content/scenes/HuntWorldBuilders.h"
#include "platform/anim/ModelView.h"
#include "platform/nav/Navigation.h"
#include "platform/physics/Physics.h"
#include "platform/scene_render/Light.h"

namespace sr::content::huntworld {
namespace {

void buildGround(const HuntAssets& a) {
    auto terrain = SceneObject::create("Terrain");
    terrain->setLayer(kTerrainLayer);
    auto* collider = terrain->addComponent<Collider>();
    collider->shape = physics::ShapeKind::Terrain;
    collider->terrain = a.ground;
    collider->isStatic = true;
    auto* surface = terrain->addComponent<NavMeshSurface>();
    surface->terrain = a.ground;
    surface->maxAgentRadius = 2.0f;
    for (std::size_t i = 0; i < a.groundTiles.size(); ++i) {
        auto tile = SceneObject::create("Ground" + std::to_string(i), terrain.get());
        auto* view = tile->addComponent<MeshView>();
        view->mesh = a.groundTiles[i];
        // The ground never moves and receives, not casts, the shadows: one
        // merged mesh keeps the hunt frame far inside its draw-call budget.
        view->options.staticBatch = true;
        view->options.castShadow = false;
    }
}

void buildWater(const HuntAssets& a) {
    const art::Terrain& t = a.terrain;
    auto water = SceneObject::create("WaterHole");
    water->setLayer(physics::kWaterLayer);
    auto* view = water->addComponent<MeshView>();
    view->mesh = a.water;
    view->options.castShadow = false;
    view->options.water = true;  // drawn with the rippling water shader
    // The animals keep out of the water; the horse goes round it too (obstacles).
    auto pool = SceneObject::create("Shore", water.get());
    pool->transform().setPosition({t.waterCentre().x, t.waterLevel() - 4.0f, t.waterCentre().y});
    auto* carve = pool->addComponent<NavObstacle>();
    carve->shape = nav::NavVolume::Shape::Cylinder;
    carve->radius = t.waterOuterRadius() - 1.0f;
    carve->height = 8.0f;
}

/// From how far off (as a 60° lens sees it) a prop with a distant model draws that model.
constexpr float kDistantPropMetres = 60.0f;

void buildProps(const std::vector<PropKind>& kinds, const std::vector<art::Placement>& places, const char* name,
                bool trunkOnly, float viewDistance) {
    auto group = SceneObject::create(std::string(name) + "s");
    for (std::size_t v = 0; v < kinds.size(); ++v) {
        auto drawn = SceneObject::create(std::string(name) + "Instances" + std::to_string(v), group.get());
        auto* view = drawn->addComponent<InstancedView>();
        view->mesh = kinds[v].mesh;
        view->placements = kinds[v].placements;
        view->options.maxDistanceMetres = viewDistance;
        // Past the shadows' reach and a hundred pixels tall at most: fewer faces show the same tree.
        view->distantMesh = kinds[v].distantMesh;
        view->distantFromMetres = kDistantPropMetres;
    }
    for (const art::Placement& p : places) {
        const PropKind& k = kinds[std::size_t(std::clamp(p.variant, 0, int(kinds.size()) - 1))];
        auto solid = SceneObject::create(name, group.get());
        solid->setLayer(kSceneryLayer);
        solid->transform().setPosition(p.position);
        solid->transform().setLocalEulerAngles({0.0f, p.yawDegrees, 0.0f});
        solid->transform().setLocalScale(glm::vec3(p.scale));
        auto* c = solid->addComponent<Collider>();
        c->isStatic = true;
        auto* carve = solid->addComponent<NavObstacle>();
        glm::vec3 size = k.boundsMax - k.boundsMin;
        if (trunkOnly) {
            // Shots and animals meet the trunk; the crown stays open to the sky.
            c->shape = physics::ShapeKind::Capsule;
            c->radius = 0.3f;
            c->height = 0.55f * size.y;
            c->center = {0.0f, 0.275f * size.y, 0.0f};
            carve->radius = 0.45f;
            carve->height = 4.0f;
            carve->center = {0.0f, -1.0f, 0.0f};
        } else {
            c->shape = physics::ShapeKind::Box;
            c->size = size;
            c->center = (k.boundsMax + k.boundsMin) * 0.5f;
            carve->radius = 0.5f * std::max(size.x, size.z);
            carve->height = size.y + 1.0f;
            carve->center = {0.0f, -1.0f, 0.0f};
        }
    }
}

void buildGrass(const HuntAssets& a) {
    auto grass = SceneObject::create("Grass");
    auto* view = grass->addComponent<InstancedView>();
    view->mesh = a.grass.mesh;
    view->placements = a.grass.placements;
    view->options = {.castShadow = false, .windSway = 0.06f, .doubleSided = true, .maxDistanceMetres = 70.0f};
}

void buildSun() {
    // Late afternoon: a low warm sun from the south-west, long soft shadows.
    auto sun = SceneObject::create("Sun");
    sun->transform().setLocalEulerAngles({32.0f, 40.0f, 0.0f});
    sun->addComponent<render::Light>();
}

}  // namespace

void buildMap(const HuntAssets& a) {
    buildSun();
    buildGround(a);
    buildWater(a);
    buildProps(a.acacias, a.trees, "Acacia", true, 0.0f);
    buildProps(a.boulders, a.rocks, "Rock", false, 160.0f);
    buildGrass(a);
}

}  // namespace sr::content::huntworld
