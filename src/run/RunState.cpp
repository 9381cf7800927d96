#include "run/RunState.h"

namespace sr::game {

RunState& RunState::current() {
    // Never freed: the views bound to its fields are read until the process ends.
    static RunState* const state = new RunState();
    return *state;
}

void RunState::reset() { current() = RunState{}; }

LevelInfo& runLevel() { return RunState::current().level; }

}  // namespace sr::game
