/*
 * Builds mount unlock keys, so mount 3 gives IS_GUN_3_UNLOCK, and tests stored flags.
 */
#include "run/StoredKeys.h"

namespace sr::game::keys {

std::string mountUnlockKey(int mount) { return "IS_GUN_" + std::to_string(mount) + "_UNLOCK"; }

bool isSet(std::string_view stored) { return stored == kTrue; }

}  // namespace sr::game::keys
