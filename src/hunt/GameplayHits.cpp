// Hit resolution: the listeners on the event hub that turn the weapons'
// reports into spent bullets, dead animals and the kill cameras.
//
// A gun kill of a counted animal is a slow-motion shot: time stops, the kill
// camera rides a visible bullet from the rider's hands to the hit point over
// 4.607 real seconds, and the animal dies when it arrives. An arrow aimed at
// a counted animal freezes it and the kill camera rides the arrow until it
// strikes. Every other living animal dies where it is hit, uncounted.
// In Hunter mode a counted animal's first hit in the body or a leg wounds
// it instead (GameplayWounds.cpp).
#include <algorithm>

#include "hunt/FollowCamera.h"
#include "hunt/Gameplay.h"
#include "hunt/WanderingAI.h"
#include "platform/anim/Animation.h"
#include "platform/core/Engine.h"
#include "platform/nav/NavAgent.h"
#include "platform/riding/Aimer.h"
#include "platform/riding/Arrow.h"
#include "platform/tween/Tween.h"
#include "run/HuntRules.h"
#include "run/LevelInfo.h"
#include "run/RunServices.h"

namespace sr::game {
namespace {

constexpr const char* kEnemyTag = "Enemy";
constexpr const char* kDeathClip = "Death";

WanderingAI* wandering(SceneObject& animal) { return animal.getComponent<WanderingAI>(); }
Animation* animationOf(SceneObject& animal) { return animal.getComponent<Animation>(); }

bool isAnimal(const SceneObject* root) { return root && root->tag() == kEnemyTag; }

bool isLivingAnimal(SceneObject* root) {
    if (!isAnimal(root)) return false;
    WanderingAI* ai = wandering(*root);
    return !ai || !ai->isAnimalDead;
}

bool isCounted(const SceneObject& root) {
    const auto& targets = runLevel().Target;
    return std::find(targets.begin(), targets.end(), root.name()) != targets.end();
}

/// The hit's world point in the local space of the hit collider's transform.
glm::vec3 pointInColliderSpace(const RayHit& hit) {
    Transform* t = hit.transform();
    return t ? t->inverseTransformPoint(hit.point) : hit.point;
}

void setShown(const Ref<SceneObject>& object, bool shown) {
    if (SceneObject* o = object.get()) o->setActive(shown);
}

void setTimeScale(float scale) { Engine::current().time().timeScale = scale; }

void playDeath(SceneObject& animal) {
    if (Animation* a = animationOf(animal)) a->Play(kDeathClip);
}

float deathSeconds(SceneObject& animal) {
    Animation* a = animationOf(animal);
    return a ? a->clipLength(kDeathClip) : 0.0f;
}

void hideMarker(SceneObject& animal) {
    if (WanderingAI* ai = wandering(animal)) setShown(ai->Green_Cirle, false);
}

void markDead(SceneObject& animal) {
    if (WanderingAI* ai = wandering(animal)) ai->isAnimalDead = true;
}

}  // namespace

// [SECTION] Shared steps ----------------------------------------------------------------------

void Gameplay::bloodEffect(const RayHit& hit) {
    SceneObject* collider = hit.object();
    SceneObject* effect = blood.get();
    if (!collider || !effect) return;
    Ref<SceneObject> copy = SceneObject::clone(*effect, hit.point, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), collider);
    copy->setName("bloodEffect");
    copy->transform().setLocalPosition(pointInColliderSpace(hit));
    copy->transform().setLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    copy->setActive(true);  // the template waits inactive; the copy stays on the animal
}

void Gameplay::stopAnimal(SceneObject& animal) {
    if (WanderingAI* ai = wandering(animal)) {
        ai->Custom_StopCoroutain();
        ai->setEnabled(false);
    }
    if (NavAgent* agent = animal.getComponent<NavAgent>()) agent->setEnabled(false);
}

void Gameplay::killWhereItStands(SceneObject& animal, const RayHit& hit) {
    bloodEffect(hit);
    stopAnimal(animal);
    markDead(animal);
    hideMarker(animal);
    playDeath(animal);  // no sound: only arrows make the blood-hit sound
}

void Gameplay::arrowKillEffects(SceneObject& animal, const RayHit& hit) {
    markDead(animal);
    // An animal frozen for the arrow has its animation disabled: wake it for the fall.
    if (Animation* a = animationOf(animal)) a->setEnabled(true);
    hideMarker(animal);
    if (SoundCues* sound = RunServices::sound) sound->Play_BloodHit();
    bloodEffect(hit);
}

glm::vec3 Gameplay::aimOriginPosition() const {
    SceneObject* rider = Rider.get();
    if (!rider) return glm::vec3(0.0f);
    if (Aimer* aimer = rider->getComponentInChildren<Aimer>(true)) return aimer->aimOriginPosition();
    return rider->transform().position();
}

void Gameplay::detachKillCamera() {
    if (SceneObject* camera = bullet_Camera.get()) camera->transform().setParent(nullptr, true);
}

void Gameplay::killCameraDrift() {
    SceneObject* camera = bullet_Camera.get();
    if (!camera) return;
    detachKillCamera();
    // Back toward the rider over three minutes of game time; the camera
    // return stops it long before, so it only drifts part of the way.
    tween::move(camera->transform(), aimOriginPosition(), kDriftSeconds).owner(this);
}

void Gameplay::rideKillCamera(SceneObject& target) {
    SceneObject* camera = bullet_Camera.get();
    if (!camera) return;
    if (FollowCamera* follow = camera->getComponent<FollowCamera>()) follow->target = Ref<SceneObject>(&target);
    camera->setActive(true);  // it attaches itself behind the target
}

