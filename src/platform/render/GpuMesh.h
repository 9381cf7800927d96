#pragma once
// GpuMesh: a MeshData or a whole Model uploaded into one vertex array.
//
// A model's parts share one vertex buffer; each vertex carries its part
// number so the vertex shader picks the part's matrix from the palette. The
// bind pose (each part's origin in model space, the sum of the pivots up its
// chain) and a bounding sphere are kept for batching and culling.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/MeshData.h"
#include "platform/render/Status.h"

namespace sr::render {

/// Parts per model the palette indexing and the vertex format allow.
inline constexpr int kMaxModelParts = 255;

/// The checks an upload makes: matching attribute counts, whole triangles,
/// indices in range, finite positions. Pure CPU.
Status validateMesh(const MeshData& mesh);
/// Also: at most kMaxModelParts parts, each parent before its child.
Status validateModel(const Model& model);

/// Model-space origin of every part in the bind pose (translation matrices).
std::vector<glm::mat4> bindPose(const Model& model);

/// A spatial piece of a big mesh: its triangles are contiguous in the buffers.
/// A mesh with levels (MeshDetail) has a chunk per patch and level.
struct MeshChunk {
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    glm::vec3 centre{0.0f};  ///< model space, metres
    float radius = 0.0f;
    glm::vec3 halfExtent{0.0f};  ///< half its box's size round `centre` (the height range its ground spans)
    std::uint8_t level = kEveryLevel;  ///< the level it belongs to
    /// Where its patch's level is judged from: the same for all the
    /// patch's chunks, so exactly one of its levels is drawn.
    glm::vec3 site{0.0f};
};

/// The level a patch shows at `distanceMetres` from the camera under
/// `fromMetres` (MeshDetail): the count of switch distances it is past.
std::uint8_t detailLevelAt(const std::vector<float>& fromMetres, float distanceMetres);

/// Meshes of one part with more triangles than this are split into chunks
/// culled one by one (the terrain), so only what is in view is shaded.
inline constexpr std::size_t kChunkedMeshTriangles = 4096;

/// Reorders a one-part mesh's triangles into spatial chunks about
/// `chunkMetres` across (on the ground plane); returns the chunks, with the
/// mesh rewritten in chunk order (three vertices per triangle). A mesh with
/// levels is cut along its patches instead, a chunk per patch and level.
std::vector<MeshChunk> chunkMesh(MeshData& mesh, float chunkMetres);
/// The same, writing the reordered mesh to `sorted` and leaving `mesh` as it is.
std::vector<MeshChunk> chunkMesh(const MeshData& mesh, float chunkMetres, MeshData& sorted);

struct GpuMesh {
    unsigned int vertexArray = 0;
    unsigned int vertexBuffer = 0;
    unsigned int indexBuffer = 0;
    std::int32_t indexCount = 0;
    /// Faces share vertices and take their colour from each triangle's last
    /// corner: drawn with the faceted mesh program (VertexReuse.h).
    bool faceted = false;
    /// Where the position-only copy of the triangles starts in the index
    /// buffer (for the shadow pass); −1 when there is none (big meshes).
    std::int32_t shadowIndexFirst = -1;
    std::vector<MeshChunk> chunks;           ///< empty unless the mesh is big
    std::vector<std::uint32_t> chunkIndices; ///< CPU copy of the index buffer, for building visible lists
    std::vector<float> levelFromMetres;      ///< a levelled big mesh's switch distances (MeshDetail)
    std::vector<glm::mat4> restOffsets;  ///< one per part; a plain mesh has one identity
    glm::vec3 boundsCentre{0.0f};
    float boundsRadius = 0.0f;
    /// Per part, a sphere round its vertices in the part's own space (xyz
    /// centre, w radius): where a posed copy's parts cast (ShadowCasterMask).
    std::vector<glm::vec4> partBounds;
    std::string name;
};

/// Uploads; `instanceBuffer` is the renderer's shared per-instance buffer,
/// bound to attributes 4 (tint), 5 (palette base) and 6–9 (model matrix
/// columns) of the new vertex array.
Status uploadModel(const Model& model, unsigned int instanceBuffer, GpuMesh& out);
/// The same for a lone mesh (a one-part model named `name`), read in place.
Status uploadMesh(const MeshData& mesh, std::string_view name, unsigned int instanceBuffer, GpuMesh& out);
void releaseMesh(GpuMesh& mesh);

/// Points the per-instance attributes at `firstInstance` of the bound instance buffer
/// (ES 3.0 has no base-instance draw).
void bindInstanceRange(unsigned int instanceBuffer, int firstInstance);

/// Enables attribute `index` of the bound vertex array: `size` values of GL
/// type `type` (normalised to 0..1 when `normalized`) at byte `offset` of
/// each `stride`-byte vertex of the bound array buffer.
void vertexAttribute(unsigned int index, int size, unsigned int type, bool normalized, int stride, std::size_t offset);

}  // namespace sr::render
