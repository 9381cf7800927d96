#include "ads/AdNetworks.h"

#include <algorithm>

#include "platform/ads_sdk/PrimaryAds.h"
#include "platform/ads_sdk/SecondaryAds.h"

namespace sr::game {
namespace {
std::vector<InstalledNetwork> g_networks;
const ads_sdk::WallClock* g_clock = nullptr;
}  // namespace

void AdNetworks::install(std::vector<InstalledNetwork> inOrder, const ads_sdk::WallClock& utcClock) {
    g_networks = std::move(inOrder);
    g_clock = &utcClock;
}

void AdNetworks::uninstall() {
    g_networks.clear();
    g_clock = nullptr;
}

std::span<const InstalledNetwork> AdNetworks::inOrder() { return g_networks; }

bool AdNetworks::allInstalled() {
    return !g_networks.empty() &&
           std::all_of(g_networks.begin(), g_networks.end(), [](const InstalledNetwork& n) { return n.sdk; });
}

ads_sdk::AdSdk* AdNetworks::sdk(std::string_view name) {
    for (const InstalledNetwork& network : g_networks) {
        if (network.entry.name == name) return network.sdk;
    }
    return nullptr;
}

ads_sdk::PrimaryAds* AdNetworks::primary() { return sdkAs<ads_sdk::PrimaryAds>("primary"); }
ads_sdk::SecondaryAds* AdNetworks::secondary() { return sdkAs<ads_sdk::SecondaryAds>("secondary"); }
const ads_sdk::WallClock* AdNetworks::utcClock() { return g_clock; }

}  // namespace sr::game
