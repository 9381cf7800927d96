#pragma once
// EventManager: the event hub, one instance for the whole run. The rider's
// weapons report their shots here (hunt/WeaponReporting); the hunt
// controller listens, and tells of each counted kill it tallies with its
// record (species, zone, range, score). It also carries the two sound
// switches' events for the sound manager.

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/RayHit.h"
#include "run/HuntScore.h"
#include "run/RunState.h"

namespace sr::game {

/// A bullet's aim hit.
class OnHitSomething_Bullet : public Event<RayHit> {};
/// The straight ray along a released arrow's shot found something: that hit, then the arrow.
class OnHitSomething_Arrow : public Event<RayHit, SceneObject*> {};
/// A flying arrow struck a collider.
class OnArrowReached : public Event<RayHit> {};

class EventManager : public ComponentOf<EventManager> {
public:
    static inline EventManager*& instance = RunState::current().events;   ///< the live scene's hub (run state)

    Event<> OnSoundOnOff;
    Event<> OnMusicOnOff;
    Event<> OnRewardedVideoNotLoaded;
    Event<> OnLevelCompleted;
    Event<> OnLevelFailed;
    OnHitSomething_Bullet OnHitSomethingBulletSuccessfully;
    OnHitSomething_Arrow OnHitSomethingArrowSuccessfully;
    OnArrowReached OnArrowReachedSuccessfully;
    Event<> OnReduceBulletCountIfRaycastNull;
    /// A counted kill tallied by the camera return, with its placement and score.
    Event<KillRecord> OnKillScored;

    void onCreate() override;
    void onDestroy() override;
};

}  // namespace sr::game
