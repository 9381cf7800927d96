#pragma once
// Bow: the rider's bow. Holding the trigger draws it: the tension rises from
// 0 to 1 over `drawSeconds` (the string comes back with it). Letting go runs
// the bow release step (WeaponSteps.h) with the rider's aim direction. A new
// arrow, copied from `arrowTemplate`, is nocked `nockSeconds` after each
// release, so arrows never run out (the hunt's allowance limits them).
//
// The release step's parts: discardNocked (the release switch is off: the
// arrow is lost), loose (the arrow leaves the bow with the bow's hit layers
// and trigger setting, damage and force taken from the tension), and
// finishRelease (the bow's release event; the bow holds no arrow and nocks
// the next one).

#include <glm/glm.hpp>

#include "platform/audio/AudioClip.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsTypes.h"

namespace sr {

class Arrow;

class Bow : public ComponentOf<Bow> {
public:
    // --- editor values -------------------------------------------------------------------
    float drawSeconds = 0.8f;            ///< game time to full tension [Limit: > 0]
    float minDamage = 40.0f, maxDamage = 100.0f;   ///< health points, at tension 0 and 1
    float minForce = 150.0f, maxForce = 450.0f;    ///< newtons of the shot, at tension 0 and 1
    physics::LayerMask hitLayers = physics::kDefaultRaycastLayers;
    physics::TriggerQuery triggers = physics::TriggerQuery::Ignore;
    bool releaseEnabled = true;          ///< the release switch: off loses the arrow
    Ref<SceneObject> arrowTemplate;      ///< an inactive arrow (with Arrow, RigidBody, Collider)
    Ref<SceneObject> nockPoint;          ///< where a nocked arrow sits (a child of the bow)
    float nockSeconds = 0.35f;           ///< after a release, until the next arrow is on the string
    Ref<SceneObject> stringPart;         ///< the string, pulled back with the tension (optional)
    float stringPullMetres = 0.45f;
    Ref<SoundSource> audio;
    ClipRef drawClip, releaseClip;

    // --- state ---------------------------------------------------------------------------------
    float tension = 0.0f;                ///< 0..1 as drawn
    Ref<SceneObject> nockedArrow;        ///< none when no arrow is on the string

    Event<SceneObject*> OnRelease;       ///< the arrow that left

    void visitRefs(RefVisitor& v) override {
        v(nockPoint);
        v(stringPart);
        v(nockedArrow);
        v(audio);
    }

    /// Holding the draw for `seconds`: the tension rises (only with an arrow on the string).
    void draw(float seconds);
    bool drawn() const { return tension > 0.0f; }
    /// Lets go: the bow release step, then the tension is back to 0.
    void release(const glm::vec3& direction);
    /// Puts a new arrow on the string now (none if one is there or no template).
    bool nock();
    float clampedTension() const;

    // --- parts of the bow release step ------------------------------------------------------
    void discardNocked();
    /// Detaches the nocked arrow and hands it the shot's settings; returns it
    /// and the shot force, or null when no arrow is nocked.
    Arrow* loose(float* force);
    void finishRelease(SceneObject* arrow);

    void onEnable() override;
    void onStart() override;
    void onDisable() override;

private:
    Sequence nockLater();
    void placeString();
    glm::vec3 stringRest_{0.0f};
    bool stringRestKnown_ = false;
};

}  // namespace sr
