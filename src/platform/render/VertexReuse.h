#pragma once
// VertexReuse: fewer vertices for llvmpipe's one-threaded vertex stage.
//
// The art is flat-shaded: every triangle arrives with three vertices of its
// own, so a vertex shader runs three times a triangle. Faces that share a
// corner can share its vertex if the face's colour and normal ride on one
// vertex only: the shaders take the lighting from the triangle's last
// vertex (GL's provoking vertex, with `flat` outputs), so each triangle
// needs one vertex that carries its face, and the other two corners may be
// any vertex at that place. The shadow pass needs positions only, so there
// one vertex per place serves every face.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace sr::render {

/// A model's vertices as uploaded: every part's in one list, with its part number.
struct ModelVertices {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec4> colors;
    std::vector<float> parts;
    std::vector<std::uint32_t> indices;  ///< triangles
};

/// Whether every triangle's three corners agree on normal and colour (a faceted mesh).
bool hasFlatFaces(const ModelVertices& mesh);

/// Rewrites a faceted mesh so faces share vertices: each triangle's last
/// corner carries its normal and colour, the winding and places stay.
void shareFacetedVertices(ModelVertices& mesh);

/// The mesh's triangles with each corner at the first vertex of its place
/// (position and part): for passes that read positions only.
std::vector<std::uint32_t> positionOnlyIndices(const ModelVertices& mesh);

}  // namespace sr::render
