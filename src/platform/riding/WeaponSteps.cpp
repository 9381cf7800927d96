/*
 * Holds the one shared set of weapon steps and the package's default versions of them. The set
 * starts as the defaults and installWeaponSteps replaces it. The default bow release launches its
 * arrow through the shared set, so an installed arrowShot also runs under the default bowRelease.
 */
#include "platform/riding/WeaponSteps.h"

#include "platform/riding/Arrow.h"
#include "platform/riding/Bow.h"
#include "platform/riding/Gun.h"

namespace sr::riding {
namespace {

WeaponSteps& installed() {
    // Built on first use, so it does not depend on the order in which static objects are
    // initialised.
    static WeaponSteps steps = packageWeaponSteps();
    return steps;
}

}  // namespace

glm::vec3 normalizedOrZero(const glm::vec3& v) {
    float len = glm::length(v);
    // The threshold avoids dividing by a length of zero or nearly zero; (0, 3, 4) gives (0, 0.6,
    // 0.8).
    return len > 0.00001f ? v / len : glm::vec3(0.0f);
}

const WeaponSteps& weaponSteps() { return installed(); }

void installWeaponSteps(WeaponSteps steps) {
    WeaponSteps package = packageWeaponSteps();
    // A step left empty keeps the package's own.
    installed() = {steps.gunFire ? std::move(steps.gunFire) : package.gunFire,
                   steps.bowRelease ? std::move(steps.bowRelease) : package.bowRelease,
                   steps.arrowShot ? std::move(steps.arrowShot) : package.arrowShot,
                   steps.arrowImpact ? std::move(steps.arrowImpact) : package.arrowImpact};
}

WeaponSteps packageWeaponSteps() {
    return {packageGunFire, packageBowRelease, packageArrowShot, packageArrowImpact};
}

void packageGunFire(Gun& gun, const RayHit& aimHit) {
    glm::vec3 direction = normalizedOrZero(aimHit.point - gun.position());
    // The round is spent before the hit is looked at, so a shot into empty air costs one too.
    gun.spendRound(direction);
    if (!aimHit.hasObject()) return;
    gun.applyHitEffects(aimHit, direction);
}

void packageBowRelease(Bow& bow, const glm::vec3& direction) {
    if (!bow.releaseEnabled) {
        bow.discardNocked();
        return;
    }
    float force = 0.0f;
    Arrow* arrow = bow.loose(&force);
    // Without an arrow from loose there is nothing to launch, and finishRelease is not called.
    if (!arrow) return;
    weaponSteps().arrowShot(*arrow, force, normalizedOrZero(direction));
    bow.finishRelease(&arrow->object());
}

void packageArrowShot(Arrow& arrow, float force, const glm::vec3& direction) {
    arrow.launch(force, direction);
    arrow.finishShot();
}

void packageArrowImpact(Arrow& arrow, const RayHit& hit) {
    arrow.impactEffects(hit);
    arrow.stickInto(hit);
    // Listeners run after stickInto and before scheduleAfterImpact; a replacement step that reuses
    // these parts should keep that order in mind.
    arrow.OnHit.raise(hit);
    arrow.scheduleAfterImpact();
}

}  // namespace sr::riding
