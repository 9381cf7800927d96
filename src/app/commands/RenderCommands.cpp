/*
 * Contributes no commands; calling the registration function has no effect.
 */
#include "app/Game.h"
#include "app/commands/Commands.h"

namespace sr::app {

void registerRenderCommands(Game&) {}

}  // namespace sr::app