bool Gameplay::killCameraRides(const Transform& carrier) const {
    SceneObject* camera = bullet_Camera.get();
    return camera && camera->activeSelf() && camera->transform().isChildOf(carrier);
}

Sequence Gameplay::BackToPlayCamera(float delay) {
    co_await waitSeconds(delay + kCameraReturnExtraSeconds);
    restorePlayView();
}

// [SECTION] Spent shots ------------------------------------------------------------------

void Gameplay::OnShotSpent() {
    --bullet_counter;  // no lower bound: the offer opens only when it becomes exactly 0
    showBulletCount();
    // For the bow this runs at the release, before the arrow flies: the offer
    // opens as the last arrow leaves the bow, whatever it then hits.
    if (bullet_counter == 0) Show_GetMoreBullet_RewardedVideo();
}

// [SECTION] Bullets -----------------------------------------------------------------------

void Gameplay::OnBulletHit(RayHit hit) {
    const RayHit kept = hit;  // the arrival step runs seconds later with this copy
    --bullet_counter;
    showBulletCount();
    SceneObject* animal = hit.root();
    if (!isLivingAnimal(animal)) {
        if (bullet_counter == 0) Show_GetMoreBullet_RewardedVideo();
        return;
    }
    if (isCounted(*animal)) {
        noteCountedShot(*animal, hit, ShotKind::Bullet);  // the pose and range of this instant
        // Hunter mode: a first hit in the body or a leg wounds (GameplayWounds.cpp).
        if (HuntRules::hunter() && woundInstead(*animal, hit, false)) return;
        bulletShot(kept);  // counted at the camera return; no offer here even at 0
        return;
    }
    killWhereItStands(*animal, hit);
    if (bullet_counter == 0) Show_GetMoreBullet_RewardedVideo();
}

void Gameplay::bulletShot(const RayHit& hit) {
    SceneObject* shot = bullet.get();
    Transform* collider = hit.transform();
    if (!shot || !collider) return;
    Transform& t = shot->transform();
    t.setParent(collider, true);
    t.setPosition(aimOriginPosition());
    t.lookAt(collider->position());
    shot->setActive(true);

    rideKillCamera(*shot);
    setShown(FreeCamera, false);
    setShown(Reticles, false);
    if (SoundCues* sound = RunServices::sound) sound->Play_Shoot_slow();
    setTimeScale(0.0f);  // the world stops; only the bullet's real-time flight goes on

    tween::moveLocal(t, pointInColliderSpace(hit), kBulletFlightSeconds)
        .ease(tween::Ease::InFlash)
        .realtime()
        .owner(this)
        .onComplete([this, hit] { BulletArrived(hit); });
}

void Gameplay::BulletArrived(RayHit hit) {
    setTimeScale(1.0f);
    killCameraDrift();
    SceneObject* animal = hit.root();
    if (animal) {
        bloodEffect(hit);
        stopAnimal(*animal);
        markDead(*animal);
        hideMarker(*animal);
        playDeath(*animal);
        ResetCamera(deathSeconds(*animal), animal->name());
    } else {
        startSequence(BackToPlayCamera(0.0f));  // the animal went while the bullet flew
    }
    setShown(bullet, false);
}

// [SECTION] Arrows -------------------------------------------------------------------------

void Gameplay::OnArrowAimed(RayHit hit, SceneObject* arrow) {
    SceneObject* animal = hit.root();
    if (!arrow || !isLivingAnimal(animal) || !isCounted(*animal)) return;
    CurrentAnimal_Arrow = Ref<SceneObject>(animal);
    setShown(FreeCamera, false);
    rideKillCamera(*arrow);  // the reticle stays and time runs on
    // Should the arrow go without striking anything, step off it first.
    if (Arrow* flight = arrow->getComponent<Arrow>()) {
        Ref<SceneObject> ridden(arrow);
        flight->OnRemove.addListener(this, [this, ridden] { onArrowRemoved(ridden.get()); });
    }
    // Frozen in its pose, waiting for the arrow.
    stopAnimal(*animal);
    if (Animation* a = animationOf(*animal)) a->setEnabled(false);
}

void Gameplay::OnArrowReached(RayHit hit) {
    SceneObject* struck = hit.root();
    float delay = kArrowMissReturnSeconds;
    if (isAnimal(struck)) {
        if (CurrentAnimal_Arrow.get() != struck) {
            // Another animal than the one aimed at: it dies uncounted.
            const bool rodeThisArrow = hit.transform() && killCameraRides(*hit.transform());
            stopAnimal(*struck);
            arrowKillEffects(*struck, hit);
            playDeath(*struck);
            if (rodeThisArrow) returnFromRide();
            return;
        }
        noteCountedShot(*struck, hit, ShotKind::Arrow);
        if (HuntRules::hunter() && woundInstead(*struck, hit, true)) return;
        killCameraDrift();
        CurrentAnimal_Arrow.reset();
        arrowKillEffects(*struck, hit);
        playDeath(*struck);
        delay = deathSeconds(*struck);
    } else {
        detachKillCamera();
    }
    ResetCamera(delay, struck ? struck->name() : std::string());
}

void Gameplay::onArrowRemoved(SceneObject* arrow) {
    // The flight ended in nothing: the camera leaves the arrow before it goes.
    if (arrow && killCameraRides(arrow->transform())) returnFromRide();
}

void Gameplay::returnFromRide() {
    detachKillCamera();
    startSequence(BackToPlayCamera(kArrowMissReturnSeconds));
}

}  // namespace sr::game
