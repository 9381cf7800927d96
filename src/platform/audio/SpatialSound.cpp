#include "platform/audio/SpatialSound.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioListener.h"

namespace sr {

float distanceGain(float metres, const Falloff& falloff) {
    const float nearM = std::max(0.01f, falloff.nearMetres);
    const float farM = std::max(nearM, falloff.farMetres);
    if (!std::isfinite(metres) || metres >= farM) return 0.0f;
    if (metres <= nearM) return 1.0f;
    float gain = nearM / metres;
    // The last fifth of the range eases the tail down to exactly zero.
    const float easeFrom = farM - 0.2f * (farM - nearM);
    if (metres > easeFrom) gain *= (farM - metres) / (farM - easeFrom);
    return gain;
}

float stereoPan(const glm::vec3& ears, const glm::vec3& right, const glm::vec3& emitter) {
    // On the ground plane: height does not move a sound left or right.
    glm::vec2 to(emitter.x - ears.x, emitter.z - ears.z);
    glm::vec2 side(right.x, right.z);
    const float toLength = glm::length(to), sideLength = glm::length(side);
    if (toLength < 1e-4f || sideLength < 1e-4f) return 0.0f;
    return std::clamp(glm::dot(to, side) / (toLength * sideLength), -1.0f, 1.0f);
}

Placement placementFor(const glm::vec3& emitter, const Falloff& falloff, const AudioListener* listener) {
    if (!listener) return {};
    const glm::vec3 ears = listener->position();
    return {distanceGain(glm::length(emitter - ears), falloff), stereoPan(ears, listener->right(), emitter)};
}

}  // namespace sr
