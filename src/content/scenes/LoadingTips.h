#pragma once
// The loading screen's tips, true to the game mode in use: Classic's speak
// only of rules every hunt has; Hunter's add the animals' senses (hearing,
// sight, scent on the wind, the herd's alarm).

#include <string>
#include <vector>

namespace sr::content {

/// The tips of one mode, in the order the loading screens show them.
const std::vector<std::string>& loadingTips(bool hunterMode);
/// The options' game mode is Hunter ("game.mode"); Classic when the run has
/// no such option or no options at all.
bool hunterModeChosen();

}  // namespace sr::content
