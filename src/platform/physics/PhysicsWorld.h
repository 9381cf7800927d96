#pragma once
// PhysicsWorld: one scene's collision world and rigid-body simulation, on Bullet.
//
// What the hunt needs from physics, and nothing more: colliders (box, sphere,
// capsule, triangle mesh, terrain heightfield) on 32 named layers, trigger
// colliders, static / kinematic / dynamic rigid bodies (mass, gravity on or
// off, forces in four modes, per-axis freezes, continuous collision for fast
// arrows), ray casts that return a RayHit by value, and a fixed 0.02 s step.
//
// [SECTION] Index
//   PhysicsWorldDesc   pool sizes, gravity, the trigger setting of queries
//   ColliderDesc       a collider's shape, size, pose, layer and owner
//   BodyDesc           a rigid body's type, mass and motion settings
//   PhysicsWorld       colliders, bodies, queries, step
//
// [SECTION] Contracts
//   - Main thread only. No call throws; fallible calls return a Status.
//   - Handles are generation-checked: a handle to a removed object reads as
//     InvalidHandle, never as its successor in the same slot.
//   - Static colliders never update their bounds during a step (Bullet's
//     `setForceUpdateAllAabbs(false)`, and they sleep); moving one with
//     `setColliderPose` refreshes its bounds once, at that call.
//   - A step with no dynamic body in the world does nothing (it would change
//     nothing): a hunt without arrows in flight pays no simulation cost.
//   - The terrain stays Y-up so Bullet's heightfield ray walk stays in use:
//     a ray visits only the cells under it, cost linear in its length.
//
// [SECTION] Budgets (bench/physics, this machine class; see docs/physics.md)
//   raycast            <= 5 us median against a 256 m terrain + 30 shapes
//   raycast cost       linear in ray length (1, 10, 100, 1000 m)
//   step               ~0 when no dynamic body exists

#include <memory>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/physics/HeightField.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/TriangleMesh.h"

namespace sr::physics {

struct PhysicsWorldDesc {
    int maxColliders = 4096;                 ///< collider pool size [Limit: 1..1048576]
    int maxBodies = 1024;                    ///< rigid-body pool size [Limit: 1..1048576]
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};   ///< m/s²
    bool queriesHitTriggers = true;          ///< what TriggerQuery::UseGlobal means
};

enum class ShapeKind : std::uint8_t { Box, Sphere, Capsule, Mesh, Terrain };

/// A collider. Sizes are the shape's own (unscaled); `scale` is the owner's
/// world scale and multiplies them (a sphere or capsule takes the largest
/// relevant scale component, so it stays round).
struct ColliderDesc {
    ShapeKind shape = ShapeKind::Box;
    glm::vec3 halfExtents{0.5f};     ///< box, metres [Limit: > 0]
    float radius = 0.5f;             ///< sphere, capsule, metres [Limit: > 0]
    float height = 2.0f;             ///< capsule: full height, caps included, metres [Limit: >= 0]
    int axis = 1;                    ///< capsule axis: 0 = X, 1 = Y, 2 = Z
    std::shared_ptr<const TriangleMesh> mesh;     ///< Mesh: kept alive by the collider
    std::shared_ptr<const HeightField> terrain;   ///< Terrain: kept alive, read in place
    glm::vec3 scale{1.0f};           ///< the owner's world scale [Limit: finite, != 0]
    glm::vec3 position{0.0f};        ///< world position of the shape's local origin, metres
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};   ///< world rotation (keep identity for terrain)
    int layer = kDefaultLayer;       ///< [Limit: 0..31]
    bool isTrigger = false;          ///< bodies pass through; queries choose whether they see it
    void* owner = nullptr;           ///< handed back in RayHit::owner (the scene's Collider)
};

struct BodyDesc {
    BodyType type = BodyType::Dynamic;
    float mass = 1.0f;                ///< kg [Limit: > 0]
    bool useGravity = true;
    float linearDamping = 0.0f;       ///< fraction of velocity lost per second [Limit: 0..1]
    float angularDamping = 0.05f;     ///< [Limit: 0..1]
    std::uint8_t freeze = FreezeNone; ///< Freeze flags
    bool continuousCollision = false; ///< sweep fast motion so thin colliders are not tunnelled
    /// Pose of a body that has no collider (ignored otherwise: the collider's pose is used).
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

class PhysicsWorld {
public:
    static constexpr float kFixedStep = 0.02f;       ///< seconds per step
    static constexpr float kMaxRayDistance = 1.0e5f; ///< metres; longer rays are clipped to the world

