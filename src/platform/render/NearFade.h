#pragma once
// NearFade: a model that clears out of a camera's way. The rider and his
// horse stand where the slow-motion shot's camera sets off: it starts
// behind them and rides the bullet through where they are. So they fade as
// the camera comes near their bounding sphere, and are gone (all but their
// shadow) before it reaches them; the player never sees their inside, and
// the bullet stays in view. The fade is only drawn: nothing in the world
// changes. CPU only.

#include <glm/glm.hpp>

namespace sr::render {

struct NearFade {
    float fromMetres = 0.0f;  ///< starts to fade when the camera is this near its sphere (0: never fades)
    float goneMetres = 0.0f;  ///< fully faded out this near, and inside
};

/// The opacity (0..1) of a view with `fade` whose bounding sphere is
/// (`centre`, `radius`, world metres), seen from `camera`: 1 beyond
/// `fromMetres` of the sphere, 0 within `goneMetres`, easing in between.
float nearFadeOpacity(const NearFade& fade, const glm::vec3& camera, const glm::vec3& centre, float radius);

}  // namespace sr::render
