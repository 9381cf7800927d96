// Renderer: resources: uploading meshes and models, their states, sprites.
#include <fmt/format.h>

#include "platform/core/Log.h"
#include "platform/render/RendererImpl.h"

namespace sr::render {

// Wraps the mesh as the only part of a model with the same name, so a single mesh takes the upload
// and failure path of createModel.
MeshHandle Renderer::createMesh(const MeshData& mesh, std::string_view name) {
    Model model;
    model.name = std::string(name);
    model.parts.push_back({model.name, -1, glm::vec3(0.0f), mesh});
    return createModel(model);
}

// Returns a null handle only when the pool is full. A renderer that isn't ready or a failed upload
// still gives a handle, marked failed, whose reason meshError can report, so callers must check
// meshState too.
MeshHandle Renderer::createModel(const Model& model) {
    Impl& m = *impl_;
    MeshHandle handle = m.meshes.add(GpuMesh{});
    if (handle.isNull()) {
        sr::Log::write("render: mesh pool full");
        return handle;
    }
    if (!m.ready) {
        m.meshes.fail(handle, "renderer not initialised");
        return handle;
    }
    GpuMesh* gpu = m.meshes.getAny(handle);
    if (Status s = uploadModel(model, m.instanceBuffer, *gpu); !s) {
        // An upload can stop partway, so what it already put in the entry is released before the
        // entry is marked failed.
        releaseMesh(*gpu);
        sr::Log::write(fmt::format("render: mesh '{}' failed: {}", model.name, s.message));
        m.meshes.fail(handle, s.message);
    }
    return handle;
}

void Renderer::destroyMesh(MeshHandle mesh) {
    // Release comes first, while the handle still leads to its entry; remove gets only the handle.
    if (GpuMesh* gpu = impl_->meshes.getAny(mesh)) releaseMesh(*gpu);
    impl_->meshes.remove(mesh);
}

ResourceState Renderer::meshState(MeshHandle mesh) const { return impl_->meshes.state(mesh); }
std::string Renderer::meshError(MeshHandle mesh) const { return impl_->meshes.error(mesh); }

int Renderer::meshPartCount(MeshHandle mesh) const {
    const GpuMesh* gpu = impl_->meshes.get(mesh);
    return gpu ? static_cast<int>(gpu->restOffsets.size()) : 0;
}

MeshBounds Renderer::meshBounds(MeshHandle mesh) const {
    const GpuMesh* gpu = impl_->meshes.get(mesh);
    return gpu ? MeshBounds{gpu->boundsCentre, gpu->boundsRadius} : MeshBounds{};
}

bool Renderer::registerSprite(std::string_view name, const Rgba8Image& image) {
    return impl_->atlas.addSprite(name, image);
}

}  // namespace sr::render
