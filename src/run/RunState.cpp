#include "run/RunState.h"

namespace sr::game {

RunState& RunState::current() {
    // Never freed: the views bound to its fields are read until the process ends.
    static RunState* const state = new RunState();
    return *state;
}

void RunState::reset() {
    RunState& run = current();
    // The slots stay where they are (views are bound to them); their values go back to new.
    std::map<const void*, std::unique_ptr<AnySlot>> slots = std::move(run.slots_);
    run = RunState{};
    for (auto& [key, s] : slots) s->clear();
    run.slots_ = std::move(slots);
}

LevelInfo& runLevel() { return RunState::current().level; }

}  // namespace sr::game
