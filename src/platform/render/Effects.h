#pragma once
// Effects: blood, the bullet's streak and glows, as camera-facing quads
// built on the CPU each frame and drawn in one blended call after the water.

#include <cstdint>
#include <span>
#include <vector>

#include <glm/glm.hpp>

namespace sr::render {

/// A soft round dot facing the camera.
struct Particle {
    glm::vec3 position{0.0f};   ///< world, metres
    float sizeMetres = 0.05f;   ///< diameter
    glm::vec4 color{1.0f};      ///< linear rgb, straight alpha
    float additive = 0.0f;      ///< 0 = painted over (blood), 1 = adds light (sparks, glints)
};

/// A bright trail from `tail` to `head`, fading toward the tail.
struct Streak {
    glm::vec3 tail{0.0f};
    glm::vec3 head{0.0f};
    float widthMetres = 0.02f;
    glm::vec4 color{1.6f, 1.3f, 0.9f, 0.9f};
    float additive = 1.0f;
};

/// The slow-motion bullet: the round (BulletModel.h) centred on `position`,
/// plus a streak of `streakLengthMetres` behind it.
struct BulletDesc {
    glm::vec3 position{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  ///< of flight (need not be unit)
    float streakLengthMetres = 2.5f;
    float scale = 1.0f;                     ///< 1 = true size (a 32 mm round); the kill camera may want more
};

struct EffectVertex {
    glm::vec3 position;
    glm::vec2 uv;
    glm::vec4 color;
    glm::vec2 shape;  ///< 0 dot / 1 streak, additive share
};

/// Collects a frame's effect quads against a camera basis.
class EffectsBuilder {
public:
    void begin(const glm::vec3& cameraPosition, const glm::vec3& cameraRight, const glm::vec3& cameraUp);
    void particles(std::span<const Particle> particles);
    void streak(const Streak& streak);

    const std::vector<EffectVertex>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }
    bool empty() const { return indices_.empty(); }

private:
    void quad(const EffectVertex& a, const EffectVertex& b, const EffectVertex& c, const EffectVertex& d);

    glm::vec3 eye_{0.0f}, right_{1.0f, 0.0f, 0.0f}, up_{0.0f, 1.0f, 0.0f};
    std::vector<EffectVertex> vertices_;
    std::vector<std::uint32_t> indices_;
};

}  // namespace sr::render
