#include "platform/render/BulletModel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace sr::render {
namespace {

constexpr int kSides = 8;
// Copper (sRGB #B5683A), linear.
constexpr glm::vec4 kCopper{0.462f, 0.138f, 0.042f, 1.0f};

struct Ring {
    float z;       // metres along the axis
    float radius;  // metres
};

// Base to tip: boat tail, shank, ogive closing to a point.
constexpr float kHalf = kBulletModelLength * 0.5f;
constexpr std::array<Ring, 6> kProfile{{{-kHalf, 0.0032f},
                                        {-kHalf + 0.004f, 0.0039f},
                                        {0.0f, 0.0039f},
                                        {kHalf - 0.008f, 0.0032f},
                                        {kHalf - 0.003f, 0.0016f},
                                        {kHalf, 0.0f}}};

glm::vec3 ringPoint(const Ring& ring, int side) {
    const float a = 6.2831853f * static_cast<float>(side % kSides) / static_cast<float>(kSides);
    return {std::cos(a) * ring.radius, std::sin(a) * ring.radius, ring.z};
}

// One flat face, wound to face away from the axis point beside it (the
// round is convex about its axis), so its normal is (c - a) × (b - a).
void addTriangle(MeshData& mesh, glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    const glm::vec3 centre = (a + b + c) / 3.0f;
    const glm::vec3 inside{0.0f, 0.0f, std::clamp(centre.z, -kHalf + 0.003f, kHalf - 0.003f)};
    glm::vec3 n = glm::cross(c - a, b - a);
    if (glm::dot(n, centre - inside) < 0.0f) {
        std::swap(b, c);
        n = -n;
    }
    n = glm::normalize(n);
    const auto first = static_cast<std::uint32_t>(mesh.positions.size());
    for (const glm::vec3& p : {a, b, c}) {
        mesh.positions.push_back(p);
        mesh.normals.push_back(n);
        mesh.colors.push_back(kCopper);
    }
    mesh.indices.insert(mesh.indices.end(), {first, first + 1, first + 2});
}

}  // namespace

Model buildBulletModel() {
    MeshData mesh;
    const glm::vec3 baseCentre{0.0f, 0.0f, kProfile.front().z};
    for (int i = 0; i < kSides; ++i) {
        addTriangle(mesh, baseCentre, ringPoint(kProfile.front(), i), ringPoint(kProfile.front(), i + 1));
        for (std::size_t r = 0; r + 1 < kProfile.size(); ++r) {
            const glm::vec3 a0 = ringPoint(kProfile[r], i), a1 = ringPoint(kProfile[r], i + 1);
            const glm::vec3 b0 = ringPoint(kProfile[r + 1], i), b1 = ringPoint(kProfile[r + 1], i + 1);
            addTriangle(mesh, a0, b0, a1);
            if (kProfile[r + 1].radius > 0.0f) addTriangle(mesh, a1, b0, b1);  // the tip closes to a point
        }
    }
    Model model;
    model.name = "Bullet";
    model.parts.push_back({"body", -1, glm::vec3(0.0f), std::move(mesh)});
    return model;
}

}  // namespace sr::render
