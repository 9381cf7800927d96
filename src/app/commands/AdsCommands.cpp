/*
 * Adds no console commands: the registration function has an empty body.
 */
#include "app/Game.h"
#include "app/commands/Commands.h"

namespace sr::app {

void registerAdsCommands(Game&) {}

}  // namespace sr::app
