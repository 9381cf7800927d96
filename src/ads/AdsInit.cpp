/*
 * Registers the members on the registry first, then the host-bound commands.
 */
#include "ads/AdsInit.h"

namespace sr::game {

void initAds(AdsHost& host, console::Console& console, console::Registry& registry) {
    registerAdsMembers(registry);
    registerAdsCommands(host, console);
}

}  // namespace sr::game
