#pragma once
// DrawBatcher: turns a frame's mesh draws into a few instanced GPU calls.
//
// Every drawMesh / drawModel / drawInstanced lands in a group keyed by
// (mesh, draw options); each copy becomes an instance. A rigid mesh (one
// part) carries its matrix in the instance itself; a model's copies append
// their part matrices to the frame's matrix palette, which the vertex shader
// indexes by part. At the end of the frame a group draws as one instanced
// call per pass, whatever the poses of its copies, so draw calls grow with
// the number of distinct meshes on screen, not with the number of animals,
// trees or grass clumps.
//
// CPU only (no GL): the renderer uploads the instance lists, and each posed
// draw's slice of `palette()` into its part-matrix uniform block.
// Storage is reused frame to frame; nothing allocates once sizes settle.

#include <cstdint>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Camera.h"
#include "platform/render/Handle.h"

namespace sr::render {

struct DrawOptions {
    bool castShadow = true;
    float windSway = 0.0f;           ///< metres of sideways sway per metre of height (grass ≈ 0.06); 0 = rigid
    bool doubleSided = false;        ///< no back-face culling (thin blades, leaves): half the vertices of two faces
    float maxDistanceMetres = 0.0f;  ///< copies farther from the camera are skipped (0 = no limit); grass ≈ 70
    bool water = false;              ///< drawn as water (Renderer::drawWaterMesh) by the scene renderer
    bool staticBatch = false;        ///< never moves: the scene renderer merges such MeshViews into one mesh
    /// Below 1: see-through, drawn over the finished 3D view (only its surface
    /// nearest the camera, so nothing of its inside shows); 0 or less: not
    /// drawn at all, though it still casts its shadow. The rider and his horse
    /// fade so while a camera passes through them (render/scene/NearFade.h).
    float opacity = 1.0f;

    friend bool operator==(const DrawOptions&, const DrawOptions&) = default;
};

/// What the batcher needs to know of an uploaded mesh.
struct BatchMesh {
    MeshHandle handle;
    std::span<const glm::mat4> restOffsets;  ///< per part: its origin in model space (the bind pose)
    glm::vec3 boundsCentre{0.0f};            ///< bind pose, model space, metres
    float boundsRadius = 0.0f;
};

/// One instance as the GPU reads it (per-instance vertex attributes).
struct GpuInstance {
    glm::mat4 model{1.0f};         ///< rigid meshes: the copy's matrix
    glm::vec4 tint{1.0f};
    std::int32_t paletteBase = 0;  ///< posed models: first part's palette slot
    std::int32_t padding[3] = {0, 0, 0};
};
static_assert(sizeof(GpuInstance) == 96);

/// A run of one group's visible instances inside an instance list.
struct DrawRange {
    int group = 0;
    int first = 0;  ///< index into the instance list
    int count = 0;
    bool sunlit = false;      ///< main pass: copies no caster's shadow can reach, drawn without the shadow map
    bool secondPart = false;  ///< the group's other part is drawn too: one group, counted once
};

class DrawBatcher {
public:
    /// Palette capacity (matrices). Beyond it instances are dropped and counted.
    static constexpr int kMaxMatrices = 512 * 128;
    /// Posed parts may swing out of the bind-pose sphere: cull with this slack.
    static constexpr float kPosedBoundsSlack = 1.3f;

    /// Starts a frame: empties every group (keeping storage of groups in use).
    void clear();

    /// A copy in its bind pose at `model`.
    void addRest(const BatchMesh& mesh, const glm::mat4& model, const glm::vec4& tint, const DrawOptions& options);
    /// A posed copy: `partWorld` holds one world matrix per part (short spans are padded with the bind pose).
    void addPosed(const BatchMesh& mesh, std::span<const glm::mat4> partWorld, const glm::vec4& tint,
                  const DrawOptions& options);

    /// Appends the instances of every group that intersect `frustum` and lie
    /// within their group's draw distance of `viewer` (only shadow-casting
    /// groups when `castersOnly`) to `out`, one range per group.
    /// Returns the number of instances culled.
    /// In the main pass (not `castersOnly`) a group's instances come nearest
    /// first, so the depth test rejects what they hide before it is shaded.
    /// `casterReachMetres` > 0 also limits the shadow pass to casters that near the viewer.
    /// Groups whose opacity is 0 or less are left out of the main pass.
    int collect(const Frustum& frustum, const glm::vec3& viewer, bool castersOnly, std::vector<GpuInstance>& out,
                std::vector<DrawRange>& ranges, float casterReachMetres = 0.0f);

    struct Instance {
        glm::mat4 model;           ///< rigid: the matrix; posed: unused
        std::int32_t paletteBase;  ///< posed: first part's slot; rigid: −1
        glm::vec4 tint;
        glm::vec3 centre;          ///< world bounding sphere
        float radius;
    };
    struct Group {
        MeshHandle mesh;
        DrawOptions options;
        bool posed = false;        ///< drawn with the palette (models of several parts)
        std::vector<Instance> instances;
    };

    std::span<const glm::mat4> palette() const { return palette_; }
    std::span<const Group> groups() const { return groups_; }
    int droppedInstances() const { return dropped_; }

private:
    Group& groupFor(const BatchMesh& mesh, const DrawOptions& options);
    /// Reserves `count` palette slots; −1 when full.
    std::int32_t reserve(std::size_t count);

    std::vector<glm::mat4> palette_;
    std::vector<std::pair<float, std::uint32_t>> order_;  // scratch: distance, instance
    std::vector<Group> groups_;
    std::size_t lastGroup_ = 0;
    int dropped_ = 0;
};

/// Largest axis scale of an affine matrix (for bounding spheres).
float maxAxisScale(const glm::mat4& m);

}  // namespace sr::render
