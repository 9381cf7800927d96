/*
 * Turns particles and streaks into camera-facing quads in one shared vertex and index list. A call
 * to begin stores the camera basis and empties both lists, so it must come before the frame's
 * effects. Each quad carries its shape and additive share per vertex, which lets both kinds share
 * a draw.
 */
#include "platform/render/Effects.h"

namespace sr::render {

void EffectsBuilder::begin(const glm::vec3& cameraPosition, const glm::vec3& cameraRight, const glm::vec3& cameraUp) {
    eye_ = cameraPosition;
    right_ = cameraRight;
    up_ = cameraUp;
    vertices_.clear();
    indices_.clear();
}

void EffectsBuilder::quad(const EffectVertex& a, const EffectVertex& b, const EffectVertex& c, const EffectVertex& d) {
    const auto first = static_cast<std::uint32_t>(vertices_.size());
    vertices_.insert(vertices_.end(), {a, b, c, d});
    // Two triangles share the a–c diagonal, so corners must be passed in order around the edge.
    indices_.insert(indices_.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
}

void EffectsBuilder::particles(std::span<const Particle> particles) {
    for (const Particle& p : particles) {
        if (p.color.a <= 0.0f || p.sizeMetres <= 0.0f) continue;
        const glm::vec3 r = right_ * (p.sizeMetres * 0.5f);
        const glm::vec3 u = up_ * (p.sizeMetres * 0.5f);
        const glm::vec2 shape{0.0f, p.additive};
        quad({p.position - r - u, {-1, -1}, p.color, shape}, {p.position + r - u, {1, -1}, p.color, shape},
             {p.position + r + u, {1, 1}, p.color, shape}, {p.position - r + u, {-1, 1}, p.color, shape});
    }
}

void EffectsBuilder::streak(const Streak& s) {
    const glm::vec3 along = s.head - s.tail;
    if (glm::dot(along, along) < 1e-10f || s.color.a <= 0.0f) return;
    // The ribbon turns about its own axis to face the camera.
    const glm::vec3 mid = (s.head + s.tail) * 0.5f;
    glm::vec3 side = glm::cross(along, eye_ - mid);
    // Seen end-on, the streak is parallel to the view line and the cross product vanishes, so the
    // camera's up takes over. If that is parallel too, nothing is drawn.
    if (glm::dot(side, side) < 1e-12f) side = glm::cross(along, up_);
    if (glm::dot(side, side) < 1e-12f) return;
    side = glm::normalize(side) * (s.widthMetres * 0.5f);
    const glm::vec2 shape{1.0f, s.additive};
    quad({s.tail - side, {-1, 0}, s.color, shape}, {s.tail + side, {1, 0}, s.color, shape},
         {s.head + side, {1, 1}, s.color, shape}, {s.head - side, {-1, 1}, s.color, shape});
}

}  // namespace sr::render
