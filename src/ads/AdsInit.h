#pragma once
// The ads subsystem's part of the game's start-up: the console's `ads`,
// `app pause|resume` and `clock advance` over the run's ad host, and what the
// console reads and calls in the ad manager HalvornAds, its networks' own
// members included (AdNetworkEntry::registerMembers). The app attaches the
// AdsHost (the simulated networks, their threads and frame-loop wiring) and
// hands it here; it shuts the host down before the scenes are torn down.

#include "platform/console/ConsoleFwd.h"

namespace sr::game {

class AdsHost;

void initAds(AdsHost& host, console::Console& console, console::Registry& registry);

// The two halves, one file each.
void registerAdsCommands(AdsHost& host, console::Console& console);  // AdsCommands.cpp
void registerAdsMembers(console::Registry& registry);                // AdsRegistry.cpp

}  // namespace sr::game
