#include "platform/render/NearFade.h"

#include <algorithm>

namespace sr::render {

float nearFadeOpacity(const NearFade& fade, const glm::vec3& camera, const glm::vec3& centre, float radius) {
    if (fade.fromMetres <= 0.0f) return 1.0f;
    const float gap = glm::distance(camera, centre) - std::max(radius, 0.0f);
    const float span = std::max(fade.fromMetres - fade.goneMetres, 1e-3f);
    const float t = std::clamp((gap - fade.goneMetres) / span, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);  // smooth at both ends: no visible start or finish
}

}  // namespace sr::render
