// One inactive template per species, named by its exact species name and
// tagged "Enemy" at its root: the model's parts, a box collider, stats and a
// damage receiver, the animation clips, a navigation agent and the
// wandering behaviour with its "Green_Cirle" marker (hidden until the
// spawner shows it on a copy), and the alarm its senses keep in Hunter mode.
// Then the spawner, LevelManager, with the templates in catalogue order, and
// the hunt's animal senses and the signs they leave on the ground (both idle
// in Classic).
#include <algorithm>
#include <cmath>

#include "content/scenes/HuntWorldBuilders.h"
#include "hunt/AnimalAlarm.h"
#include "hunt/AnimalSenses.h"
#include "hunt/AnimalWound.h"
#include "hunt/GroundSigns.h"
#include "hunt/LevelManager.h"
#include "hunt/WanderingAI.h"
#include "platform/anim/Animation.h"
#include "platform/anim/DecalView.h"
#include "platform/anim/ModelView.h"
#include "platform/nav/Navigation.h"
#include "platform/physics/Physics.h"
#include "platform/riding/Stats.h"

namespace sr::content::huntworld {
namespace {

Ref<SceneObject> buildTemplate(const SpeciesAsset& s, const glm::vec3& spot, const Ref<SceneObject>& player) {
    auto root = SceneObject::create(s.name);
    root->setTag("Enemy");
    root->setLayer(kAnimalLayer);
    root->transform().setPosition(spot);
    // Facing the rider's start, more or less: heads up, a herd in view.
    glm::vec3 toStart = kRiderStart - spot;
    root->transform().setLocalEulerAngles({0.0f, glm::degrees(std::atan2(toStart.x, toStart.z)) + 70.0f, 0.0f});
    ModelView::attach(*root, s.model);

    glm::vec3 size = s.boundsMax - s.boundsMin;
    auto* collider = root->addComponent<Collider>();
    collider->shape = physics::ShapeKind::Box;
    collider->size = size;
    collider->center = 0.5f * (s.boundsMax + s.boundsMin);
    root->addComponent<Stats>();
    root->addComponent<DamageReceiver>();

    auto* anim = root->addComponent<Animation>();
    anim->clips = s.clips;
    anim->playOnStart = "Idle";

    auto* agent = root->addComponent<NavAgent>();
    agent->radius = s.agentRadius;
    agent->height = std::max(0.5f, size.y);
    agent->speed = game::WanderingAI::kWalkSpeed;
    agent->acceleration = 6.0f;
    agent->angularSpeed = 220.0f;
    agent->stoppingDistance = 0.3f;
    agent->avoidance = nav::AvoidanceQuality::Low;

    auto marker = SceneObject::create("Green_Cirle", root.get());
    marker->setLayer(physics::kIgnoreRaycastLayer);
    float ring = 0.6f * std::max(size.x, size.z);
    marker->transform().setLocalScale({ring, 1.0f, ring});
    auto* view = marker->addComponent<MeshView>();
    view->mesh = huntAssets().markerRing;
    view->options.castShadow = false;
    marker->setActive(false);

    auto* wander = root->addComponent<game::WanderingAI>();
    wander->wanderRadius = s.wanderRadius;
    wander->Player = player;
    wander->EnemyDistanceRun = s.fleeDistance;
    wander->Green_Cirle = marker;
    root->addComponent<game::AnimalAlarm>();
    root->addComponent<game::AnimalWound>();

    root->setActive(false);   // only the spawned copies roam
    return root;
}

}  // namespace

void buildAnimals(const HuntAssets& a, HuntWorld& world) {
    for (std::size_t i = 0; i < a.species.size(); ++i) {
        const glm::vec3& spot = a.animalSpots[i % a.animalSpots.size()];
        world.animalTemplates.push_back(buildTemplate(a.species[i], spot, world.rider));
    }
    auto spawner = SceneObject::create("LevelManager");
    spawner->addComponent<game::LevelManager>()->All_Animal = world.animalTemplates;
    auto senses = SceneObject::create("AnimalSenses");
    senses->addComponent<game::AnimalSenses>()->Player = world.rider;
    // Hunter mode's tracks and blood trails, drawn as ground decals.
    auto signs = SceneObject::create("GroundSigns");
    auto* groundSigns = signs->addComponent<game::GroundSigns>();
    groundSigns->ground = huntAssets().ground;
    groundSigns->Player = world.rider;
    signs->addComponent<DecalView>();
}

}  // namespace sr::content::huntworld
