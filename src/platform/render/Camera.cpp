/*
 * Builds the camera's rotation, its matrices and the planes used for culling. The view matrix
 * comes from position and rotation, the projection from the lens fields, and the frustum planes
 * are read out of a combined view-projection matrix. Plane extraction relies on the projection's
 * −1..1 depth range.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace sr::render {

CameraView CameraView::lookAt(const glm::vec3& eye, const glm::vec3& target, float fovYDegrees) {
    CameraView camera;
    camera.position = eye;
    camera.fovYDegrees = fovYDegrees;
    glm::vec3 forward = target - eye;
    // When eye and target coincide there is no direction to normalise, so the camera looks along
    // +Z.
    if (glm::dot(forward, forward) < 1e-12f) forward = {0.0f, 0.0f, 1.0f};
    forward = glm::normalize(forward);
    // Straight up or down has no unique roll: lean on +Z as the up hint.
    glm::vec3 upHint = std::abs(forward.y) > 0.999f ? glm::vec3(0.0f, 0.0f, 1.0f) : glm::vec3(0.0f, 1.0f, 0.0f);
    glm::vec3 right = glm::normalize(glm::cross(upHint, forward));  // left-handed: up × forward = right
    glm::vec3 up = glm::cross(forward, right);
    camera.rotation = glm::quat_cast(glm::mat3(right, up, forward));
    return camera;
}

glm::mat4 CameraView::view() const {
    return glm::lookAtLH(position, position + forward(), up());
}

glm::mat4 CameraView::projection(float aspect) const {
    const float fov = glm::radians(std::clamp(fovYDegrees, 1.0f, 179.0f));
    const float nearZ = std::max(nearMetres, 1e-4f);
    // Keeps far beyond near, since equal planes would divide by zero in the projection.
    const float farZ = std::max(farMetres, nearZ * 1.001f);
    return glm::perspectiveLH_NO(fov, std::max(aspect, 1e-4f), nearZ, farZ);
}

Frustum Frustum::fromViewProjection(const glm::mat4& m) {
    // Rows of the matrix (glm is column-major: m[column][row]).
    auto row = [&](int r) { return glm::vec4(m[0][r], m[1][r], m[2][r], m[3][r]); };
    const glm::vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    Frustum f;
    // Clip x >= -w means dot(r3 + r0, point) >= 0, so the sum of rows is itself the plane.
    f.planes[0] = r3 + r0;  // left
    f.planes[1] = r3 - r0;  // right
    f.planes[2] = r3 + r1;  // bottom
    f.planes[3] = r3 - r1;  // top
    f.planes[4] = r3 + r2;  // near (clip z >= -w)
    f.planes[5] = r3 - r2;  // far
    for (glm::vec4& p : f.planes) {
        // A unit normal makes the plane equation give metres, which the sphere test compares with
        // a radius.
        const float length = glm::length(glm::vec3(p));
        if (length > 0.0f) p /= length;
    }
    return f;
}

bool Frustum::intersectsSphere(const glm::vec3& centre, float radius) const {
    for (const glm::vec4& p : planes)
        if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
    return true;
}

float CameraView::detailDistance(float metres) const {
    // 30 is half of the 60° reference lens. At 20°, 100 m counts as 100 × 0.176 / 0.577, about 31
    // m.
    static const float kReference = std::tan(glm::radians(30.0f));
    return metres * std::tan(glm::radians(std::clamp(fovYDegrees, 1.0f, 179.0f)) * 0.5f) / kReference;
}

}  // namespace sr::render
