#pragma once
// RunServices: the run's two long-lived managers as every game folder may
// reach them. The sound manager and the ad manager each register here when
// they become the run's one instance and leave when it goes; until then
// (or in a scene built without them) a screen finds null and stays silent
// or shows no ad instead of failing. Both are fields of the run state.

#include "run/AdOffers.h"
#include "run/RunState.h"
#include "run/SoundCues.h"

namespace sr::game {

struct RunServices {
    static inline SoundCues*& sound = RunState::current().sound;
    static inline AdOffers*& ads = RunState::current().ads;
};

}  // namespace sr::game
