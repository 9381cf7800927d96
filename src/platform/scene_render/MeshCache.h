#pragma once
// MeshCache: the GPU copy of each shared model or mesh the scene shows,
// uploaded the first time a view is seen and freed once every view of it is
// gone. Keyed by the shared geometry (a spawned zebra reuses its template's
// model); a freed geometry whose address is reused is detected by its weak
// reference and uploaded afresh. A hollow geometry's drawn form is made for
// its upload and freed right after it (MeshData.h): the GPU copy is the only
// one, made again if a new renderer ever needs it.

#include <memory>
#include <string_view>
#include <unordered_map>

#include "platform/render/Handle.h"
#include "platform/render/MeshData.h"

namespace sr::render {

class Renderer;

class MeshCache {
public:
    MeshHandle model(Renderer& renderer, const std::shared_ptr<const Model>& model);
    MeshHandle mesh(Renderer& renderer, const std::shared_ptr<const MeshData>& mesh, std::string_view name);
    /// Frees the GPU copies of geometry nobody holds any more.
    void sweep(Renderer& renderer);
    /// Forgets everything (the renderer was replaced; its meshes died with it).
    void reset() { entries_.clear(); }
    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::weak_ptr<const void> source;
        MeshHandle handle;
    };
    template <class Upload>
    MeshHandle find(Renderer& renderer, const std::shared_ptr<const void>& source, Upload&& upload);

    std::unordered_map<const void*, Entry> entries_;
};

}  // namespace sr::render
