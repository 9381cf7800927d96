#pragma once
// EventManager: the event hub, one instance for the whole run. The rider's
// weapons report their shots here; the hunt controller listens. It also
// carries the two sound switches' events for the sound manager.

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace sr::game {

class EventManager : public ComponentOf<EventManager> {
public:
    static inline EventManager* instance = nullptr;

    Event<> OnSoundOnOff;
    Event<> OnMusicOnOff;
    Event<> OnRewardedVideoNotLoaded;
    Event<> OnLevelCompleted;
    Event<> OnLevelFailed;
    // The weapon events (OnHitSomethingBulletSuccessfully, OnHitSomethingArrowSuccessfully,
    // OnArrowReachedSuccessfully) arrive with the ray-hit record of the physics layer.
    Event<> OnReduceBulletCountIfRaycastNull;

    void onCreate() override;
    void onDestroy() override;
};

}  // namespace sr::game
