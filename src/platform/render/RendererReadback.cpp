// Renderer: read-back: the frame's pixels, screenshots and frame figures.
#include "platform/render/GlCheck.h"
#include "platform/render/RendererImpl.h"

namespace sr::render {

// Reads the default framebuffer, so a view drawn off screen must have been copied there first. The
// result is empty when the renderer is not ready or has no area. Framebuffer 0 stays bound
// afterwards.
Rgba8Image Renderer::readPixels() const {
    const Impl& m = *impl_;
    if (!m.ready || m.size.x <= 0 || m.size.y <= 0) return {};
    Rgba8Image image = Rgba8Image::blank(m.size.x, m.size.y);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, m.size.x, m.size.y, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    // GL's rows run bottom-up; images run top-down. The frame is opaque.
    const std::size_t stride = static_cast<std::size_t>(m.size.x) * 4u;
    std::vector<std::uint8_t> row(stride);
    // Swaps rows from both ends through a one-row buffer. With 5 rows, 0 trades with 4 and 1 with
    // 3, and the middle row stays.
    for (int y = 0; y < m.size.y / 2; ++y) {
        std::uint8_t* a = image.pixels.data() + static_cast<std::size_t>(y) * stride;
        std::uint8_t* b = image.pixels.data() + static_cast<std::size_t>(m.size.y - 1 - y) * stride;
        std::copy(a, a + stride, row.data());
        std::copy(b, b + stride, a);
        std::copy(row.data(), row.data() + stride, b);
    }
    // Every fourth byte is alpha; blending may have left other values there.
    for (std::size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
    glErrors("read-back");
    return image;
}

// Checked here because readPixels reports a missing renderer only as an empty image.
Status Renderer::screenshot(const std::string& path) const {
    if (!impl_->ready) return Status::failure("screenshot: no renderer (no GL context)");
    if (Status s = writePng(readPixels(), path); !s) return Status::failure("screenshot: " + s.message);
    return Status::success();
}

const FrameStats& Renderer::stats() const { return impl_->stats; }
glm::ivec2 Renderer::framebufferSize() const { return impl_->size; }
glm::mat4 Renderer::viewProjection() const { return impl_->viewProjection; }

}  // namespace sr::render
