/*
 * Keeps a local position, rotation and scale, and works out world values by recursing up the
 * parent chain on each call, with nothing cached. The world setters go the other way: they bring a
 * world value into the parent's space and store the local result, so a parent moved later carries
 * the child along. Hierarchy calls are passed to the owning scene objects, which hold the links.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/core/SceneObject.h"

namespace sr {
namespace {

float wrapDegrees(float d) {
    d = std::fmod(d, 360.0f);
    if (d < 0.0f) d += 360.0f;
    // Adding 360 to a tiny negative such as -1e-6 rounds to exactly 360, so the top of the range
    // folds to 0 and the result stays below 360.
    if (d >= 360.0f - 1e-4f) d = 0.0f;
    return d;
}

}  // namespace

glm::quat Transform::eulerToQuat(const glm::vec3& deg) {
    glm::vec3 r = glm::radians(deg);
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // The rightmost factor acts first, giving Z, then X, then Y; quatToEuler reads its matrix
    // cells on the basis of this order, so the two must change together.
    return glm::normalize(qy * qx * qz);
}

glm::vec3 Transform::quatToEuler(const glm::quat& q) {
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));  // m[col][row]
    float sx = -m[2][1];
    // Rounding can push the value just past 1, where asin returns NaN.
    sx = std::clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {  // gimbal lock: fold z into y
        // Within about 0.26 degrees of straight up or down both atan2 arguments above shrink
        // toward zero, and only a combination of y and z is still defined. Euler (90, 30, 10)
        // comes back as (90, 20, 0), the same orientation.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    glm::vec3 d = glm::degrees(glm::vec3(x, y, z));
    return {wrapDegrees(d.x), wrapDegrees(d.y), wrapDegrees(d.z)};
}

glm::vec3 Transform::localEulerAngles() const { return quatToEuler(localRotation_); }
void Transform::setLocalEulerAngles(const glm::vec3& d) { localRotation_ = eulerToQuat(d); }

Transform* Transform::parent() const {
    SceneObject* p = owner_->parent();
    return p ? &p->transform() : nullptr;
}

glm::mat4 Transform::localToWorld() const {
    // Scale acts first, then rotation, then translation. With a parent at (10, 0, 0) scaled by 2,
    // a child at local (1, 0, 0) lands at world (12, 0, 0).
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                  glm::scale(glm::mat4(1.0f), localScale_);
    if (Transform* p = parent()) return p->localToWorld() * m;
    return m;
}

// Needs a non-zero scale on every axis up the chain, since a zero makes the matrix singular.
glm::mat4 Transform::worldToLocal() const { return glm::inverse(localToWorld()); }

glm::vec3 Transform::position() const {
    if (Transform* p = parent()) return p->transformPoint(localPosition_);
    return localPosition_;
}

void Transform::setPosition(const glm::vec3& world) {
    if (Transform* p = parent()) localPosition_ = p->inverseTransformPoint(world);
    else localPosition_ = world;
}

glm::quat Transform::rotation() const {
    if (Transform* p = parent()) return glm::normalize(p->rotation() * localRotation_);
    return localRotation_;
}

void Transform::setRotation(const glm::quat& world) {
    // Solves world = parent * local for local: under a parent yawed 90 degrees, a world yaw of 120
    // is stored as 30.
    if (Transform* p = parent()) localRotation_ = glm::normalize(glm::inverse(p->rotation()) * world);
    else localRotation_ = glm::normalize(world);
}

glm::vec3 Transform::eulerAngles() const { return quatToEuler(rotation()); }
void Transform::setEulerAngles(const glm::vec3& d) { setRotation(eulerToQuat(d)); }

glm::vec3 Transform::lossyScale() const {
    // Multiplies per axis and ignores rotation, so it can differ from the matrix when a rotated
    // child sits under an unevenly scaled parent.
    if (Transform* p = parent()) return p->lossyScale() * localScale_;
    return localScale_;
}

glm::vec3 Transform::transformPoint(const glm::vec3& local) const {
    return glm::vec3(localToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::inverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(worldToLocal() * glm::vec4(world, 1.0f));
}

glm::vec3 Transform::transformDirection(const glm::vec3& local) const { return rotation() * local; }
glm::vec3 Transform::inverseTransformDirection(const glm::vec3& world) const {
    return glm::inverse(rotation()) * world;
}

void Transform::lookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp) {
    glm::vec3 dir = worldPoint - position();
    float len = glm::length(dir);
    // A target at the object's own position gives no direction, so the rotation is left as it was.
    if (len < 1e-6f) return;
    dir /= len;
    glm::vec3 up = worldUp;
    // An up vector nearly parallel to the view direction cannot fix the roll; with the default +Y,
    // looking straight down uses +Z instead.
    if (std::abs(glm::dot(glm::normalize(up), dir)) > 0.9999f) up = glm::vec3(0, 0, 1);
    setRotation(glm::quatLookAtLH(dir, up));
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    owner_->setParent(parent ? &parent->object() : nullptr, worldPositionStays);
}

Transform* Transform::root() { return &owner_->root()->transform(); }

Transform* Transform::find(std::string_view name) const {
    SceneObject* c = owner_->findChild(name);
    return c ? &c->transform() : nullptr;
}

std::size_t Transform::childCount() const { return owner_->children().size(); }
Transform* Transform::child(std::size_t i) const {
    auto& ch = owner_->children();
    return i < ch.size() ? &ch[i]->transform() : nullptr;
}

bool Transform::isChildOf(const Transform& other) const {
    // The walk starts at the object itself, so a transform counts as a child of itself.
    for (const SceneObject* o = owner_; o; o = o->parent())
        if (o == other.owner_) return true;
    return false;
}

}  // namespace sr
