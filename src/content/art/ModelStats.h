#pragma once
// ModelStats: measurements of built models (bounds in the bind pose,
// triangle counts) used by tests, the preview tool and content placement.

#include <glm/glm.hpp>

#include "platform/render/MeshData.h"

namespace sr::art {

struct Bounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
    glm::vec3 size() const { return max - min; }
    glm::vec3 centre() const { return (max + min) * 0.5f; }
};

/// Axis-aligned bounds of every vertex with the parts at their pivots (metres).
Bounds modelBounds(const render::Model& model);
Bounds meshBounds(const render::MeshData& mesh);
int triangleCount(const render::Model& model);
/// Index of the part called `name`, or -1.
int findPart(const render::Model& model, const char* name);

}  // namespace sr::art
