/*
 * Turns ground decals into flat quads in shared vertex and index lists, which grow with each add
 * until clear empties them; decals beyond kMaxDecals are dropped.
 */
#include "platform/render/GroundDecals.h"

#include <algorithm>
#include <cmath>

namespace sr::render {

void GroundDecalBuilder::clear() {
    vertices_.clear();
    indices_.clear();
}

void GroundDecalBuilder::add(std::span<const GroundDecal> decals) {
    for (const GroundDecal& d : decals) {
        if (count() >= kMaxDecals) return;
        if (d.opacity <= 0.0f || d.lengthMetres <= 0.0f || d.widthMetres <= 0.0f) continue;
        const float n2 = glm::dot(d.normal, d.normal);
        const glm::vec3 up = n2 > 1e-12f ? d.normal / std::sqrt(n2) : glm::vec3(0.0f, 1.0f, 0.0f);
        glm::vec3 along = d.forward - glm::dot(d.forward, up) * up;   // into the ground's plane
        if (glm::dot(along, along) < 1e-12f) along = glm::abs(up.z) < 0.9f ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0);
        along = glm::normalize(along - glm::dot(along, up) * up);
        const glm::vec3 side = glm::cross(up, along);
        const glm::vec3 c = d.centre + up * kLiftMetres;
        const glm::vec3 f = along * (0.5f * d.lengthMetres), s = side * (0.5f * d.widthMetres);
        const glm::vec4 color(d.color, std::clamp(d.opacity, 0.0f, 1.0f));
        const float shape = d.shape;
        const auto first = static_cast<std::uint32_t>(vertices_.size());
        vertices_.insert(vertices_.end(), {{c - s - f, {-1, -1}, color, shape},
                                           {c + s - f, {1, -1}, color, shape},
                                           {c + s + f, {1, 1}, color, shape},
                                           {c - s + f, {-1, 1}, color, shape}});
        // Two triangles share the first and third corners; a second decal has first = 4 and gives
        // 4, 5, 6 and 4, 6, 7.
        indices_.insert(indices_.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    }
}

}  // namespace sr::render
