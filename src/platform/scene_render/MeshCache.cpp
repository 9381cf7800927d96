/*
 * Hands out one GPU mesh per shared geometry: both public lookups go through one find, which
 * uploads only on a miss, while sweep destroys the meshes whose geometry has expired.
 */
#include "platform/scene_render/MeshCache.h"

#include "platform/render/Renderer.h"

namespace sr::render {

template <class Upload>
MeshHandle MeshCache::find(Renderer& renderer, const std::shared_ptr<const void>& source, Upload&& upload) {
    if (!source) return {};
    auto it = entries_.find(source.get());
    if (it != entries_.end()) {
        // The map key is a bare address, so a hit counts only if the weak reference still leads to
        // this very object.
        if (it->second.source.lock() == source) return it->second.handle;
        renderer.destroyMesh(it->second.handle);  // the address was reused by new geometry
        entries_.erase(it);
    }
    MeshHandle handle = upload();
    entries_[source.get()] = {source, handle};
    return handle;
}

MeshHandle MeshCache::model(Renderer& renderer, const std::shared_ptr<const Model>& model) {
    return find(renderer, model, [&] {
        Model made;
        return renderer.createModel(drawnForm(*model, made));
    });
}

MeshHandle MeshCache::mesh(Renderer& renderer, const std::shared_ptr<const MeshData>& mesh, std::string_view name) {
    return find(renderer, mesh, [&] {
        MeshData made;
        return renderer.createMesh(drawnForm(*mesh, made), name);
    });
}

void MeshCache::sweep(Renderer& renderer) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.source.expired()) {
            renderer.destroyMesh(it->second.handle);
            // erase already returns the next entry, so only the other branch steps forward.
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace sr::render
