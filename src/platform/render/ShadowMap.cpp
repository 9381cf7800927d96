#include "platform/render/ShadowMap.h"

#include <algorithm>
#include <cmath>

#include <epoxy/gl.h>
#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>

namespace sr::render {

glm::mat4 shadowViewProjection(const CameraView& camera, const glm::vec3& directionToSun, float rangeMetres, int mapSize) {
    const float range = std::max(rangeMetres, 1.0f);
    // Centre the map ahead of the camera on the ground plane of its view, so
    // the near field (where shadows read) gets the texels.
    glm::vec3 forward = camera.forward();
    glm::vec3 flat{forward.x, 0.0f, forward.z};
    // Looking straight up or down leaves no horizontal direction to normalise, so +z stands in.
    flat = glm::dot(flat, flat) > 1e-6f ? glm::normalize(flat) : glm::vec3(0.0f, 0.0f, 1.0f);
    // With a range of 40 the focus lies 22 m ahead.
    const glm::vec3 focus = camera.position + flat * (range * 0.55f);

    const glm::vec3 toSun = glm::normalize(directionToSun);
    // An up vector nearly parallel to the view direction would make lookAt's cross product
    // collapse, so a high sun switches to z.
    const glm::vec3 up = std::abs(toSun.y) > 0.99f ? glm::vec3(0.0f, 0.0f, 1.0f) : glm::vec3(0.0f, 1.0f, 0.0f);
    const float depthReach = range * 3.0f;  // casters well behind the focus (tall trees, hills) still count
    // The eye stands 3 ranges toward the sun and the depth spans 6, which puts the focus at
    // mid-depth.
    const glm::mat4 view = glm::lookAtLH(focus + toSun * depthReach, focus, up);
    glm::mat4 projection = glm::orthoLH_NO(-range, range, -range, range, 0.0f, depthReach * 2.0f);

    // Snap: move the projection so the world origin lands on a texel corner.
    glm::mat4 viewProjection = projection * view;
    // Clip space is 2 units wide, so one unit covers half the map's texels.
    const float halfTexels = static_cast<float>(std::max(mapSize, 1)) * 0.5f;
    glm::vec4 origin = viewProjection * glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
    glm::vec2 texel = glm::vec2(origin) * halfTexels;
    glm::vec2 snapped = glm::round(texel);
    // An orthographic w stays 1, so the translation column shifts the result directly. For a 2048
    // map an origin at texel 300.4 moves by -0.4 / 1024.
    projection[3][0] += (snapped.x - texel.x) / halfTexels;
    projection[3][1] += (snapped.y - texel.y) / halfTexels;
    return projection * view;
}

glm::mat4 shadowTextureMatrix(const glm::mat4& lightViewProjection) {
    // Halves first, then shifts: -1 becomes 0 and 1 becomes 1.
    const glm::mat4 bias = glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) * glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));
    return bias * lightViewProjection;
}

Status ShadowMap::create(int size) {
    destroy();
    size = std::clamp(size, 256, 8192);
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // 16 bits: the map's depth spans the casters' 6 × range (360 m at 60), a
    // step of 5.5 mm, far finer than the lookup's push along the normal (1.2
    // texels, 14 cm at High); half the memory of a 24-bit map, which the
    // driver stores in 32.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
    // Linear + compare: every tap is a bilinear 2x2 test (cheap soft edges).
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);

    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        destroy();
        return Status::failure(fmt::format("render: shadow framebuffer incomplete (0x{:04x})", status));
    }
    size_ = size;
    return Status::success();
}

void ShadowMap::destroy() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (texture_) glDeleteTextures(1, &texture_);
    framebuffer_ = 0;
    texture_ = 0;
    size_ = 0;
}

}  // namespace sr::render
