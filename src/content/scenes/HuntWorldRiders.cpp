// The eight horses (mount order, all hidden), the rider with his aimer, gun
// and bow, the arrow and bullet-hole templates, the play camera following
// the rider, the Hunter mode's horse traits, the kill camera "bullet_Camera" (hidden), the visible bullet of
// the slow-motion shot (hidden) and the blood template (inactive).
#include <cmath>

#include "content/art/Horses.h"
#include "content/art/ModelStats.h"
#include "content/art/Rider.h"
#include "content/scenes/HuntWorldBuilders.h"
#include "hunt/HorseTraits.h"
#include "platform/anim/Animation.h"
#include "platform/anim/ModelView.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/ClipNames.h"
#include "platform/audio/SoundSource.h"
#include "platform/physics/Physics.h"
#include "platform/scene_render/Light.h"
#include "platform/riding/Riding.h"
#include "run/StoredKeys.h"

namespace sr::content::huntworld {
namespace {

// The kill camera sets off behind the rider and rides the bullet (or the
// arrow) through where he and his horse stand: they fade out as it nears
// them and are gone before it gets there. Only that camera fades them
// (CameraLens::fadesNearViews): in play they are always whole.
constexpr render::NearFade kClearOfThePassingCamera{.fromMetres = 2.7f, .goneMetres = 1.5f};

SceneObject* findDeep(SceneObject& from, std::string_view name) {
    for (auto& c : from.children()) {
        if (c->name() == name) return c.get();
        if (SceneObject* d = findDeep(*c, name)) return d;
    }
    return nullptr;
}

glm::vec3 startPosition(const HuntAssets& a) {
    return {kRiderStart.x, a.ground->heightAt(kRiderStart.x, kRiderStart.z), kRiderStart.z};
}

Ref<SceneObject> buildHorse(const HuntAssets& a, int number) {
    art::HorseCoat coat = art::kHorseCoats[std::size_t(number - 1)];
    auto root = SceneObject::create("Horse_" + std::string(art::horseCoatName(coat)));
    root->setLayer(physics::kIgnoreRaycastLayer);
    root->transform().setPosition(startPosition(a));
    root->transform().setLocalEulerAngles({0.0f, kRiderStartHeading, 0.0f});
    ModelView::attach(*root, a.horses[std::size_t(number - 1)])->nearFade = kClearOfThePassingCamera;
    auto* anim = root->addComponent<Animation>();
    anim->clips = a.horseClips;
    auto* hooves = root->addComponent<SoundSource>();
    hooves->setSourceName("hooves");
    hooves->setVolume(0.6f);
    auto* horse = root->addComponent<Horse>();
    horse->ground = a.ground;
    horse->mapMin = glm::vec2(-a.terrain.halfSize());
    horse->mapMax = glm::vec2(a.terrain.halfSize());
    horse->obstacles = a.obstacles;
    horse->saddle = Ref<SceneObject>(findDeep(*root, "saddle"));
    horse->hooves = Ref<SoundSource>(hooves);
    horse->walkClip = AudioService::clip(clipnames::kHoovesWalk);
    horse->gallopClip = AudioService::clip(clipnames::kHoovesGallop);
    root->setActive(false);   // the hunt controller shows the chosen mount
    return root;
}

Ref<SceneObject> buildArrowTemplate(const HuntAssets& a) {
    auto root = SceneObject::create("Arrow");
    root->setLayer(physics::kIgnoreRaycastLayer);   // never in the way of an aim, a shot or its own flight test
    ModelView::attach(*root, a.arrow);
    auto* collider = root->addComponent<Collider>();
    collider->shape = physics::ShapeKind::Box;
    collider->size = {0.03f, 0.03f, art::kArrowLength};
    auto* body = root->addComponent<RigidBody>();
    body->mass = 0.1f;
    body->isKinematic = true;   // on the string it goes where the bow goes
    body->useGravity = false;
    body->continuousCollision = true;
    body->angularDrag = 0.5f;
    root->addComponent<Arrow>();
    root->setActive(false);
    return root;
}

Ref<SceneObject> buildBulletHoleTemplate(const HuntAssets& a) {
    auto root = SceneObject::create("BulletHole");
    root->setLayer(physics::kIgnoreRaycastLayer);
    auto* view = root->addComponent<MeshView>();
    view->mesh = a.bulletHole;
    view->options.castShadow = false;
    root->setActive(false);
    return root;
}

Ref<SceneObject> buildRider(const HuntAssets& a, const Ref<SceneObject>& camera) {
    auto arrowTemplate = buildArrowTemplate(a);
    auto holeTemplate = buildBulletHoleTemplate(a);

    auto root = SceneObject::create("Rider");
    root->setLayer(physics::kIgnoreRaycastLayer);
    root->transform().setPosition(startPosition(a) + glm::vec3(-1.1f, 0.95f, 0.1f));
    ModelView::attach(*root, a.rider)->nearFade = kClearOfThePassingCamera;  // his gun, bow and arrow with him
    auto* audio = root->addComponent<SoundSource>();
    audio->setSourceName("rider");

    auto aimOrigin = SceneObject::create("AimOrigin", root.get());
    aimOrigin->transform().setLocalPosition({0.0f, 0.55f, 0.25f});

    auto rifle = SceneObject::create("Rifle", root.get());
    rifle->setLayer(physics::kIgnoreRaycastLayer);
    rifle->transform().setLocalPosition({0.26f, 0.38f, 0.30f});
    ModelView::attach(*rifle, a.rifle);
    auto muzzle = SceneObject::create("Muzzle", rifle.get());
    muzzle->transform().setLocalPosition(art::rifleMuzzle());
    auto* gun = rifle->addComponent<Gun>();
    gun->muzzle = muzzle;
    gun->bulletHoleTemplate = holeTemplate;
    gun->hitLayers = shotLayers();
    gun->audio = Ref<SoundSource>(audio);
    gun->shotClip = AudioService::clip(clipnames::kGunshot);
    gun->emptyClip = AudioService::clip(clipnames::kGunEmpty);

    auto bowObject = SceneObject::create("Bow", root.get());
    bowObject->setLayer(physics::kIgnoreRaycastLayer);
    bowObject->transform().setLocalPosition({-0.28f, 0.45f, 0.38f});
    ModelView::attach(*bowObject, a.bow);
    auto nock = SceneObject::create("NockPoint", bowObject.get());
    nock->transform().setLocalPosition({0.0f, 0.0f, -0.125f + 0.5f * art::kArrowLength});
    auto* bow = bowObject->addComponent<Bow>();
    bow->arrowTemplate = arrowTemplate;
    bow->nockPoint = nock;
    bow->stringPart = Ref<SceneObject>(findDeep(*bowObject, "string"));
    bow->hitLayers = shotLayers();
    // A fast, flat arrow: about 140 m/s fully drawn (the 0.1 kg arrow is pushed
    // for one 0.02 s step), so at hunting range it drops less than half an
    // animal's height below the line it was aimed along.
    bow->minForce = 200.0f;
    bow->maxForce = 700.0f;
    bow->audio = Ref<SoundSource>(audio);
    bow->drawClip = AudioService::clip(clipnames::kBowDraw);
    bow->releaseClip = AudioService::clip(clipnames::kBowRelease);

    auto* aimer = root->addComponent<Aimer>();
    aimer->aimCamera = camera;
    aimer->aimOrigin = aimOrigin;
    aimer->rider = root;
    aimer->aimLayers = shotLayers();

    auto* rider = root->addComponent<Rider>();
    rider->aimer = Ref<Aimer>(aimer);
    rider->gun = Ref<Gun>(gun);
    rider->bow = Ref<Bow>(bow);
    rider->weapon = Rider::Weapon::Gun;
    return root;
}

}  // namespace

void buildRiders(const HuntAssets& a, HuntWorld& world) {
    for (int n = 1; n <= game::keys::kMountCount; ++n) world.horses.push_back(buildHorse(a, n));

    // The camera object first, so the aimer can name it; its behaviour comes
    // after the rider's so it is placed once he has moved.
    auto camera = SceneObject::create("FreeCamera");
    auto* lens = camera->addComponent<CameraLens>();
    lens->fovYDegrees = 55.0f;
    world.rider = buildRider(a, camera);
    // Hunter mode's horses that differ: the mount's traits on whichever horse he rides.
    auto traits = SceneObject::create("HorseTraits");
    auto* horseTraits = traits->addComponent<game::HorseTraits>();
    horseTraits->Player = world.rider;
    horseTraits->horses = world.horses;
    auto* follow = camera->addComponent<RiderCamera>();
    follow->target = world.rider;
    follow->ground = a.ground;
    follow->yawDegrees = kRiderStartHeading;
    follow->distanceMetres = 5.6f;                 // the whole horse in view, the herds beyond
    follow->pivotOffset = {0.5f, 1.15f, 0.0f};     // over the right shoulder
    world.freeCamera = camera;

    auto killCamera = SceneObject::create("bullet_Camera");
    auto* killLens = killCamera->addComponent<CameraLens>();
    killLens->fovYDegrees = 50.0f;
    killLens->fadesNearViews = true;   // it rides through where the rider and his horse stand
    killCamera->setActive(false);
    world.bulletCamera = killCamera;

    auto bullet = SceneObject::create("bullet");
    bullet->setLayer(physics::kIgnoreRaycastLayer);
    ModelView::attach(*bullet, a.bullet);
    bullet->transform().setLocalScale(glm::vec3(3.0f));   // a rifle round reads at the kill camera's distance
    auto* streak = bullet->addComponent<render::BulletStreak>();
    streak->drawRound = false;   // it shows its own round
    bullet->setActive(false);
    world.bullet = bullet;

    auto blood = SceneObject::create("blood");
    blood->setLayer(physics::kIgnoreRaycastLayer);
    auto* splash = blood->addComponent<MeshView>();
    splash->mesh = a.bloodSplat;
    splash->options.castShadow = false;
    auto* burst = blood->addComponent<render::BloodBurst>();
    burst->groundHeight = a.ground->origin.y + a.ground->minHeight();
    blood->setActive(false);
    world.blood = blood;
}

}  // namespace sr::content::huntworld
