// Shared vertices for faceted meshes: every triangle keeps its corners, its
// winding and (on its last vertex) its face; the shadow copy keeps places.

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/render/VertexReuse.h"

using namespace sr::render;

namespace {

// Appends a flat face: three corners of its own, as the art writes them.
void face(ModelVertices& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec4 color, float part = 0.0f) {
    const glm::vec3 n = glm::normalize(glm::cross(c - a, b - a));
    for (const glm::vec3& p : {a, b, c}) {
        m.indices.push_back(static_cast<std::uint32_t>(m.positions.size()));
        m.positions.push_back(p);
        m.normals.push_back(n);
        m.colors.push_back(color);
        m.parts.push_back(part);
    }
}

// A unit cube, each side two triangles of one colour: 8 places, 6 faces.
ModelVertices cube() {
    ModelVertices m;
    const glm::vec3 c[8] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    const int sides[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 4, 7, 3}, {1, 2, 6, 5}, {0, 1, 5, 4}, {3, 7, 6, 2}};
    for (int s = 0; s < 6; ++s) {
        const glm::vec4 color(0.1f * s, 0.5f, 0.2f, 1.0f);
        const int* q = sides[s];
        face(m, c[q[0]], c[q[1]], c[q[2]], color);
        face(m, c[q[0]], c[q[2]], c[q[3]], color);
    }
    return m;
}

// A ridge: two faces meeting along an edge, of different colours, and a
// second part standing at the same places (parts never share a vertex).
ModelVertices ridgeOverTwoParts() {
    ModelVertices m;
    for (float part : {0.0f, 1.0f}) {
        face(m, {0, 0, 0}, {0, 1, 1}, {1, 0, 0}, {1, 0, 0, 1}, part);
        face(m, {0, 1, 1}, {0, 0, 2}, {1, 0, 0}, {0, 0, 1, 1}, part);
    }
    return m;
}

// The triangle's corners from its first one, each with its part.
std::vector<glm::vec4> cornersFrom(const ModelVertices& m, std::size_t t, int first) {
    std::vector<glm::vec4> out;
    for (int k = 0; k < 3; ++k) {
        const std::uint32_t v = m.indices[t * 3 + static_cast<std::size_t>((first + k) % 3)];
        out.emplace_back(m.positions[v], m.parts[v]);
    }
    return out;
}

}  // namespace

TEST(VertexReuse, FacetedMeshesShareVerticesAndKeepEveryFace) {
    struct Case {
        const char* name;
        ModelVertices mesh;
        std::size_t mostVertices;
    } cases[] = {
        {"cube", cube(), 14},                   // 8 corners, a few copies where sides compete
        {"ridge over two parts", ridgeOverTwoParts(), 8},  // 4 places a part; no sharing across parts
    };
    for (Case& c : cases) {
        const ModelVertices before = c.mesh;
        ASSERT_TRUE(hasFlatFaces(before)) << c.name;
        ModelVertices after = before;
        shareFacetedVertices(after);
        ASSERT_EQ(after.indices.size(), before.indices.size()) << c.name;
        EXPECT_LE(after.positions.size(), c.mostVertices) << c.name;
        for (std::size_t t = 0; t < before.indices.size() / 3; ++t) {
            // The same corners in the same turning order (a rotation, never a mirror).
            const std::vector<glm::vec4> was = cornersFrom(before, t, 0);
            bool rotated = false;
            for (int first = 0; first < 3; ++first) rotated |= cornersFrom(after, t, first) == was;
            EXPECT_TRUE(rotated) << c.name << " triangle " << t;
            // The last corner carries the face.
            const std::uint32_t carrier = after.indices[t * 3 + 2], original = before.indices[t * 3];
            EXPECT_EQ(after.normals[carrier], before.normals[original]) << c.name << " triangle " << t;
            EXPECT_EQ(after.colors[carrier], before.colors[original]) << c.name << " triangle " << t;
        }
    }
}

TEST(VertexReuse, BlendedMeshesAreToldApartAndShadowIndicesKeepPlaces) {
    ModelVertices blended = cube();
    blended.colors[1] = glm::vec4(1.0f);  // one corner of one face differs: a colour blended across it
    EXPECT_FALSE(hasFlatFaces(blended));

    const ModelVertices m = ridgeOverTwoParts();
    const std::vector<std::uint32_t> shadow = positionOnlyIndices(m);
    ASSERT_EQ(shadow.size(), m.indices.size());
    for (std::size_t i = 0; i < shadow.size(); ++i) {
        EXPECT_EQ(m.positions[shadow[i]], m.positions[m.indices[i]]) << i;
        EXPECT_EQ(m.parts[shadow[i]], m.parts[m.indices[i]]) << i;
    }
    std::vector<std::uint32_t> used = shadow;
    std::sort(used.begin(), used.end());
    used.erase(std::unique(used.begin(), used.end()), used.end());
    EXPECT_EQ(used.size(), 8u);  // four places in each of the two parts
}
