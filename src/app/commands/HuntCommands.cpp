/*
 * Leaves the console unchanged, since its registration function does nothing.
 */
#include "app/Game.h"
#include "app/commands/Commands.h"

namespace sr::app {

void registerHuntCommands(Game&) {}

}  // namespace sr::app
