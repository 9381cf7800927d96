#pragma once
// GameMode: the two rule sets a hunt can play by (hunt rules in run/HuntRules.h).

namespace sr::game {

enum class GameMode { Classic, Hunter };

}  // namespace sr::game
