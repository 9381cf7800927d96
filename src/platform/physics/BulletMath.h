/*
 * Converts vectors, rotations and poses, casting Bullet's scalars to float on the way back because
 * Bullet can be built with doubles.
 */
#pragma once
// glm <-> Bullet conversions. Internal to platform/physics: only its .cpp
// files include Bullet.

#include <cmath>

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace sr::physics {

inline btVector3 toBt(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }
inline glm::vec3 toGlm(const btVector3& v) { return glm::vec3(float(v.x()), float(v.y()), float(v.z())); }
inline btQuaternion toBt(const glm::quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
// glm's constructor takes w first, Bullet's takes it last.
inline glm::quat toGlm(const btQuaternion& q) {
    return glm::quat(float(q.w()), float(q.x()), float(q.y()), float(q.z()));
}
// A zero-length rotation becomes the identity, which is what glm::normalize returns for it.
inline btTransform toBt(const glm::vec3& position, const glm::quat& rotation) {
    return btTransform(toBt(glm::normalize(rotation)), toBt(position));
}

inline bool isFinite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
// An all-zero quaternion is finite yet fails here: lengths up to about 1e-6 give no usable
// direction.
inline bool isFinite(const glm::quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w) &&
           (q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w) > 1e-12f;
}

}  // namespace sr::physics
