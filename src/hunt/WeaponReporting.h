#pragma once
// WeaponReporting: the game's own versions of the riding package's four
// weapon steps, reporting every shot to the event hub in this order:
//
//   gun fire      the round is spent (count down, the gun's fire event); a miss
//                 raises OnReduceBulletCountIfRaycastNull and stops; a hit gets
//                 the gun's hit effects, then OnHitSomethingBulletSuccessfully
//   bow release   switch off: the arrow is lost, nothing raised; otherwise
//                 OnReduceBulletCountIfRaycastNull first (even with no arrow),
//                 then the arrow leaves (damage and force from the tension)
//   arrow shot    the arrow flies; a straight ray along the shot (every layer
//                 but "Ignore Raycast") that finds something raises
//                 OnHitSomethingArrowSuccessfully with that hit and the arrow
//   arrow impact  the impact effects, the arrow sticks, its own hit event,
//                 then OnArrowReachedSuccessfully (the arrow already a child of
//                 what it hit), then the after-impact step
//
// With no hub alive the steps do the package's work and report nothing.

#include <glm/glm.hpp>

#include "platform/physics/RayHit.h"

namespace sr {
class Arrow;
class Bow;
class Gun;
}

namespace sr::game {

/// Installs the four steps into the riding package (idempotent).
void installWeaponReporting();

void ReportingGunFire(Gun& gun, const RayHit& aimHit);
void ReportingBowRelease(Bow& bow, const glm::vec3& direction);
void ReportingArrowShot(Arrow& arrow, float force, const glm::vec3& direction);
void ReportingArrowImpact(Arrow& arrow, const RayHit& hit);

}  // namespace sr::game
