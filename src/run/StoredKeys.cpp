/*
 * Turns raw stored values into usable ones without writing back: a stored 0 reads as level 1, a
 * lowercase "true" as unset.
 */
#include "run/StoredKeys.h"

#include <algorithm>

#include "run/LevelCatalogue.h"

namespace sr::game::keys {

std::string mountUnlockKey(int mount) { return "IS_GUN_" + std::to_string(mount) + "_UNLOCK"; }

std::int32_t openLevels(std::int32_t storedUnlockLevels) {
    return std::clamp<std::int32_t>(storedUnlockLevels, 1, kLevelCount);
}

bool isSet(std::string_view stored) { return stored == kTrue; }

}  // namespace sr::game::keys
