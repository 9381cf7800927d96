#pragma once
// The menus' part of the game's start-up: what the console reads and calls
// in the main menu, mount selection, level selection and the loading screen
// (members for `get` and `--set`, operations for `call`), with the run's
// level record (`MainScene.levelInfo`) and the loading hand-off
// (`Loading.SceneName`).

#include "platform/console/ConsoleFwd.h"

namespace sr::game {

void initMenus(console::Registry& registry);  // MenusRegistry.cpp

}  // namespace sr::game
