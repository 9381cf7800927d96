#pragma once
// SpatialSound: how a sound at a point is heard by the listener: a level
// from its distance and a stereo pan from its bearing.
//
// Distance: full level up to `nearMetres`, then the inverse-distance law
// (half the level at twice the near distance, a tenth at ten times), eased to
// silence over the last fifth before `farMetres` so nothing stops with a
// step. Pan: the sine of the bearing off the listener's nose, −1 full left,
// +1 full right, 0 ahead, behind or at the listener's own spot.

#include <glm/glm.hpp>

namespace sr {

class AudioListener;

struct Falloff {
    float nearMetres = 6.0f;
    float farMetres = 160.0f;
};

struct Placement {
    float gain = 1.0f;  ///< 0..1, from distance alone
    float pan = 0.0f;   ///< −1 left .. +1 right
};

float distanceGain(float metres, const Falloff& falloff);
/// Pan of `emitter` for ears at `ears` facing with `right` as their right hand.
float stereoPan(const glm::vec3& ears, const glm::vec3& right, const glm::vec3& emitter);
/// Both, for the current listener; centred at full level when there is none.
Placement placementFor(const glm::vec3& emitter, const Falloff& falloff, const AudioListener* listener);

}  // namespace sr
