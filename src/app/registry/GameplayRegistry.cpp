/*
 * Registers no members with the console: its function is empty.
 */
#include "app/registry/Registries.h"
#include "platform/console/Registry.h"

namespace sr::app {

void registerGameplayMembers() {}

}  // namespace sr::app
