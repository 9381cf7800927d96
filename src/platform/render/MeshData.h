#pragma once
// MeshData and Model: the CPU-side geometry that content builds and the
// renderer uploads. Flat-shaded low-poly art: every triangle carries its own
// three vertices (no sharing) so normals and colours are per face.
//
// Units are metres. Y is up, +Z is forward, left-handed (the world convention).

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace sr::render {

struct MeshData {
    std::vector<glm::vec3> positions;  ///< metres, in the part's local space
    std::vector<glm::vec3> normals;    ///< unit length, one per vertex
    std::vector<glm::vec4> colors;     ///< linear RGBA 0..1, one per vertex
    std::vector<std::uint32_t> indices;  ///< triangles, counter-clockwise seen from outside in a left-handed frame

    bool empty() const { return indices.empty(); }
};

/// One rigid part of a model (body, head, a leg...). Parts form a tree by
/// `parent` index (−1 for the root); `pivot` is the part's origin relative to
/// its parent's origin, so an animation can swing a leg about its hip.
struct ModelPart {
    std::string name;
    int parent = -1;
    glm::vec3 pivot{0.0f};
    MeshData mesh;
};

/// A model: parts in parent-before-child order.
struct Model {
    std::string name;
    std::vector<ModelPart> parts;
};

}  // namespace sr::render
