#pragma once
// CameraView: where the frame is seen from, and the frustum it sees.
//
// World convention: Y up, +Z forward, left-handed, metres. The camera looks
// along its rotation's +Z with +Y up; the field of view is vertical, in
// degrees (so content numbers such as "FOV 60" mean what they say).

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace sr::render {

struct CameraView {
    glm::vec3 position{0.0f, 2.0f, -10.0f};   ///< metres
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fovYDegrees = 60.0f;                ///< vertical field of view [Limit: 1..179]
    float nearMetres = 0.1f;                  ///< [Limit: > 0]
    float farMetres = 1000.0f;                ///< [Limit: > near]

    /// A camera at `eye` looking at `target` with +Y as up.
    static CameraView lookAt(const glm::vec3& eye, const glm::vec3& target, float fovYDegrees = 60.0f);

    glm::vec3 forward() const { return rotation * glm::vec3(0.0f, 0.0f, 1.0f); }
    glm::vec3 up() const { return rotation * glm::vec3(0.0f, 1.0f, 0.0f); }
    glm::vec3 right() const { return rotation * glm::vec3(1.0f, 0.0f, 0.0f); }
    glm::mat4 view() const;
    /// GL clip space (depth −1..1); `aspect` = width / height.
    glm::mat4 projection(float aspect) const;
    /// A distance seen through this lens as the one a 60° lens would show
    /// at the same size: a zoomed lens brings far things near. For choosing
    /// levels of detail.
    float detailDistance(float metres) const;
};

/// Six planes (inward normals) of a view-projection volume, for culling.
struct Frustum {
    glm::vec4 planes[6];

    static Frustum fromViewProjection(const glm::mat4& viewProjection);
    /// false only when the sphere lies wholly outside.
    bool intersectsSphere(const glm::vec3& centre, float radius) const;
};

}  // namespace sr::render
