#pragma once
// The windowed game: SDL events in, one engine frame, the frame drawn and shown.
#include "app/Game.h"

namespace sr::app {

/// Runs until the window closes or `quit`; returns the exit code.
int runWindow(Game& game);

/// Whether the hunt holds the mouse (captured: it looks and fires) after a
/// frame: only while the player is hunting, never under a panel or an ad.
bool huntWantsMouse(Engine& engine);

}  // namespace sr::app