    explicit PhysicsWorld(const PhysicsWorldDesc& desc = {});
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // --- colliders ------------------------------------------------------------
    /// Adds a static collider. On failure `*out` is left invalid.
    Status addCollider(const ColliderDesc& desc, ColliderHandle* out);
    /// Removes a collider; a body on it stays, without a shape.
    Status removeCollider(ColliderHandle collider);
    /// Moves a collider without a body (its bounds are refreshed once, now).
    /// A collider with a body moves through the body calls.
    Status setColliderPose(ColliderHandle collider, const glm::vec3& position, const glm::quat& rotation);
    Status setColliderScale(ColliderHandle collider, const glm::vec3& scale);
    Status setColliderLayer(ColliderHandle collider, int layer);
    Status setColliderTrigger(ColliderHandle collider, bool isTrigger);
    bool isValid(ColliderHandle collider) const;
    void* owner(ColliderHandle collider) const;          ///< null when invalid
    BodyHandle bodyOf(ColliderHandle collider) const;    ///< invalid when it has none
    int layerOf(ColliderHandle collider) const;          ///< -1 when invalid
    /// World bounds of the collider, metres. False when invalid.
    bool bounds(ColliderHandle collider, glm::vec3* min, glm::vec3* max) const;

    // --- rigid bodies ------------------------------------------------------------
    /// Puts a rigid body on `collider` (one body per collider; mesh colliders
    /// may only be kinematic, terrain never). An invalid collider handle gives
    /// a body without a shape at desc.position: it moves but meets nothing.
    Status addBody(ColliderHandle collider, const BodyDesc& desc, BodyHandle* out);
    /// Removes a body; its collider stays where the body left it, static.
    Status removeBody(BodyHandle body);
    bool isValid(BodyHandle body) const;
    ColliderHandle colliderOf(BodyHandle body) const;

    Status setBodyType(BodyHandle body, BodyType type);
    Status setMass(BodyHandle body, float kg);
    Status setUseGravity(BodyHandle body, bool useGravity);
    Status setFreeze(BodyHandle body, std::uint8_t freezeFlags);
    Status setContinuousCollision(BodyHandle body, bool enabled);
    Status setDamping(BodyHandle body, float linear, float angular);

    /// A force through the centre of mass. Kinematic bodies ignore forces (WrongKind).
    Status addForce(BodyHandle body, const glm::vec3& force, ForceMode mode = ForceMode::Force);
    /// A force at a world point (also turns the body).
    Status addForceAtPosition(BodyHandle body, const glm::vec3& force, const glm::vec3& worldPoint,
                              ForceMode mode = ForceMode::Force);
    Status addTorque(BodyHandle body, const glm::vec3& torque, ForceMode mode = ForceMode::Force);

    Status setVelocity(BodyHandle body, const glm::vec3& metresPerSecond);
    Status setAngularVelocity(BodyHandle body, const glm::vec3& radiansPerSecond);
    glm::vec3 velocity(BodyHandle body) const;          ///< m/s, zero when invalid
    glm::vec3 angularVelocity(BodyHandle body) const;   ///< rad/s, zero when invalid

    /// Where a kinematic body should be at the next step (it sweeps there,
    /// pushing dynamic bodies with the implied velocity).
    Status moveKinematic(BodyHandle body, const glm::vec3& position, const glm::quat& rotation);
    /// Places any body at once (velocity kept).
    Status teleport(BodyHandle body, const glm::vec3& position, const glm::quat& rotation);
    /// Current pose of a body. False when invalid.
    bool pose(BodyHandle body, glm::vec3* position, glm::quat* rotation) const;
    bool isSleeping(BodyHandle body) const;

    // --- queries --------------------------------------------------------------------
    /// Nearest hit along a ray. `direction` may have any non-zero length;
    /// `maxDistance` may be infinite. A zero direction or a distance <= 0 misses.
    RayHit raycast(const glm::vec3& origin, const glm::vec3& direction,
                   float maxDistance = std::numeric_limits<float>::infinity(),
                   LayerMask layerMask = kDefaultRaycastLayers,
                   TriggerQuery triggers = TriggerQuery::UseGlobal) const;
    /// Every hit along a ray, nearest first, into the caller's buffer.
    /// Returns how many were written (at most `capacity`: the nearest ones).
    int raycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                   LayerMask layerMask, TriggerQuery triggers, RayHit* out, int capacity) const;

    // --- simulation -----------------------------------------------------------------
    /// Advances the simulation by `seconds` (the engine calls it with kFixedStep).
    Status step(float seconds = kFixedStep);

    void setGravity(const glm::vec3& metresPerSecondSquared);
    glm::vec3 gravity() const;
    void setQueriesHitTriggers(bool hit);
    bool queriesHitTriggers() const;
    /// Whether bodies on layers a and b meet (default: all pairs do). Rays ignore this.
    void setLayersCollide(int a, int b, bool collide);
    bool layersCollide(int a, int b) const;

    int colliderCount() const;
    int bodyCount() const;
    int dynamicBodyCount() const;
    std::uint64_t stepsSimulated() const;   ///< steps that ran the solver (skipped ones excluded)

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace sr::physics
