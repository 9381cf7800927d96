#include "app/Game.h"
#include "app/commands/Commands.h"

namespace sr::app {

void registerSoundCommands(Game&) {}

}  // namespace sr::app
