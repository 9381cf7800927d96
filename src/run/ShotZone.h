#pragma once
// ShotZone: where on an animal's body a shot landed, read from the animal's
// own model parts as they stand at the moment of the shot.
//
// The zones, from the parts the art's rig gives every species:
//   head         the "head" part and what hangs on it (ears, trunk)
//   heart-lungs  the chest: the front 40 % of the "body" part, below its
//                middle line (behind and above the forelegs)
//   body         the rest of the body, the neck and the tail
//   leg          the four "leg_*" parts (the gorilla's arms too)
//
// Resolving follows the shot's line through the posed parts (the collider is
// a box round the whole animal, so its surface point alone says little):
// the first part triangle on the line decides; a line that passes through
// the box without touching the model takes the part nearest to the line.
// The animal's pose is brought up to date first, since a headless hunt only
// poses when something looks. Main thread only.

#include <optional>
#include <string_view>

#include <glm/glm.hpp>

namespace sr {
class SceneObject;
}
namespace sr::render {
struct Model;
}

namespace sr::game {

enum class ShotZone { Head, HeartLungs, Body, Leg };

/// "head", "heart-lungs", "body", "leg": the zone's name in records and on the console.
std::string_view zoneName(ShotZone zone);
/// "HEAD", "HEART", "BODY", "LEG": the shot-feedback label's word.
std::string_view zoneLabel(ShotZone zone);

/// The chest rule of the body part: heart-lungs in its front 40 % below its
/// middle line, else body. `fromMiddle` is the hit in the body part's axes
/// measured from the middle of its extent (+Z toward the head, +Y up).
ShotZone bodyZone(glm::vec3 fromMiddle, float bodyHalfLengthMetres);

/// The zone of part `part` of `model` for a hit at `pointInPart` (the part's
/// own space): by the part's name and its parents' ("head" and what hangs on
/// it, "leg_*", the body's chest rule, body for the rest).
ShotZone partZone(const render::Model& model, int part, glm::vec3 pointInPart);

/// The zone a shot along `direction` (world, need not be unit) that met the
/// animal's collider at `point` (world metres) landed in, from the animal's
/// model parts; nullopt for an object without model parts.
std::optional<ShotZone> resolveShotZone(SceneObject& animal, const glm::vec3& point, const glm::vec3& direction);

}  // namespace sr::game
