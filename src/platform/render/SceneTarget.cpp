/*
 * Keeps an off-screen colour and depth target for drawing the 3D view at reduced size and
 * stretching it over another framebuffer. scaledViewSize works out the size, ensure builds the
 * target for it, and blitTo copies the drawn picture out. All the GL calls need a current context.
 */
#include "platform/render/SceneTarget.h"

#include <algorithm>
#include <cmath>

#include <epoxy/gl.h>
#include <fmt/format.h>

namespace sr::render {

glm::ivec2 scaledViewSize(glm::ivec2 framebuffer, float scale) {
    // A scale that is not finite counts as full size. 1280x720 at 0.75 gives 960x540, and a scale
    // of 0.2 is raised to 0.5.
    const float s = std::isfinite(scale) ? std::clamp(scale, 0.5f, 1.0f) : 1.0f;
    return {std::max(1, static_cast<int>(std::lround(static_cast<float>(framebuffer.x) * s))),
            std::max(1, static_cast<int>(std::lround(static_cast<float>(framebuffer.y) * s)))};
}

Status SceneTarget::ensure(glm::ivec2 size) {
    // An unchanged size keeps the target and its contents. No framebuffer is bound for the caller
    // on any path.
    if (size == size_ && framebuffer_) return Status::success();
    destroy();
    glGenRenderbuffers(1, &color_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        // Also resets the size, so the next call tries again.
        destroy();
        return Status::failure(fmt::format("render: scaled view framebuffer incomplete (0x{:04x})", status));
    }
    size_ = size;
    return Status::success();
}

void SceneTarget::blitTo(unsigned int drawFramebuffer, glm::ivec2 to) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, drawFramebuffer);
    // Colour only: GL does not allow linear filtering when depth is copied.
    glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, to.x, to.y, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer);
}

void SceneTarget::destroy() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    if (color_) glDeleteRenderbuffers(1, &color_);
    // Zeroed names let destroy run again without deleting anything twice, and make ensure rebuild.
    framebuffer_ = color_ = depth_ = 0;
    size_ = glm::ivec2(0);
}

}  // namespace sr::render
