/*
 * Exposes nothing to the console, because its function does nothing.
 */
#include "app/registry/Registries.h"
#include "platform/console/Registry.h"

namespace sr::app {

void registerMenusMembers() {}

}  // namespace sr::app
