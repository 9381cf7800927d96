#pragma once
// SceneTarget: the offscreen colour + depth buffers the 3D view is drawn
// into when it runs below the window's resolution (the Low and Medium
// presets). The view is then stretched onto the window with a linear
// filter (or by its nearest texel, at Low) and the UI is drawn over it at
// full resolution, so text stays sharp while the rasteriser shades fewer
// pixels. The colour is a texture: the renderer stretches it with one
// textured triangle, an ordinary draw that llvmpipe bins behind the view's
// own and fills on its raster threads (a framebuffer blit there read the
// view back on the app thread, waiting for it first, and scaled it on one
// core).

#include <glm/glm.hpp>

#include "platform/render/NonCopyable.h"
#include "platform/render/Status.h"

namespace sr::render {

/// The 3D view's size for a framebuffer of `framebuffer` pixels at `scale`
/// (clamped to 0.5..1; each side at least one pixel).
glm::ivec2 scaledViewSize(glm::ivec2 framebuffer, float scale);

class SceneTarget : NonCopyable {
public:
    ~SceneTarget() { destroy(); }

    /// Makes sure the buffers are `size` pixels (reallocated only when it changes).
    Status ensure(glm::ivec2 size);
    void destroy();
    glm::ivec2 size() const { return size_; }
    unsigned int framebuffer() const { return framebuffer_; }
    /// The colour buffer, a linear-filtered texture (for the stretch pass).
    unsigned int colorTexture() const { return color_; }
    /// Samples the colour texture (bound) by its nearest texel rather than a
    /// blend of four; set only when it changes.
    void setNearest(bool nearest);

private:
    unsigned int framebuffer_ = 0, color_ = 0, depth_ = 0;
    bool nearest_ = false;
    glm::ivec2 size_{0};
};

}  // namespace sr::render
