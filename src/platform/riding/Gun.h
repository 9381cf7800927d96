#pragma once
// Gun: the rider's rifle. A chamber of `chamberSize` rounds that reloads by
// itself from an unlimited reserve when it runs dry (the hunt's bullet
// allowance is the only limit on shots), a pause between shots, and the
// gun fire step (WeaponSteps.h) for every round fired:
//
//   pullTrigger(aimHit)
//     not ready (between shots, or no scene)   nothing
//     chamber empty (reloading)                the empty click; nothing else
//     a round in the chamber                   the gun fire step with the aim hit
//
// The step's parts: spendRound (the count drops, the gun's fire event, the
// shot sound; an empty chamber starts the reload) and applyHitEffects (the
// hit's interaction hook, damage drawn from the damage range to the nearest
// Stats, the damage receiver told the hit normal, a push from the force range
// on a rigid body, a bullet hole, the gun's hit event).

#include <deque>

#include <glm/glm.hpp>

#include "platform/audio/AudioClip.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/RayHit.h"

namespace sr {


class Gun : public ComponentOf<Gun> {
public:
    enum class TriggerResult { Fired, Empty, NotReady };

    // --- editor values ----------------------------------------------------------------
    int chamberSize = 5;                 ///< rounds per load [Limit: >= 1]
    int ammo = 5;                        ///< rounds in the chamber now
    float reloadSeconds = 1.6f;          ///< game time to refill the chamber
    float fireIntervalSeconds = 0.35f;   ///< game time between two shots
    float minDamage = 40.0f, maxDamage = 70.0f;   ///< health points per hit
    float minForce = 150.0f, maxForce = 300.0f;   ///< newtons pushed into a rigid body hit
    physics::LayerMask hitLayers = physics::kDefaultRaycastLayers;
    physics::TriggerQuery triggers = physics::TriggerQuery::Ignore;
    Ref<SceneObject> muzzle;             ///< where the round leaves (the gun itself when unset)
    Ref<SceneObject> bulletHoleTemplate; ///< copied onto what is hit (an inactive object), optional
    int maxBulletHoles = 24;             ///< the oldest goes when another is made
    Ref<SoundSource> audio;              ///< plays the gun's sounds, optional
    ClipRef shotClip, emptyClip;

    // --- the gun's own events -------------------------------------------------------------
    Event<glm::vec3> OnFire;        ///< shot direction
    Event<Transform*> OnHit;        ///< the hit transform
    Event<> OnEmpty;                ///< the trigger pulled on an empty chamber
    Event<> OnReloaded;

    void visitRefs(RefVisitor& v) override {
        v(muzzle);
        v(audio);
    }

    /// The rider's trigger: see above.
    TriggerResult pullTrigger(const RayHit& aimHit);
    bool reloading() const { return reloading_; }
    /// Starts refilling the chamber unless it is full or already refilling.
    void reload();

    // --- parts of the gun fire step -------------------------------------------------------------
    /// Where rounds leave, world metres.
    glm::vec3 position() const;
    void spendRound(const glm::vec3& direction);
    void applyHitEffects(const RayHit& hit, const glm::vec3& direction);
    const std::deque<Ref<SceneObject>>& bulletHoles() const { return holes_; }

    void onDisable() override;

private:
    Sequence reloadSequence();
    void placeBulletHole(const RayHit& hit);

    bool reloading_ = false;
    double readyAt_ = 0.0;           // game time the next shot may leave
    std::deque<Ref<SceneObject>> holes_;
};

}  // namespace sr
