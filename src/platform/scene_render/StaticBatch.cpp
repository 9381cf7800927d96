#include "platform/scene_render/StaticBatch.h"

#include <algorithm>

#include "platform/render/Renderer.h"

namespace sr::render {
namespace {

/// Carries a levelled piece's levels into the merge (the first levelled
/// piece sets the patches and switch distances); triangles without levels
/// beside levelled ones are drawn at every level.
void appendDetail(MeshDetail& into, std::size_t trianglesBefore, const MeshData& mesh, const glm::mat4& model) {
    const std::size_t triangles = mesh.indices.size() / 3;
    if (mesh.detail.empty() && into.empty()) return;
    if (into.empty()) {
        into.triangleLevels.assign(trianglesBefore, kEveryLevel);
        into.fromMetres = mesh.detail.fromMetres;
        into.patchMetres = mesh.detail.patchMetres;
        const glm::vec4 corner = model * glm::vec4(mesh.detail.patchOrigin.x, 0.0f, mesh.detail.patchOrigin.y, 1.0f);
        into.patchOrigin = {corner.x, corner.z};
    }
    if (mesh.detail.empty()) into.triangleLevels.insert(into.triangleLevels.end(), triangles, kEveryLevel);
    else into.triangleLevels.insert(into.triangleLevels.end(), mesh.detail.triangleLevels.begin(), mesh.detail.triangleLevels.end());
}

}  // namespace

void appendTransformed(MeshData& into, const MeshData& mesh, const glm::mat4& model, const glm::vec4& tint) {
    const auto first = static_cast<std::uint32_t>(into.positions.size());
    // Normals by the inverse transpose, so scaled pieces stay lit correctly.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
    for (std::size_t v = 0; v < mesh.positions.size(); ++v) {
        into.positions.push_back(glm::vec3(model * glm::vec4(mesh.positions[v], 1.0f)));
        glm::vec3 n = normalMatrix * (v < mesh.normals.size() ? mesh.normals[v] : glm::vec3(0, 1, 0));
        into.normals.push_back(glm::dot(n, n) > 0.0f ? glm::normalize(n) : glm::vec3(0, 1, 0));
        into.colors.push_back((v < mesh.colors.size() ? mesh.colors[v] : glm::vec4(1.0f)) * tint);
    }
    const std::size_t trianglesBefore = into.indices.size() / 3;
    for (std::uint32_t index : mesh.indices) into.indices.push_back(first + index);
    appendDetail(into.detail, trianglesBefore, mesh, model);
}

namespace {

/// The pieces in world space as a one-part model: what createMesh would
/// upload, merged straight into the part so the big mesh is not copied again.
Model mergedModel(const std::vector<StaticBatches::Piece>& pieces) {
    Model model;
    model.name = "static batch";
    model.parts.push_back({model.name, -1, glm::vec3(0.0f), {}});
    for (const StaticBatches::Piece& p : pieces) {
        MeshData made;  // a hollow piece's geometry, freed once merged
        appendTransformed(model.parts[0].mesh, drawnForm(*p.mesh, made), p.model, p.tint);
    }
    return model;
}

}  // namespace

void StaticBatches::begin() {
    for (Batch& b : batches_) b.pieces.clear();
}

void StaticBatches::add(const DrawOptions& options, Piece piece) {
    DrawOptions key = options;
    key.staticBatch = false;
    auto it = std::find_if(batches_.begin(), batches_.end(), [&](const Batch& b) { return b.options == key; });
    if (it == batches_.end()) {
        batches_.push_back({key, {}, {}, {}});
        it = batches_.end() - 1;
    }
    it->pieces.push_back(std::move(piece));
}

void StaticBatches::draw(Renderer& renderer) {
    for (Batch& batch : batches_) {
        if (batch.pieces != batch.builtFrom) {
            renderer.destroyMesh(batch.merged);
            batch.merged = {};
            batch.builtFrom = batch.pieces;
            if (!batch.pieces.empty()) {
                batch.merged = renderer.createModel(mergedModel(batch.pieces));
                ++rebuilds_;
            }
        }
        if (!batch.pieces.empty()) renderer.drawMesh(batch.merged, glm::mat4(1.0f), glm::vec4(1.0f), batch.options);
    }
    // Option sets nobody uses any more go, with their meshes.
    for (Batch& b : batches_)
        if (b.pieces.empty() && !b.merged.isNull()) renderer.destroyMesh(b.merged), b.merged = {}, b.builtFrom.clear();
    std::erase_if(batches_, [](const Batch& b) { return b.pieces.empty(); });
}

}  // namespace sr::render
