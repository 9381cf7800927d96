/*
 * Measures finished models without changing them: vertices are swept for bounds, with each part
 * first shifted to its model-space origin, index counts give triangles, and a linear search finds
 * parts by name.
 */
#include "content/art/ModelStats.h"

#include <cstring>
#include <limits>

#include "content/art/Rasterizer.h"

namespace sr::art {

Bounds meshBounds(const render::MeshData& mesh) {
    if (mesh.positions.empty()) return {};
    // Starts inverted so the first vertex sets both corners; lowest() is the most negative float,
    // where min() would be a tiny positive one.
    Bounds b{glm::vec3(std::numeric_limits<float>::max()), glm::vec3(std::numeric_limits<float>::lowest())};
    for (const glm::vec3& p : mesh.positions) {
        b.min = glm::min(b.min, p);
        b.max = glm::max(b.max, p);
    }
    return b;
}

Bounds modelBounds(const render::Model& model) {
    const std::vector<glm::vec3> origins = partOrigins(model);
    Bounds b{glm::vec3(std::numeric_limits<float>::max()), glm::vec3(std::numeric_limits<float>::lowest())};
    bool any = false;
    for (std::size_t i = 0; i < model.parts.size(); ++i) {
        for (const glm::vec3& p : model.parts[i].mesh.positions) {
            b.min = glm::min(b.min, p + origins[i]);
            b.max = glm::max(b.max, p + origins[i]);
            any = true;
        }
    }
    // Parts without any vertices leave the box inverted, so a zero box is returned instead.
    return any ? b : Bounds{};
}

int triangleCount(const render::Model& model) {
    std::size_t count = 0;
    for (const auto& part : model.parts) count += part.mesh.indices.size() / 3;
    return static_cast<int>(count);
}

int findPart(const render::Model& model, const char* name) {
    for (std::size_t i = 0; i < model.parts.size(); ++i) {
        // With duplicate names the first part wins.
        if (std::strcmp(model.parts[i].name.c_str(), name) == 0) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace sr::art
