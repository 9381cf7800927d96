#pragma once
// Transform: where a scene object is, relative to its parent.
//
// World convention: Y up, +Z forward, left-handed, metres; Euler angles in
// degrees, applied Z, then X, then Y (so a camera pitched 17.84° about X looks
// down). World values are computed from the parent chain on demand.

#include <string_view>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace sr {

class SceneObject;

class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& object() const { return *owner_; }

    // --- local --------------------------------------------------------------
    const glm::vec3& localPosition() const { return localPosition_; }
    void setLocalPosition(const glm::vec3& p) { localPosition_ = p; }
    const glm::quat& localRotation() const { return localRotation_; }
    void setLocalRotation(const glm::quat& q) { localRotation_ = glm::normalize(q); }
    const glm::vec3& localScale() const { return localScale_; }
    void setLocalScale(const glm::vec3& s) { localScale_ = s; }
    glm::vec3 localEulerAngles() const;               ///< degrees
    void setLocalEulerAngles(const glm::vec3& degrees);

    // --- world --------------------------------------------------------------
    glm::vec3 position() const;
    void setPosition(const glm::vec3& world);
    glm::quat rotation() const;
    void setRotation(const glm::quat& world);
    glm::vec3 eulerAngles() const;                    ///< degrees
    void setEulerAngles(const glm::vec3& degrees);
    glm::vec3 lossyScale() const;                     ///< product of the chain's scales (per axis)
    glm::mat4 localToWorld() const;
    glm::mat4 worldToLocal() const;
    glm::vec3 transformPoint(const glm::vec3& local) const;
    glm::vec3 inverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 transformDirection(const glm::vec3& local) const;   ///< rotation only
    glm::vec3 inverseTransformDirection(const glm::vec3& world) const;
    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
    /// Turns +Z toward `worldPoint`, keeping +Y as close to `worldUp` as possible.
    void lookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp = {0, 1, 0});
    void translate(const glm::vec3& worldDelta) { setPosition(position() + worldDelta); }

    // --- hierarchy (forwarded to the scene object) ---------------------------
    Transform* parent() const;
    /// Re-parents; with `worldPositionStays` the world pose is kept.
    void setParent(Transform* parent, bool worldPositionStays = true);
    Transform* root();
    /// Direct child by name, or null.
    Transform* find(std::string_view name) const;
    std::size_t childCount() const;
    Transform* child(std::size_t index) const;
    bool isChildOf(const Transform& other) const;

    /// Euler helpers, degrees, Z-X-Y order.
    static glm::quat eulerToQuat(const glm::vec3& degrees);
    static glm::vec3 quatToEuler(const glm::quat& q);

private:
    SceneObject* owner_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
};

}  // namespace sr
