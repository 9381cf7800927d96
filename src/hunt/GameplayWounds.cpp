// Hunter mode's wounds: where a counted shot lands decides what it does.
// Head and heart-lungs kill at once, as every hit does in Classic (the
// slow-motion shot, the arrow's strike). A first hit in the body or a leg
// wounds instead: the animal bolts from the rider, bleeding (GroundSigns
// lays its trail); a body hit falls after a few seconds, a leg hit limps on
// until a second hit, anywhere, kills it. The kill keeps the record of the
// shot that first hit it.
//
// A wounding gun shot shows no bullet camera: the HUD's hit marker names
// the zone for a moment (HitMarker). A wounding arrow was ridden by the kill
// camera all the same (decided at the release); the view comes back as
// after a miss, nothing tallied.
#include <algorithm>

#include "hunt/AnimalWound.h"
#include "hunt/AnimalAlarm.h"
#include "hunt/Gameplay.h"
#include "hunt/HitMarker.h"
#include "hunt/WanderingAI.h"
#include "platform/anim/Animation.h"
#include "platform/nav/NavAgent.h"
#include "run/EventManager.h"
#include "run/LevelInfo.h"
#include "run/RunServices.h"

namespace sr::game {
namespace {

bool killsAtOnce(ShotZone zone) { return zone == ShotZone::Head || zone == ShotZone::HeartLungs; }

bool counted(const std::string& name) {
    const auto& targets = runLevel().Target;
    return std::find(targets.begin(), targets.end(), name) != targets.end();
}

}  // namespace

bool Gameplay::woundInstead(SceneObject& animal, const RayHit& hit, bool arrow) {
    AnimalWound* wound = animal.getComponent<AnimalWound>();
    if (!wound || !pendingKill_) return false;
    if (wound->wounded()) {
        pendingKill_ = wound->shot;  // the second hit kills; the kill is the first shot's
        return false;
    }
    if (killsAtOnce(pendingKill_->zone)) return false;
    wound->wound = pendingKill_->zone == ShotZone::Leg ? Wound::Leg : Wound::Body;
    wound->shot = *pendingKill_;
    wound->secondsToFall = AnimalWound::kBodyFallSeconds;
    const glm::vec3 at = animal.transform().position();
    wound->lastBlood = glm::vec2(at.x, at.z);
    pendingKill_.reset();

    bloodEffect(hit);
    if (arrow) {
        if (SoundCues* sound = RunServices::sound) sound->Play_BloodHit();
        CurrentAnimal_Arrow.reset();
        returnFromRide();  // the camera rode the arrow; it comes back as after a miss
    }
    startleWounded(animal);
    if (HitMarker* marker = HitMarker::instance) marker->show(wound->wound);
    // No camera return follows to open the offer: a wounding last bullet opens it now.
    if (!arrow && bullet_counter == 0) Show_GetMoreBullet_RewardedVideo();
    return true;
}

void Gameplay::startleWounded(SceneObject& animal) {
    // An arrow froze it for its strike: it wakes to run.
    if (Animation* a = animal.getComponent<Animation>()) a->setEnabled(true);
    if (NavAgent* agent = animal.getComponent<NavAgent>()) agent->setEnabled(true);
    WanderingAI* wander = animal.getComponent<WanderingAI>();
    if (!wander) return;
    wander->setEnabled(true);
    const glm::vec3 from = aimOriginPosition();
    if (!wander->Alarm(from)) return;
    // It knows what hit it: the senses keep that as its flight's cause.
    if (AnimalAlarm* alarm = animal.getComponent<AnimalAlarm>()) {
        alarm->cause = AlarmCause::Impact;
        alarm->alarmedFrom = from;
        alarm->awareness = 0.0f;
        alarm->wasFleeing = true;
    }
}

void Gameplay::WoundedAnimalFell(SceneObject& animal) {
    WanderingAI* wander = animal.getComponent<WanderingAI>();
    if (!wander || wander->isAnimalDead) return;
    stopAnimal(animal);
    wander->isAnimalDead = true;
    if (SceneObject* marker = wander->Green_Cirle.get()) marker->setActive(false);
    Animation* a = animal.getComponent<Animation>();
    if (a) a->Play("Death");
    KillRecord record;
    if (AnimalWound* wound = animal.getComponent<AnimalWound>()) record = wound->shot;
    record.species = animal.name();
    startSequence(FallenTally(a ? a->clipLength("Death") : 0.0f, animal.name(), record));
}

Sequence Gameplay::FallenTally(float delay, std::string animalName, KillRecord record) {
    co_await waitSeconds(delay + kCameraReturnExtraSeconds);
    // The hunt may have ended meanwhile (another kill completed it, an offer declined).
    if (huntOver() || !counted(animalName)) co_return;
    tallyRecord(record);
    tallyKill();
}

void Gameplay::tallyRecord(const KillRecord& kill) {
    kills_.push_back(kill);
    if (EventManager* hub = EventManager::instance) hub->OnKillScored.raise(kill);
}

}  // namespace sr::game
