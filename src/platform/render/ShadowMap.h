#pragma once
// ShadowMap: the sun's depth map. One orthographic map covers a square of
// ±rangeMetres around a focus point ahead of the camera; its centre is
// snapped to whole texels so shadows do not shimmer as the camera moves.

#include <glm/glm.hpp>

#include "platform/render/Camera.h"
#include "platform/render/NonCopyable.h"
#include "platform/render/Status.h"

namespace sr::render {

/// World → light clip space (−1..1) for a map of `mapSize` texels.
glm::mat4 shadowViewProjection(const CameraView& camera, const glm::vec3& directionToSun, float rangeMetres, int mapSize);

/// Light clip space → shadow texture space (0..1 in x, y and depth).
glm::mat4 shadowTextureMatrix(const glm::mat4& lightViewProjection);

class ShadowMap : NonCopyable {
public:
    ~ShadowMap() { destroy(); }

    /// (Re)creates the depth texture and framebuffer at `size`×`size`.
    Status create(int size);
    void destroy();
    int size() const { return size_; }
    unsigned int texture() const { return texture_; }
    unsigned int framebuffer() const { return framebuffer_; }

private:
    unsigned int texture_ = 0;
    unsigned int framebuffer_ = 0;
    int size_ = 0;
};

}  // namespace sr::render
