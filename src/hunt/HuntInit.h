#pragma once
// The hunt's part of the game's start-up: the player's hands on the console
// (`animals`, `mount`, `weapon`, `aim`, `fire`, `draw`, `release`, `ride`,
// `look`, `binoculars`) and what the console reads and calls in the hunt world, the event
// hub, the riding package and the hunt controller Gameplay.

#include <functional>

#include "platform/console/ConsoleFwd.h"

namespace sr::game {

/// `headlessFrame` advances the game by one frame of 1/60 s: the commands
/// that take time (`mount`, `draw`, `ride`) run frames as holding a control would.
void initHunt(console::Console& console, console::Registry& registry, std::function<void()> headlessFrame);

// The registrations, one file each.
void registerHuntCommands(console::Console& console, std::function<void()> headlessFrame);  // HuntCommands.cpp
void registerHuntMembers(console::Registry& registry);      // HuntRegistry.cpp: hub, animals, riding
void registerGameplayMembers(console::Registry& registry);  // GameplayRegistry.cpp
void registerStalkCommands(console::Console& console);      // StalkCommands.cpp: binoculars
void registerStalkMembers(console::Registry& registry);     // StalkCommands.cpp: noise meter, horse traits

}  // namespace sr::game
