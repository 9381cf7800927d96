/*
 * Builds small flat-shaded meshes one triangle at a time. Each shape passes its corners and an
 * outward direction to face(), which settles winding and normal and appends three unshared
 * vertices, so callers need not order corners themselves.
 */
#include "content/scenes/HuntWorldMeshes.h"

#include <cmath>

namespace sr::content::huntworld {
namespace {

constexpr float kTau = 6.28318530718f;

/// One face, wound so its normal (cross(c − a, b − a)) points along `outward`.
void face(render::MeshData& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, const glm::vec4& color, const glm::vec3& outward) {
    glm::vec3 n = glm::cross(c - a, b - a);
    // With a at the origin, b on +X and c on +Y, n points along −Z; for an outward of +Z, b and c
    // swap and n flips with them.
    if (glm::dot(n, outward) < 0.0f) {
        std::swap(b, c);
        n = -n;
    }
    float len = glm::length(n);
    // A triangle without area has no normal to divide out; ringMesh makes such triangles when
    // width reaches radius and the inner corners coincide.
    if (len <= 0.0f) return;
    n /= len;
    for (const glm::vec3& p : {a, b, c}) {
        m.indices.push_back(static_cast<std::uint32_t>(m.positions.size()));
        m.positions.push_back(p);
        m.normals.push_back(n);
        m.colors.push_back(color);
    }
}

// An octahedron: one tip from each axis pair gives 2 × 2 × 2 = 8 faces, and the face's middle seen
// from the centre is its outward direction.
void droplet(render::MeshData& m, const glm::vec3& centre, float r, const glm::vec4& color) {
    const glm::vec3 axes[6] = {{r, 0, 0}, {-r, 0, 0}, {0, r, 0}, {0, -r, 0}, {0, 0, r}, {0, 0, -r}};
    for (int x : {0, 1})
        for (int y : {2, 3})
            for (int z : {4, 5}) {
                glm::vec3 a = centre + axes[x], b = centre + axes[y], c = centre + axes[z];
                face(m, a, b, c, color, (a + b + c) / 3.0f - centre);
            }
}

}  // namespace

render::MeshData ringMesh(float radius, float width, const glm::vec4& color) {
    render::MeshData m;
    const int segments = 32;
    const float inner = std::max(0.0f, radius - width), y = 0.04f;
    for (int i = 0; i < segments; ++i) {
        float a0 = kTau * float(i) / segments, a1 = kTau * float(i + 1) / segments;
        glm::vec3 o0(std::sin(a0) * radius, y, std::cos(a0) * radius), o1(std::sin(a1) * radius, y, std::cos(a1) * radius);
        glm::vec3 i0(std::sin(a0) * inner, y, std::cos(a0) * inner), i1(std::sin(a1) * inner, y, std::cos(a1) * inner);
        // Two triangles share the edge i0–o1 to fill one segment's quad.
        face(m, o0, o1, i0, color, {0, 1, 0});
        face(m, i0, o1, i1, color, {0, 1, 0});
    }
    return m;
}

render::MeshData discMesh(float radius, const glm::vec4& color) {
    render::MeshData m;
    const int segments = 10;
    for (int i = 0; i < segments; ++i) {
        float a0 = kTau * float(i) / segments, a1 = kTau * float(i + 1) / segments;
        face(m, {0, 0, 0}, {std::cos(a0) * radius, std::sin(a0) * radius, 0}, {std::cos(a1) * radius, std::sin(a1) * radius, 0},
             color, {0, 0, -1});
    }
    return m;
}

render::MeshData splatMesh(float radius, const glm::vec4& color) {
    render::MeshData m;
    droplet(m, {0, 0, 0}, radius * 0.35f, color);
    // Offsets in units of radius; the longest is about 0.79, so with its 0.15 droplet the splash
    // stays inside radius.
    const glm::vec3 around[] = {{0.6f, 0.2f, -0.3f}, {-0.5f, -0.3f, -0.4f}, {0.1f, 0.6f, -0.5f}, {-0.2f, -0.6f, 0.2f}};
    for (const glm::vec3& d : around) droplet(m, d * radius, radius * 0.15f, color * glm::vec4(0.8f, 0.8f, 0.8f, 1.0f));
    return m;
}

}  // namespace sr::content::huntworld
