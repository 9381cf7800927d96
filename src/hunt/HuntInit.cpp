/*
 * Makes the hunt's five console registrations in one call, handing headlessFrame on by move
 * because only registerHuntCommands() takes it.
 */
#include "hunt/HuntInit.h"

#include <utility>

namespace sr::game {

void initHunt(console::Console& console, console::Registry& registry, std::function<void()> headlessFrame) {
    registerHuntMembers(registry);
    registerGameplayMembers(registry);
    registerStalkMembers(registry);
    registerHuntCommands(console, std::move(headlessFrame));
    registerStalkCommands(console);
}

}  // namespace sr::game
