#pragma once
// PhysicsSystem: a scene's physics. It owns the scene's PhysicsWorld, keeps
// colliders and bodies in step with their transforms, steps the simulation
// in the engine's fixed 0.02 s physics step, and answers scene ray casts
// with RayHits that lead to the hit components.
//
// [SECTION] One physics step (engine step 5, after components' onPhysicsStep)
//   1. push: moved transforms move their colliders, kinematic bodies and
//      (when moved by the game) dynamic bodies; with no dynamic body in the
//      world the step reads no collider, so a moved collider's pose is only
//      noted then and given to the world by the next query, `bounds` read or
//      step with a dynamic body (where a query finds it the same)
//   2. step the world by 0.02 s (nothing to do without dynamic bodies)
//   3. pull: dynamic bodies write their poses to their transforms
//
// [SECTION] Joining
//   An enabled Collider or RigidBody joins the world at the next physics
//   step or query (or at once when one of its own calls needs the world),
//   so the fields set right after addComponent are the ones used.
//
// [SECTION] Freshness of ray casts
//   The first query of a frame, and the first after a frame's updates,
//   pushes moved transforms first. Within one onUpdate pass, something
//   moved after that push is seen from the next push on; call
//   syncTransforms() when a query must see a move made just before it.
//
// [SECTION] Costs
//   Per step: one pose read per non-static collider and per body. Static
//   colliders (terrain, trees, rocks) cost nothing after they are enabled.

#include <cstdint>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RayHit.h"

namespace sr {

class Collider;
class RigidBody;
class SceneObject;

class PhysicsSystem : public SceneSystem {
public:
    PhysicsSystem();
    ~PhysicsSystem() override;

    physics::PhysicsWorld& world() { return world_; }
    const physics::PhysicsWorld& world() const { return world_; }

    /// Nearest hit along a ray (see physics::PhysicsWorld::raycast).
    RayHit raycast(const glm::vec3& origin, const glm::vec3& direction,
                   float maxDistance = std::numeric_limits<float>::infinity(),
                   physics::LayerMask layerMask = physics::kDefaultRaycastLayers,
                   physics::TriggerQuery triggers = physics::TriggerQuery::UseGlobal);
    /// Every hit along a ray, nearest first, into the caller's buffer; returns the count.
    int raycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                   physics::LayerMask layerMask, physics::TriggerQuery triggers, RayHit* out, int capacity);

    /// Pushes every moved transform into the world now.
    void syncTransforms();

    /// What TriggerQuery::UseGlobal means for every scene (default true).
    static void setQueriesHitTriggers(bool hit);
    static bool queriesHitTriggers();

    /// The system of the scene `object` is in (created on first use).
    static PhysicsSystem& of(SceneObject& object);

    void onPhysicsStep(float dt) override;
    void onAfterUpdate() override;

    // --- used by Collider and RigidBody ---------------------------------------------
    /// Registers a component; it joins the world at the next step or query
    /// (so fields set just after addComponent are the ones used), colliders
    /// before bodies.
    void add(Collider& collider);
    void remove(Collider& collider);
    void add(RigidBody& body);
    void remove(RigidBody& body);
    /// Puts registered components into the world now.
    void flushPending();
    /// Rebuilds a body on its object's current collider (or none), velocity kept.
    void rebuild(RigidBody& body);
    /// Re-reads a collider's fields now.
    void rejoin(Collider& collider);
    /// Gives the world the collider poses the steps recorded and held back.
    void catchUpColliders();

private:
    void join(Collider& collider);
    void join(RigidBody& body);
    void leave(Collider& collider);
    void leave(RigidBody& body);
    void pushTransforms();
    /// True when the next step could move a body (one is dynamic, or will be).
    bool stepMovesBodies() const;
    void pullBodies();
    RayHit sceneHit(const physics::RayHit& hit) const;
    bool stale() const;

    physics::PhysicsWorld world_;
    std::vector<Collider*> colliders_; // every collider in the world
    std::vector<Collider*> moving_;    // non-static colliders (those with a body are skipped)
    std::vector<physics::RayHit> scratch_;   // raycastAll's world hits
    std::vector<Collider*> pendingColliders_;  // enabled, not in the world yet
    std::vector<RigidBody*> pendingBodies_;
    std::vector<RigidBody*> bodies_;
    std::uint64_t pushedFrame_ = ~0ull;
    bool dirty_ = true;
    // A step that moves no body reads no collider, so there the moved
    // colliders' poses are only recorded, and given to the world when
    // something reads it (a query, a collider's bounds, a step that moves a
    // body), in the same state as if each step had given them.
    bool holdColliders_ = false;
    bool collidersBehind_ = false;
};

}  // namespace sr
