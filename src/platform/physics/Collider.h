#pragma once
// Collider: the shape of a scene object for ray casts and bodies (box,
// sphere, capsule, triangle mesh or terrain heightfield). It takes its layer
// from its object and its pose and scale from the object's transform.
//
// A collider joins its scene's physics world at the first physics step or
// query after it is enabled (so fields set right after addComponent count)
// and leaves it when disabled or destroyed. Without a RigidBody on the same object it
// follows its transform on its own: before each physics step and before the
// first ray cast of a frame, a moved transform moves the collider. Mark
// colliders that never move `isStatic`: they are never looked at again
// (call refresh() after moving one by hand).

#include <memory>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/physics/FreshOnCopy.h"
#include "platform/physics/HeightField.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/TriangleMesh.h"

namespace sr {

class RigidBody;
class PhysicsSystem;

class Collider : public ComponentOf<Collider> {
public:
    // --- editor values (read when enabled, and by refresh()) ------------------------
    physics::ShapeKind shape = physics::ShapeKind::Box;
    glm::vec3 center{0.0f};      ///< the shape's offset in the object's local space, metres
    glm::vec3 size{1.0f};        ///< box: full size along local X, Y, Z, metres
    float radius = 0.5f;         ///< sphere, capsule, metres
    float height = 2.0f;         ///< capsule: full height, caps included, metres
    int direction = 1;           ///< capsule axis: 0 = X, 1 = Y, 2 = Z
    std::shared_ptr<const TriangleMesh> mesh;     ///< Mesh shape (local space)
    std::shared_ptr<const HeightField> terrain;   ///< Terrain shape (in the object's space; keep it unrotated)
    bool isTrigger = false;      ///< bodies pass through; ray casts choose whether they see it
    bool isStatic = false;       ///< never moves: its pose is not checked every step

    /// Re-reads every editor value, the object's layer and its transform
    /// (for fields changed after the collider joined the world).
    void refresh();
    void setTrigger(bool trigger);

    /// The RigidBody on the same object, if any.
    RigidBody* attachedRigidbody() const;
    /// World bounds of the shape, metres. False while not in a world.
    bool bounds(glm::vec3* min, glm::vec3* max) const;
    physics::ColliderHandle handle() const { return live_->handle; }
    bool inWorld() const { return live_->handle.valid(); }   ///< joined (see above)

    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsSystem;
    friend class RigidBody;
    struct Live {
        PhysicsSystem* system = nullptr;
        physics::ColliderHandle handle;
        RigidBody* body = nullptr;          // the body built on this shape, if any
        glm::vec3 lastPosition{0.0f};       // the pose last given to the world
        glm::quat lastRotation{1.0f, 0.0f, 0.0f, 0.0f};
        int lastLayer = 0;
        bool behind = false;                // lastPosition/lastRotation not given to the world yet
    };
    FreshOnCopy<Live> live_;

    physics::ColliderDesc describe() const;
    /// World pose of the shape: the object's pose moved by `center` (scaled).
    void shapePose(glm::vec3* position, glm::quat* rotation) const;
};

}  // namespace sr
