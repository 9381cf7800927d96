#pragma once
// Aimer: where the rider's shots go. A ray from the aim camera through a
// point of its view (the reticle, the middle of the screen by default), as
// long as `rayLength`, against the aim layers with the trigger setting. The
// aim hit is the nearest hit that is not part of the rider (the rider's own
// hierarchy: its body, its weapons, the arrow on the string) and not nearer
// to the camera than the aim origin (so the horse's rump between the camera
// and the rider never takes a shot). When nothing qualifies the hit has no
// object, its point lies at the ray's full length and its distance is the
// largest float.
//
// The hit is computed when asked (a shot, the console), never every frame:
// a ray cast costs microseconds, the whole hunt frame has sixteen.

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/RayHit.h"

namespace sr {

class Aimer : public ComponentOf<Aimer> {
public:
    static constexpr int kMaxHitsExamined = 16;

    // --- editor values ---------------------------------------------------------------
    Ref<SceneObject> aimCamera;          ///< the camera the ray starts from (with a CameraLens)
    Ref<SceneObject> aimOrigin;          ///< where shots start: the rider's hands
    Ref<SceneObject> rider;              ///< whose hierarchy never counts (this object's root when unset)
    glm::vec2 screenPoint{0.5f, 0.5f};   ///< the reticle in the camera's view, 0..1, origin bottom-left
    float rayLength = 400.0f;            ///< metres
    physics::LayerMask aimLayers = physics::kDefaultRaycastLayers;
    physics::TriggerQuery triggers = physics::TriggerQuery::Ignore;

    void visitRefs(RefVisitor& v) override {
        v(aimOrigin);
        v(rider);
    }

    glm::vec3 rayOrigin() const;
    glm::vec3 rayDirection() const;   ///< unit
    /// The aim hit now (see above).
    RayHit aimHit() const;
    /// From `from` toward the aim hit's point (any length; zero when they meet).
    glm::vec3 aimDirectionFrom(const glm::vec3& from) const;
    glm::vec3 aimOriginPosition() const;
};

}  // namespace sr
