#pragma once
// The game in a browser page (the Emscripten build): the frame runs from the
// browser's animation frame instead of a loop of our own, and the page's
// script reaches the console through `sr_console_line` (one line in, one
// reply out), exactly as stdin does on the desktop.
#ifdef __EMSCRIPTEN__
#include <memory>

#include "app/Game.h"

namespace sr::app {

/// Hands the game to the browser and returns at once: the page keeps it.
/// Headless (`--headless` in the page's arguments) moves only when the
/// console advances frames, and draws nothing unless the page asks it to
/// (`Module.drawHeadless`: then each animation frame draws the game as it stands).
int runBrowser(std::unique_ptr<Game> game);

}  // namespace sr::app
#endif
