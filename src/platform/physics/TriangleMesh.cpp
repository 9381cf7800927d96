/*
 * Checks that a mesh can serve as indexed triangles, in order: list sizes, each index, each
 * coordinate. The first failed test settles the answer.
 */
#include "platform/physics/TriangleMesh.h"

#include <algorithm>
#include <cmath>

namespace sr {

bool TriangleMesh::valid() const {
    if (vertices.empty() || indices.empty() || indices.size() % 3 != 0) return false;
    if (!std::all_of(indices.begin(), indices.end(), [&](std::uint32_t i) { return i < vertices.size(); }))
        return false;
    return std::all_of(vertices.begin(), vertices.end(), [](const glm::vec3& v) {
        return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
    });
}

}  // namespace sr
