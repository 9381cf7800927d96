#pragma once
// TriangleMesh: vertices and triangle indices for a mesh collider (rocks,
// trees, anything static with an irregular shape). Local space, metres.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace sr {

struct TriangleMesh {
    std::vector<glm::vec3> vertices;     ///< local positions, metres
    std::vector<std::uint32_t> indices;  ///< three per triangle [Limit: each < vertices.size()]

    std::size_t triangleCount() const { return indices.size() / 3; }
    /// Non-empty, a whole number of triangles, every index in range, finite vertices.
    bool valid() const;
};

}  // namespace sr
