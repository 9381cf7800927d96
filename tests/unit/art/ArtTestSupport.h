#pragma once
// Checks shared by the art tests: mesh sanity (finite, unit normals, the
// winding the renderer culls by) and measurements in model space.

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "content/art/ModelBuilder.h"
#include "content/art/ModelStats.h"
#include "content/art/Rasterizer.h"
#include "content/art/Species.h"

namespace sr::art::testing {

/// The name of every species the art draws, in the order of its builders.
inline std::vector<std::string_view> animalNames() {
    std::vector<std::string_view> names;
    for (const AnimalArt& art : animalArt()) names.push_back(art.name);
    return names;
}

/// Every vertex finite, normals unit length and equal to the face normal of
/// the winding, colours in 0..1, indices in range and whole triangles.
inline void expectSoundMesh(const render::MeshData& mesh, const std::string& where) {
    ASSERT_EQ(mesh.positions.size(), mesh.normals.size()) << where;
    ASSERT_EQ(mesh.positions.size(), mesh.colors.size()) << where;
    ASSERT_EQ(mesh.indices.size() % 3, 0u) << where;
    for (std::uint32_t i : mesh.indices) { ASSERT_LT(i, mesh.positions.size()) << where; }
    for (std::size_t v = 0; v < mesh.positions.size(); ++v) {
        const glm::vec3& p = mesh.positions[v];
        const glm::vec3& n = mesh.normals[v];
        const glm::vec4& c = mesh.colors[v];
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << where;
        ASSERT_NEAR(glm::length(n), 1.0f, 1e-3f) << where << " vertex " << v;
        for (int k = 0; k < 4; ++k) { ASSERT_TRUE(c[k] >= 0.0f && c[k] <= 1.0f) << where; }
    }
    int wrongWinding = 0;
    for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
        const glm::vec3 a = mesh.positions[mesh.indices[t]];
        const glm::vec3 b = mesh.positions[mesh.indices[t + 1]];
        const glm::vec3 c = mesh.positions[mesh.indices[t + 2]];
        const glm::vec3 cross = glm::cross(c - a, b - a);
        if (glm::length(cross) < 1e-10f) continue;  // too small to judge
        if (glm::dot(glm::normalize(cross), mesh.normals[mesh.indices[t]]) < 0.99f) ++wrongWinding;
    }
    EXPECT_EQ(wrongWinding, 0) << where << ": faces whose stored normal disagrees with their winding";
}

inline void expectSoundModel(const render::Model& model) {
    ASSERT_FALSE(model.parts.empty()) << model.name;
    EXPECT_EQ(model.parts.front().parent, -1) << model.name << ": the root comes first";
    for (std::size_t i = 0; i < model.parts.size(); ++i) {
        const auto& part = model.parts[i];
        if (i > 0) { EXPECT_TRUE(part.parent >= 0 && static_cast<std::size_t>(part.parent) < i) << model.name << "/" << part.name; }
        EXPECT_TRUE(std::isfinite(part.pivot.x) && std::isfinite(part.pivot.y) && std::isfinite(part.pivot.z));
        expectSoundMesh(part.mesh, model.name + "/" + part.name);
    }
}

/// Bounds of one part in model space (bind pose).
inline Bounds partBounds(const render::Model& model, int part) {
    const glm::vec3 origin = partOrigins(model)[static_cast<std::size_t>(part)];
    Bounds b = meshBounds(model.parts[static_cast<std::size_t>(part)].mesh);
    b.min += origin;
    b.max += origin;
    return b;
}

inline glm::vec3 partOrigin(const render::Model& model, const char* name) {
    const int index = findPart(model, name);
    return index < 0 ? glm::vec3(NAN) : partOrigins(model)[static_cast<std::size_t>(index)];
}

inline bool sameMeshes(const render::Model& a, const render::Model& b) {
    if (a.parts.size() != b.parts.size()) return false;
    for (std::size_t i = 0; i < a.parts.size(); ++i) {
        const auto& x = a.parts[i].mesh;
        const auto& y = b.parts[i].mesh;
        if (a.parts[i].name != b.parts[i].name || a.parts[i].pivot != b.parts[i].pivot) return false;
        if (x.positions != y.positions || x.normals != y.normals || x.colors != y.colors || x.indices != y.indices) return false;
    }
    return true;
}

}  // namespace sr::art::testing
