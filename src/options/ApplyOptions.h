#pragma once
// ApplyOptions: the options that reach the platform layer directly, applied
// by the app whenever the store changes (the hunt's own options are read by
// HuntComfort as it goes).

#include "options/GameOptions.h"

namespace sr::game {

/// The key and gamepad bindings into window::InputBindings (the remapping
/// layer WindowInput runs every event through).
void applyBindings(const GameOptions& options);

/// When the touch controls are on screen (input::TouchControls).
void applyTouchControls(const GameOptions& options);

}  // namespace sr::game
