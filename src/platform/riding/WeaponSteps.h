#pragma once
// The four weapon steps: the moments of a shot that the game reports to its
// event hub. The package runs every shot through these hooks; by default
// they do the package's own work only. The game installs its own versions
// (hunt/WeaponReporting), which call the package's parts below in the order
// they need and raise their events between them, so platform code never
// knows the game.
//
//   gunFire(gun, aimHit)          the trigger pulled on a gun with a round in the chamber
//   bowRelease(bow, direction)    the rider lets go of a drawn bow (any direction length)
//   arrowShot(arrow, force, dir)  the bow launches its nocked arrow (unit direction)
//   arrowImpact(arrow, hit)       a flying arrow's flight test met a collider
//
// Main thread only. Installing replaces all four at once.

#include <functional>

#include <glm/glm.hpp>

#include "platform/physics/RayHit.h"

namespace sr {

class Arrow;
class Bow;
class Gun;

namespace riding {

struct WeaponSteps {
    std::function<void(Gun&, const RayHit& aimHit)> gunFire;
    std::function<void(Bow&, const glm::vec3& direction)> bowRelease;
    std::function<void(Arrow&, float force, const glm::vec3& direction)> arrowShot;
    std::function<void(Arrow&, const RayHit& hit)> arrowImpact;
};

/// The steps every weapon runs (the package's own until the game installs its).
const WeaponSteps& weaponSteps();
void installWeaponSteps(WeaponSteps steps);
/// The package's behaviour alone: what a shot does without any report.
WeaponSteps packageWeaponSteps();

// The package's steps, one by one, for the game's versions to reuse.
void packageGunFire(Gun& gun, const RayHit& aimHit);
void packageBowRelease(Bow& bow, const glm::vec3& direction);
void packageArrowShot(Arrow& arrow, float force, const glm::vec3& direction);
void packageArrowImpact(Arrow& arrow, const RayHit& hit);

/// `v` normalised when longer than 0.00001, else the zero vector.
glm::vec3 normalizedOrZero(const glm::vec3& v);

}  // namespace riding
}  // namespace sr
