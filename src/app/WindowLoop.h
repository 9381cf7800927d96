#pragma once
// The windowed game: SDL events in, one engine frame, the frame drawn and shown.
#include "app/Game.h"

namespace sr::app {

/// Runs until the window closes or `quit`; returns the exit code.
int runWindow(Game& game);

}  // namespace sr::app
