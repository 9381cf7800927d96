#pragma once
// Arrow: one arrow of the bow, from the quiver to where it ends.
//
//   nocked    a child of the bow; its rigid body kinematic, going nowhere
//   flying    released: no parent, a dynamic body with continuous collision,
//             pushed once by the shot force; at every physics step the flight
//             test casts a ray along its velocity (as long as the last step's
//             travel plus 0.3 m, against its hit layers) and turns the arrow
//             to face where it goes. A hit runs the arrow impact step.
//   stuck     frozen in what it hit: a "<name>Link" object parented to the
//             hit collider (scaled to undo the collider's scale, so the arrow
//             keeps its own size) holds the arrow, pushed in by the
//             penetration depth. Link and arrow go after the after-impact age.
//   expired   still flying when its flying age ends (shot into the sky, off
//             the map), or released without a rigid body and so never
//             flying: the arrow is destroyed and nothing is reported.
//
// OnRemove is raised just before the arrow is destroyed either way, so a
// camera riding it can step off first.

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/RayHit.h"

namespace sr {

class Arrow : public ComponentOf<Arrow> {
public:
    static constexpr float kFlightTestReach = 0.3f;   ///< metres beyond the last step's travel

    // --- package settings (editor values) -------------------------------------------------
    bool useGravity = true;
    bool pushRigidBodies = true;
    float penetrationDepth = 0.12f;   ///< metres the tip sinks into what it hits
    float flyingAge = 6.0f;           ///< seconds a flight may last
    float afterImpactAge = 12.0f;     ///< seconds a stuck arrow stays
    float afterImpactDelay = 0.0f;    ///< seconds before the after-impact step (0: at once)

    // --- state of the shot (handed over by the bow) ---------------------------------------------
    float shotForce = 0.0f;                 ///< newtons
    glm::vec3 shotDirection{0.0f};          ///< unit, or zero
    bool flying = false;
    glm::vec3 previousPosition{0.0f};       ///< at the previous physics step, world metres
    float damage = 0.0f;
    physics::LayerMask hitLayers = physics::kDefaultRaycastLayers;
    physics::TriggerQuery triggers = physics::TriggerQuery::Ignore;
    Ref<SceneObject> link;                  ///< the "<name>Link" it is stuck in, once stuck

    // --- the arrow's own events -----------------------------------------------------------------
    Event<> OnFire;
    Event<RayHit> OnHit;
    Event<> OnRemove;

    // --- parts of the arrow shot step ---------------------------------------------------------
    /// Stores the shot; with a rigid body, frees it, makes it dynamic with the
    /// gravity setting, adds the force and starts the flight test. False
    /// without a rigid body (the arrow stays where it is).
    bool launch(float force, const glm::vec3& direction);
    /// Schedules the flying-age expiry and raises OnFire.
    void finishShot();

    // --- parts of the arrow impact step ---------------------------------------------------------
    void impactEffects(const RayHit& hit);
    void stickInto(const RayHit& hit);
    /// The after-impact step now, or after the delay when it is above 0.
    void scheduleAfterImpact();
    bool stuck() const { return bool(link); }

    void onPhysicsStep(float dt) override;

private:
    Sequence expireAfterFlyingAge();
    Sequence removeAfterImpactAge();
    Sequence afterImpactLater();
    void afterImpact();
    void remove(SceneObject* what);

    std::uint64_t shot_ = 0;   // counts launches, so a stale expiry ignores a later shot
};

}  // namespace sr
