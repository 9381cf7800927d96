/*
 * Allocates, reuses and frees the colour texture, depth renderbuffer and framebuffer of a
 * reduced-size 3D view, and works out that size. ensure() returns early when the size is
 * unchanged; otherwise it destroys the old objects and builds new ones, recording the size only
 * once the framebuffer is complete. The cached size and filter flag mirror the GL objects, so
 * destroy() resets them together.
 */
#include "platform/render/SceneTarget.h"

#include <algorithm>
#include <cmath>

#include <epoxy/gl.h>
#include <fmt/format.h>

#include "platform/render/TextureSampling.h"

namespace sr::render {

// A NaN would pass through clamp into lround, so a non-finite scale counts as 1. Rounding is to
// nearest: 1366x768 at 0.75 gives 1024.5 and 576, hence 1025x576.
glm::ivec2 scaledViewSize(glm::ivec2 framebuffer, float scale) {
    const float s = std::isfinite(scale) ? std::clamp(scale, 0.5f, 1.0f) : 1.0f;
    return {std::max(1, static_cast<int>(std::lround(static_cast<float>(framebuffer.x) * s))),
            std::max(1, static_cast<int>(std::lround(static_cast<float>(framebuffer.y) * s)))};
}

Status SceneTarget::ensure(glm::ivec2 size) {
    if (size == size_ && framebuffer_) return Status::success();
    destroy();
    glGenTextures(1, &color_);
    glBindTexture(GL_TEXTURE_2D, color_);
    setSingleLevelSampling();  // before the storage: else the driver sizes it for a mip chain
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        // Leaves no framebuffer name behind, so the next ensure() tries again instead of taking
        // the early return.
        destroy();
        return Status::failure(fmt::format("render: scaled view framebuffer incomplete (0x{:04x})", status));
    }
    size_ = size;
    return Status::success();
}

void SceneTarget::destroy() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    if (color_) glDeleteTextures(1, &color_);
    framebuffer_ = color_ = depth_ = 0;
    // The next texture starts with its own sampling setup; a stale true here would make
    // setNearest(true) skip it.
    nearest_ = false;
    size_ = glm::ivec2(0);
}

void SceneTarget::setNearest(bool nearest) {
    // The filter calls below act on whichever 2D texture is bound, so colorTexture() must be bound
    // on the active unit first.
    if (!color_ || nearest == nearest_) return;
    const GLint filter = nearest ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    nearest_ = nearest;
}

}  // namespace sr::render
