#pragma once
// StaticBatch: MeshViews that never move (the ground's tiles, fixed props),
// merged into one world-space mesh per set of draw options, so they cost
// one draw call per pass instead of one each. The merged mesh is big, so
// the renderer splits it into chunks and draws only those in view.
//
// The merge is rebuilt only when the set of views, their places or tints
// change (a scene load): marking a moving view static rebuilds every frame.

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/DrawBatcher.h"
#include "platform/render/Handle.h"
#include "platform/render/MeshData.h"

namespace sr::render {

class Renderer;

/// Appends `mesh` placed by `model` and tinted by `tint` to `into` (world
/// space), with its levels of detail if it has them (placed, not scaled).
void appendTransformed(MeshData& into, const MeshData& mesh, const glm::mat4& model, const glm::vec4& tint);

class StaticBatches {
public:
    struct Piece {
        std::shared_ptr<const MeshData> mesh;
        glm::mat4 model;
        glm::vec4 tint;
        bool operator==(const Piece& o) const { return mesh == o.mesh && model == o.model && tint == o.tint; }
    };

    /// Starts collecting a frame's static views.
    void begin();
    void add(const DrawOptions& options, Piece piece);
    /// Rebuilds what changed and draws every batch.
    void draw(Renderer& renderer);
    /// Forgets the GPU meshes (their renderer is gone).
    void reset() { batches_.clear(); }
    int rebuilds() const { return rebuilds_; }

private:
    struct Batch {
        DrawOptions options;
        std::vector<Piece> pieces;              // this frame's
        std::vector<Piece> builtFrom;           // the set the merged mesh was made of
        MeshHandle merged;
    };
    std::vector<Batch> batches_;
    int rebuilds_ = 0;
};

}  // namespace sr::render
