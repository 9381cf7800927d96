#pragma once
// MeshData and Model: the CPU-side geometry that content builds and the
// renderer uploads. Flat-shaded low-poly art: every triangle carries its own
// three vertices (no sharing) so normals and colours are per face.
//
// Geometry may be kept hollow: the vectors hold only what the game reads
// without drawing (nothing, or the triangles a shot is traced against) and
// `drawn` makes the full geometry when a display uploads it. A headless run
// never draws, so it never holds the drawn meshes; a window holds them only
// while they are uploaded (drawnForm below).
//
// Units are metres. Y is up, +Z is forward, left-handed (the world convention).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace sr::render {

/// A triangle of a mesh with levels that every level draws (a piece merged
/// in beside the levelled ground, say).
inline constexpr std::uint8_t kEveryLevel = 0xFF;

/// Levels of detail of a big mesh (the ground); empty for every other mesh.
/// The mesh is made in square patches, each holding its ground once per
/// level; the renderer draws one level a patch, coarser with distance. A
/// patch's levels cover the same ground and keep the same outline, so any
/// two neighbours meet without a crack whatever levels they show.
struct MeshDetail {
    std::vector<std::uint8_t> triangleLevels;  ///< one per triangle, 0 the finest; empty: no levels
    std::vector<float> fromMetres;             ///< level k + 1 takes over from fromMetres[k] m off (rising)
    float patchMetres = 0.0f;                  ///< side of a patch, in the mesh's units
    glm::vec2 patchOrigin{0.0f};               ///< (x, z) of a patch corner

    bool empty() const { return triangleLevels.empty(); }
};

struct MeshData {
    std::vector<glm::vec3> positions;  ///< metres, in the part's local space
    std::vector<glm::vec3> normals;    ///< unit length, one per vertex
    std::vector<glm::vec4> colors;     ///< linear RGBA 0..1, one per vertex
    std::vector<std::uint32_t> indices;  ///< triangles, counter-clockwise seen from outside in a left-handed frame
    MeshDetail detail;                   ///< levels of detail (the ground only)
    /// Set on a hollow mesh: makes its drawn geometry, the same on every call.
    std::function<MeshData()> drawn;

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
    /// Set on a hollow model (its parts keep names, parents and pivots, their
    /// meshes what the game reads): makes the whole drawn model, the same on
    /// every call. The parts' own meshes are never hollow.
    std::function<Model()> drawn;
};

/// What a display uploads for `mesh`: the mesh itself, or its drawn geometry
/// made into `made` (freed by the caller once uploaded).
inline const MeshData& drawnForm(const MeshData& mesh, MeshData& made) {
    if (!mesh.drawn) return mesh;
    made = mesh.drawn();
    return made;
}

inline const Model& drawnForm(const Model& model, Model& made) {
    if (!model.drawn) return model;
    made = model.drawn();
    return made;
}

}  // namespace sr::render
