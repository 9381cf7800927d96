/*
 * Carries a shot from trigger or string to impact, telling the event hub along the way. The bow's
 * release hands its arrow on through the installed step table rather than by a direct call, so
 * whichever arrow step is installed there runs. Each step looks the hub up anew and does its
 * weapon work whether or not one exists.
 */
#include "hunt/WeaponReporting.h"

#include "platform/physics/Physics.h"
#include "platform/riding/Arrow.h"
#include "platform/riding/Bow.h"
#include "platform/riding/Gun.h"
#include "platform/riding/WeaponSteps.h"
#include "run/EventManager.h"

namespace sr::game {

void installWeaponReporting() {
    riding::installWeaponSteps({ReportingGunFire, ReportingBowRelease, ReportingArrowShot, ReportingArrowImpact});
}

void ReportingGunFire(Gun& gun, const RayHit& aimHit) {
    // Worked out before the hit test because a miss spends its round along this direction too.
    glm::vec3 direction = riding::normalizedOrZero(aimHit.point - gun.position());
    gun.spendRound(direction);
    EventManager* hub = EventManager::instance;
    if (!aimHit.hasObject()) {
        if (hub) hub->OnReduceBulletCountIfRaycastNull.raise();
        return;
    }
    gun.applyHitEffects(aimHit, direction);
    if (hub) hub->OnHitSomethingBulletSuccessfully.raise(aimHit);
}

void ReportingBowRelease(Bow& bow, const glm::vec3& direction) {
    if (!bow.releaseEnabled) {
        bow.discardNocked();
        return;
    }
    if (EventManager* hub = EventManager::instance) hub->OnReduceBulletCountIfRaycastNull.raise();
    float force = 0.0f;
    Arrow* arrow = bow.loose(&force);
    // By now the release has already been reported; only the flight and finishRelease are skipped.
    if (!arrow) return;
    riding::weaponSteps().arrowShot(*arrow, force, riding::normalizedOrZero(direction));
    // The arrow must still exist after its shot step, since its object is passed to the bow here.
    bow.finishRelease(&arrow->object());
}

void ReportingArrowShot(Arrow& arrow, float force, const glm::vec3& direction) {
    if (arrow.launch(force, direction)) {
        // A prediction at the moment of release: the arrow may later meet something else, or nothing.
        RayHit ahead = PhysicsSystem::of(arrow.object()).raycast(arrow.transform().position(), direction);
        if (ahead.hasObject())
            if (EventManager* hub = EventManager::instance) hub->OnHitSomethingArrowSuccessfully.raise(ahead, &arrow.object());
    }
    // Runs even when launch refuses the shot.
    arrow.finishShot();
}

void ReportingArrowImpact(Arrow& arrow, const RayHit& hit) {
    arrow.impactEffects(hit);
    arrow.stickInto(hit);
    arrow.OnHit.raise(hit);
    if (EventManager* hub = EventManager::instance) hub->OnArrowReachedSuccessfully.raise(hit);
    arrow.scheduleAfterImpact();
}

}  // namespace sr::game
