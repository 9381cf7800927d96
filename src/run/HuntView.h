#pragma once
// HuntView: how the hunt's play camera is looking, shared between the hunt
// (which raises the binoculars, hunt/Binoculars) and the options layer
// (which owns the camera's lens and eases its zoom, options/HuntComfort).
// Main thread only; reset by the binoculars when their hunt ends.

#include "run/RunState.h"

namespace sr::game {

/// The binoculars' state as the run keeps it (a slot of its own type).
struct BinocularsRaised {
    bool raised = false;
};

struct HuntView {
    /// The rider looks through his binoculars: the play camera zooms in and no weapon fires.
    static inline bool& binocularsRaised = RunState::current().slot<BinocularsRaised>().raised;   // run state
    /// How much nearer the binoculars bring the savanna (a rifle's scope is 2).
    static constexpr float kBinocularsZoom = 4.0f;
};

}  // namespace sr::game
