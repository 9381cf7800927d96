#pragma once
// BloodSpray: the burst a hit leaves, simulated on the CPU (droplets under
// gravity plus a short-lived mist) and handed to Renderer::drawParticles.
//
// It draws from its own generator seeded by the caller, never from the
// game's shared one: whether or not a frame is rendered must not change the
// hunt's random sequence (headless and windowed runs stay identical).

#include <cstdint>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Effects.h"

namespace sr::render {

struct BloodSprayDesc {
    glm::vec3 origin{0.0f};                  ///< the wound, metres
    glm::vec3 direction{0.0f, 0.0f, 1.0f};   ///< the shot's direction (the spray leaves on the far side)
    int droplets = 48;                       ///< [Limit: 0..512]
    float speedMetresPerSecond = 3.2f;
    float spreadDegrees = 38.0f;             ///< half-angle of the cone around `direction`
    std::uint32_t seed = 1;
};

class BloodSpray {
public:
    static constexpr float kGravity = 9.81f;       ///< metres per second squared
    static constexpr float kLifeSeconds = 1.4f;    ///< after this nothing is left

    void start(const BloodSprayDesc& desc);
    /// Advances by `dtSeconds` (game time: slow motion slows the spray too).
    void update(float dtSeconds);
    bool alive() const { return age_ < kLifeSeconds && !drops_.empty(); }
    float ageSeconds() const { return age_; }
    /// The current dots, ready for drawParticles.
    std::span<const Particle> particles() const { return particles_; }

    /// Droplets stop on the ground: the terrain height under the spray (metres).
    float groundHeight = -1e9f;

private:
    struct Drop {
        glm::vec3 position, velocity;
        float size, life;
        bool mist;
    };
    void rebuildParticles();

    std::vector<Drop> drops_;
    std::vector<Particle> particles_;
    float age_ = 0.0f;
};

}  // namespace sr::render
