#pragma once
// RigidBody: makes its object move under physics (dynamic) or push others
// while the game moves it (kinematic). It uses the Collider on the same
// object as its shape; without one it still moves, but meets nothing.
//
// Sync with the transform, at each physics step:
//   - kinematic: the body follows the transform (moved by the game).
//   - dynamic: the simulation moves the body and writes the transform back;
//     a transform the game moved since (a teleport, a new parent) moves the
//     body there first, velocity kept.
//
// The public fields are editor values, applied when the body is enabled.
// Writing a field later takes effect at the next physics step (or query);
// the setters apply at once.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"
#include "platform/physics/FreshOnCopy.h"
#include "platform/physics/PhysicsTypes.h"

namespace sr {

class Collider;
class PhysicsSystem;

class RigidBody : public ComponentOf<RigidBody> {
public:
    // --- editor values ------------------------------------------------------------
    float mass = 1.0f;                 ///< kg [Limit: > 0]
    bool useGravity = true;
    bool isKinematic = false;
    float drag = 0.0f;                 ///< linear damping, fraction lost per second [Limit: 0..1]
    float angularDrag = 0.05f;         ///< [Limit: 0..1]
    std::uint8_t constraints = physics::FreezeNone;   ///< physics::Freeze flags
    bool continuousCollision = false;  ///< sweep fast motion (arrows)

    // --- run time -----------------------------------------------------------------------
    void setKinematic(bool kinematic);
    void setUseGravity(bool gravity);
    void setConstraints(std::uint8_t freezeFlags);
    void setContinuousCollision(bool enabled);
    void setMass(float kg);

    void addForce(const glm::vec3& force, physics::ForceMode mode = physics::ForceMode::Force);
    void addForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint,
                            physics::ForceMode mode = physics::ForceMode::Force);
    void addTorque(const glm::vec3& torque, physics::ForceMode mode = physics::ForceMode::Force);
    glm::vec3 velocity() const;           ///< m/s
    void setVelocity(const glm::vec3& metresPerSecond);
    glm::vec3 angularVelocity() const;    ///< rad/s
    void setAngularVelocity(const glm::vec3& radiansPerSecond);
    bool isSleeping() const;

    /// The Collider on the same object, if any.
    Collider* collider() const;
    physics::BodyHandle handle() const { return live_->handle; }
    bool inWorld() const { return live_->handle.valid(); }

    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsSystem;
    struct Live {
        PhysicsSystem* system = nullptr;
        physics::BodyHandle handle;
        Collider* collider = nullptr;          // the shape it was built on
        glm::vec3 lastPosition{0.0f};          // the object pose last written or read
        glm::quat lastRotation{1.0f, 0.0f, 0.0f, 0.0f};
        // The field values the world has, to notice fields written directly.
        float mass = 1.0f;
        bool kinematic = false;
        bool gravity = true;
        std::uint8_t constraints = 0;
        bool ccd = false;
    };
    /// Applies fields written since they were last applied.
    void applyChangedFields();
    FreshOnCopy<Live> live_;
};

}  // namespace sr
