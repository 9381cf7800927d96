#include "platform/scene_render/Light.h"

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"

namespace sr::render {

glm::vec3 Light::directionToSun() const {
    const glm::vec3 forward = transform().forward();
    return glm::dot(forward, forward) > 1e-12f ? -glm::normalize(forward) : glm::vec3(0.0f, 1.0f, 0.0f);
}

// Sprays take their seed from a counter, never from the game's generator:
// drawing blood must not change the hunt's random sequence.
std::uint32_t BloodBurst::nextSeed_ = 1;

void BloodBurst::onEnable() {
    spray_.groundHeight = groundHeight;
    spray_.start({.origin = transform().position(),
                  .direction = transform().forward(),
                  .droplets = droplets,
                  .speedMetresPerSecond = speedMetresPerSecond,
                  .spreadDegrees = spreadDegrees,
                  .seed = nextSeed_++});
}

void BloodBurst::onUpdate() {
    if (Engine* engine = Engine::currentOrNull()) spray_.update(engine->time().deltaTime);
}

}  // namespace sr::render
