#pragma once
// The trophy book's part of the game's start-up. The app opens the run's
// TrophyStore from trophies.json beside the options file and installs it
// (it becomes the hunt's record listener); this registers `trophies` and
// what the console reads and calls on the trophy screen.

#include "platform/console/ConsoleFwd.h"

namespace sr::game {

void initTrophies(console::Console& console, console::Registry& registry);  // TrophyCommands.cpp

}  // namespace sr::game
