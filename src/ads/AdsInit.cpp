#include "ads/AdsInit.h"

#include "ads/AdsHost.h"

namespace sr::game {

void initAds(AdsHost& host, console::Console& console, console::Registry& registry) {
    registerAdsMembers(registry);
    // A network's own members, beyond the manager's fields (the primary and
    // secondary networks keep their state there and have none of their own).
    for (const AdNetworkEntry& network : host.networks()) {
        if (network.registerMembers) network.registerMembers(registry);
    }
    registerAdsCommands(host, console);
}

}  // namespace sr::game
