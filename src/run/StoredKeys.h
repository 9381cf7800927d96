#pragma once
// StoredKeys: everything the game remembers between runs, with its type and
// default. Exactly four kinds of key; flags are the string "TRUE" (nothing
// else counts as set, "FALSE" is never written).

#include <cstdint>
#include <string>
#include <string_view>

namespace sr::game::keys {

inline constexpr const char* kTotalCoins = "TOTAL_COINS";      ///< integer, default 0
inline constexpr const char* kUnlockLevels = "UNLOCK_LEVELS";  ///< integer, default 1
inline constexpr const char* kShowAds = "SHOW_ADS";            ///< string, default "FALSE"
inline constexpr std::int32_t kTotalCoinsDefault = 0;
inline constexpr std::int32_t kUnlockLevelsDefault = 1;
inline constexpr const char* kFlagDefault = "FALSE";
inline constexpr const char* kTrue = "TRUE";
inline constexpr int kMountCount = 8;

/// "IS_GUN_" + n + "_UNLOCK": the unlock flag of mount n (1..8). Mounts, not guns.
std::string mountUnlockKey(int mount);

/// The highest open level as the game reads it, 1 to 41, whatever the store
/// holds (a value from outside, or a 0 an older build could leave): the
/// level screen opens these levels and a win of the last of them opens the
/// next. The store itself is left as it is.
std::int32_t openLevels(std::int32_t storedUnlockLevels);

/// True only when the stored string is exactly "TRUE".
bool isSet(std::string_view stored);

}  // namespace sr::game::keys
