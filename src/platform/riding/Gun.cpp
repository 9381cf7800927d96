/*
 * Decides whether a trigger pull becomes a shot, and carries out the shot's effects. pullTrigger
 * checks the interval and the chamber, then hands over to the weapon step, whose parts are
 * spendRound and applyHitEffects. ammo, reloading_ and readyAt_ together hold the firing state;
 * reload refills through a timed sequence, and onDisable completes a load that was cut short.
 */
#include "platform/riding/Gun.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/SoundSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/riding/Stats.h"
#include "platform/riding/WeaponSteps.h"

namespace sr {

Gun::TriggerResult Gun::pullTrigger(const RayHit& aimHit) {
    if (!isActiveAndEnabled()) return TriggerResult::NotReady;
    double now = Engine::current().time().time;
    // The small tolerance lets a shot through when rounding leaves the clock a hair short of the
    // ready time.
    if (now < readyAt_ - 1e-9) return TriggerResult::NotReady;
    // An empty pull leaves readyAt_ alone, so each further pull clicks again; the repeated
    // reload() is ignored while one is running.
    if (ammo <= 0) {
        if (SoundSource* s = audio.get(); s && emptyClip) s->playOneShot(emptyClip);
        OnEmpty.raise();
        reload();
        return TriggerResult::Empty;
    }
    readyAt_ = now + fireIntervalSeconds;
    riding::weaponSteps().gunFire(*this, aimHit);
    return TriggerResult::Fired;
}

void Gun::reload() {
    // An inactive gun is turned away before reloading_ is set, so the flag does not go up without
    // a sequence to clear it.
    if (reloading_ || ammo >= chamberSize || !isActiveAndEnabled()) return;
    reloading_ = true;
    startSequence(reloadSequence());
}

Sequence Gun::reloadSequence() {
    co_await waitSeconds(reloadSeconds);
    reloading_ = false;
    ammo = chamberSize;   // the reserve never runs out
    OnReloaded.raise();
}

void Gun::onDisable() {
    // Put away mid-reload: the sequence ended with the object; finish the load
    // so the gun comes back ready rather than stuck half-loaded.
    if (reloading_) {
        // Completes the load silently: OnReloaded is raised only by the sequence.
        reloading_ = false;
        ammo = chamberSize;
    }
}

glm::vec3 Gun::position() const {
    if (SceneObject* m = muzzle.get()) return m->transform().position();
    return transform().position();
}

void Gun::spendRound(const glm::vec3& direction) {
    ammo = std::max(0, ammo - 1);
    OnFire.raise(direction);
    if (SoundSource* s = audio.get(); s && shotClip) s->playOneShot(shotClip);
    // The last round starts the reload at once, without waiting for a pull on the empty chamber.
    if (ammo == 0) reload();
}

void Gun::applyHitEffects(const RayHit& hit, const glm::vec3& direction) {
    SceneObject* target = hit.object();
    if (!target) return;
    if (auto* hook = target->getComponent<Interactable>()) hook->interact();
    // The modifier is negative because it takes health away. Damage and push are drawn separately
    // for each hit, so a strong push does not imply high damage.
    if (auto* stats = target->getComponentInParent<Stats>()) stats->applyModifier(-Random::range(minDamage, maxDamage));
    if (auto* receiver = target->getComponent<DamageReceiver>()) receiver->receive(hit.normal);
    if (RigidBody* body = hit.rigidbody.get())
        body->addForceAtPosition(direction * Random::range(minForce, maxForce), hit.point);
    placeBulletHole(hit);
    OnHit.raise(hit.transform());
}

void Gun::placeBulletHole(const RayHit& hit) {
    SceneObject* tmpl = bulletHoleTemplate.get();
    SceneObject* target = hit.object();
    if (!tmpl || !target) return;
    // Holes are children of what they hit and can vanish with it; dead entries are dropped first
    // so they do not use up places in the limit.
    std::erase_if(holes_, [](const Ref<SceneObject>& h) { return !h.alive(); });
    // Makes room before adding: with a limit of 24 and 24 live holes, the oldest goes and the new
    // one brings the count back to 24. A limit of zero or less is treated as 1.
    while (!holes_.empty() && int(holes_.size()) >= std::max(1, maxBulletHoles)) {
        SceneObject::destroy(holes_.front().get());
        holes_.pop_front();
    }
    glm::vec3 n = hit.normal;
    // A hit without a usable normal is treated as level ground; the negated test catches NaN too.
    if (!(glm::length(n) > 0.5f)) n = glm::vec3(0.0f, 1.0f, 0.0f);
    // The hole's +Z looks into the surface; it sits a hair above it.
    glm::vec3 up = std::abs(n.y) > 0.95f ? glm::vec3(0.0f, 0.0f, 1.0f) : glm::vec3(0.0f, 1.0f, 0.0f);
    // On nearly level surfaces n is almost parallel to +Y, so up was switched to +Z above to keep
    // this rotation defined.
    glm::quat facing = glm::quatLookAtLH(-n, up);
    Ref<SceneObject> hole = SceneObject::clone(*tmpl, hit.point + n * 0.01f, facing, target);
    hole->setName("BulletHole");
    hole->setActive(true);
    holes_.push_back(hole);
}

}  // namespace sr
