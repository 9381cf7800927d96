#pragma once
// HuntRules: which rules the hunts play by. Classic is the game as designed,
// rule for rule. Hunter keeps every one of those rules and adds the
// animals' senses (hunt/AnimalSenses): they hear shots and hooves, see a
// rider who moves, smell him downwind and warn their herd.
//
// The options layer keeps the player's choice ("game.mode" in options.json)
// and sets it here whenever it changes; the hunt reads it every frame, so a
// change made from the pause panel takes effect at once.

#include <string_view>

#include "run/GameMode.h"
#include "run/RunState.h"

namespace sr::game {

struct HuntRules {
    static inline GameMode& mode = RunState::current().mode;   ///< the run's rules
    static bool hunter() { return mode == GameMode::Hunter; }
};

/// "classic" or "hunter".
constexpr std::string_view gameModeName(GameMode mode) { return mode == GameMode::Hunter ? "hunter" : "classic"; }

}  // namespace sr::game
