#pragma once
// The small value types of the physics layer: status codes, generation-checked
// handles, collision layers and masks, force modes, freeze flags and the
// world-level ray hit record. No Bullet types appear here: game code may
// include this header.
//
// Units: metres, seconds, kilograms, newtons; world Y up, +Z forward.

#include <cstdint>
#include <limits>

#include <glm/glm.hpp>

#include "platform/core/HandlePool.h"

namespace sr::physics {

// [SECTION] Status -----------------------------------------------------------

/// Result of a physics call. Per-frame code checks it; nothing throws.
enum class Status : std::uint8_t {
    Ok = 0,
    InvalidParam,     ///< a size, mass or vector was out of range or not finite
    InvalidHandle,    ///< the handle was never valid or its object is gone
    PoolFull,         ///< the world's fixed pool is exhausted (see PhysicsWorldDesc)
    WrongKind,        ///< the call does not apply to this object (e.g. a dynamic mesh)
};

inline constexpr bool succeeded(Status s) { return s == Status::Ok; }
const char* toString(Status s);

// [SECTION] Handles ------------------------------------------------------------

// Slot index plus the slot's generation at creation (platform/core/HandlePool.h):
// a handle to a removed object never reaches its successor in the same slot.
// A default handle is invalid.
struct ColliderTag {};
struct BodyTag {};
using ColliderHandle = Handle<ColliderTag>;
using BodyHandle = Handle<BodyTag>;

// [SECTION] Layers ------------------------------------------------------------------

/// Collision layers: 32 of them, a scene object's `layer()` names one.
/// Masks are 32-bit sets of layers (bit i = layer i).
using LayerMask = std::uint32_t;

inline constexpr int kLayerCount = 32;
inline constexpr int kDefaultLayer = 0;
inline constexpr int kTransparentFxLayer = 1;
inline constexpr int kIgnoreRaycastLayer = 2;   ///< "Ignore Raycast": skipped by default ray casts
inline constexpr int kWaterLayer = 4;
inline constexpr int kUiLayer = 5;

inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;
/// What a ray cast hits unless told otherwise: everything but "Ignore Raycast".
inline constexpr LayerMask kDefaultRaycastLayers = kAllLayers & ~(1u << kIgnoreRaycastLayer);

inline constexpr LayerMask layerBit(int layer) {
    return (layer >= 0 && layer < kLayerCount) ? (1u << layer) : 0u;
}

/// Whether a query meets trigger colliders.
enum class TriggerQuery : std::uint8_t {
    UseGlobal,   ///< as the world's `queriesHitTriggers` setting says (default: hit them)
    Ignore,      ///< never report triggers
    Collide,     ///< report triggers like solid colliders
};

// [SECTION] Bodies --------------------------------------------------------------------

enum class BodyType : std::uint8_t {
    Dynamic,     ///< moved by the simulation: gravity, forces, contacts
    Kinematic,   ///< moved by the game (follows its transform), pushes dynamic bodies
};

/// How a force vector is applied (the same four modes a physics designer expects).
enum class ForceMode : std::uint8_t {
    Force,           ///< newtons, continuous: applied over the next step (Δv = F/m · dt)
    Acceleration,    ///< m/s², continuous, ignores mass (Δv = a · dt)
    Impulse,         ///< N·s, at once (Δv = I/m)
    VelocityChange,  ///< m/s, at once, ignores mass (Δv = v)
};

/// Per-axis freezes of a body's motion (world axes). Combine with |.
enum Freeze : std::uint8_t {
    FreezeNone = 0,
    FreezePositionX = 1 << 0,
    FreezePositionY = 1 << 1,
    FreezePositionZ = 1 << 2,
    FreezeRotationX = 1 << 3,
    FreezeRotationY = 1 << 4,
    FreezeRotationZ = 1 << 5,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

// [SECTION] Ray hit --------------------------------------------------------------------

/// One ray meeting one collider, by value. A miss has no collider
/// (`collider.valid()` is false), a zero point and normal, and the largest
/// float as its distance, so "nearer than" comparisons need no special case.
struct RayHit {
    glm::vec3 point{0.0f};        ///< world position of the hit, metres
    glm::vec3 normal{0.0f};       ///< unit surface normal, facing the ray's origin
    float distance = std::numeric_limits<float>::max();  ///< from the ray origin, metres
    ColliderHandle collider;      ///< what was hit; invalid on a miss
    BodyHandle body;              ///< the collider's rigid body; invalid when it has none
    void* owner = nullptr;        ///< the collider's owner pointer, as given at creation
    bool hit() const { return collider.valid(); }
};

}  // namespace sr::physics
