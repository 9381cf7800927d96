#pragma once
// GroundDecals: marks lying on the ground (footprints, blood), drawn after
// the opaque world in one call that darkens what is beneath them: each
// decal multiplies the ground's colour by its own, so a print reads the
// same in sun and in shade and costs no lighting. Fog fades them with the
// distance as it fades the ground.
//
// Quads are built on the CPU each frame, at most kMaxDecals (more are left
// out), in the plane the decal gives, lifted kLiftMetres off it; the pass
// draws with the depth test and no depth writes.

#include <cstdint>
#include <span>
#include <vector>

#include <glm/glm.hpp>

namespace sr::render {

struct GroundDecal {
    glm::vec3 centre{0.0f};                 ///< on the ground, world metres
    glm::vec3 normal{0.0f, 1.0f, 0.0f};     ///< the ground's up (unit)
    glm::vec3 forward{0.0f, 0.0f, 1.0f};    ///< the decal's long axis, along the ground (need not be unit)
    float lengthMetres = 0.3f;
    float widthMetres = 0.2f;
    glm::vec3 color{0.5f};                  ///< what the ground is multiplied by at the decal's heart (linear)
    float opacity = 1.0f;                   ///< 0..1: 0 leaves the ground as it is
    /// 0: a soft oval; 1: a hoof print (two lobes side by side).
    std::uint8_t shape = 0;
};

struct DecalVertex {
    glm::vec3 position;
    glm::vec2 uv;        ///< -1..1 across and along
    glm::vec4 color;     ///< rgb, opacity
    float shape;
};

class GroundDecalBuilder {
public:
    static constexpr std::size_t kMaxDecals = 4096;
    static constexpr float kLiftMetres = 0.03f;

    void clear();
    void add(std::span<const GroundDecal> decals);

    const std::vector<DecalVertex>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }
    bool empty() const { return indices_.empty(); }
    std::size_t count() const { return vertices_.size() / 4; }

private:
    std::vector<DecalVertex> vertices_;
    std::vector<std::uint32_t> indices_;
};

}  // namespace sr::render
