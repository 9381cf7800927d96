/*
 * Orbits a camera around a pivot tied to the target. look, aimAt and the automatic recentring
 * settle yaw and pitch, and place alone turns those angles into a position and rotation. Each
 * frame the player's turn comes first, then recentring, then placing; sinceLook_ holds recentring
 * off until the camera has been left alone long enough.
 */
#include "platform/riding/RiderCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"

namespace sr {
namespace {

float yawOf(const glm::quat& q) {
    glm::vec3 f = q * glm::vec3(0.0f, 0.0f, 1.0f);
    return glm::degrees(std::atan2(f.x, f.z));
}

// Gives a value from -180 up to but not including 180: 190 becomes -170. fmod keeps the sign of
// its input, so a negative remainder needs the extra 360.
float wrap180(float d) {
    d = std::fmod(d + 180.0f, 360.0f);
    if (d < 0.0f) d += 360.0f;
    return d - 180.0f;
}

}  // namespace

glm::vec3 RiderCamera::pivot() const {
    SceneObject* t = target.get();
    glm::vec3 base = t ? t->transform().position() : glm::vec3(0.0f);
    return base + Transform::eulerToQuat({0.0f, yawDegrees, 0.0f}) * pivotOffset;
}

void RiderCamera::look(glm::vec2 degrees) {
    // onAfterUpdate calls this every frame, so a zero turn must not restart the recentring delay.
    if (degrees == glm::vec2(0.0f)) return;
    yawDegrees = wrap180(yawDegrees + degrees.x);
    pitchDegrees = std::clamp(pitchDegrees - degrees.y, minPitchDegrees, maxPitchDegrees);
    sinceLook_ = 0.0f;
}

void RiderCamera::aimAt(const glm::vec3& worldPoint) {
    // The pivot moves with the yaw (the shoulder offset): two passes settle it.
    for (int pass = 0; pass < 3; ++pass) {
        glm::vec3 d = worldPoint - pivot();
        float flat = std::sqrt(d.x * d.x + d.z * d.z);
        // A point on the pivot itself gives no direction to turn to, so the angles stay.
        if (flat < 1e-4f && std::abs(d.y) < 1e-4f) return;
        yawDegrees = glm::degrees(std::atan2(d.x, d.z));
        pitchDegrees = std::clamp(glm::degrees(std::atan2(-d.y, flat)), minPitchDegrees, maxPitchDegrees);
    }
    sinceLook_ = 0.0f;
    place();
}

void RiderCamera::place() {
    glm::quat rotation = Transform::eulerToQuat({pitchDegrees, yawDegrees, 0.0f});
    glm::vec3 p = pivot();
    glm::vec3 at = p - rotation * glm::vec3(0.0f, 0.0f, distanceMetres);
    if (ground) at.y = std::max(at.y, ground->heightAt(at.x, at.z) + groundClearanceMetres);
    // A bad number leaves the last good pose in place.
    if (!std::isfinite(at.x) || !std::isfinite(at.y) || !std::isfinite(at.z)) return;
    transform().setPosition(at);
    transform().setRotation(rotation);
}

void RiderCamera::onStart() {
    if (SceneObject* t = target.get()) yawDegrees = yawOf(t->transform().rotation());
    place();
}

void RiderCamera::onAfterUpdate() {
    const Time& time = Engine::current().time();
    const input::InputState& in = Input::state();
    // look is already an amount in degrees, while lookRate is per second. Unscaled time keeps the
    // camera turning when game time is slowed or stopped.
    glm::vec2 turn = in.look + in.lookRate * time.unscaledDeltaTime;
    look(turn);
    sinceLook_ += time.unscaledDeltaTime;
    SceneObject* t = target.get();
    if (t && sinceLook_ > recenterDelaySeconds && time.deltaTime > 0.0f) {
        // Follow the rider's heading once he is on the move.
        glm::vec3 moved = t->transform().position() - lastTarget_;
        // Compares one frame's ground movement with a speed of 0.5 m/s: at 0.02 s per frame he
        // must have moved over 0.01 m.
        if (glm::length(glm::vec2(moved.x, moved.z)) > 0.5f * time.deltaTime) {
            float behind = yawOf(t->transform().rotation());
            // Wrapping the gap picks the shorter way round: from 170 to -170 it is +20, not -340.
            float gap = wrap180(behind - yawDegrees);
            float step = recenterDegreesPerSecond * time.deltaTime;
            yawDegrees = wrap180(yawDegrees + std::clamp(gap, -step, step));
        }
    }
    // Stored every frame, also when not recentring, so the next difference covers a single frame.
    if (t) lastTarget_ = t->transform().position();
    place();
}

}  // namespace sr
