/*
 * Keeps the run's ordered list of networks and a clock pointer, and answers lookups by scanning
 * that list; SDKs and clock are borrowed, not owned.
 */
#include "ads/AdNetworks.h"

#include <algorithm>

#include "platform/ads_sdk/PrimaryAds.h"
#include "platform/ads_sdk/SecondaryAds.h"
#include "run/RunState.h"

namespace sr::game {
namespace {
/// The installed networks, in order: the run's (run/RunState.h).
std::vector<InstalledNetwork>& installed() { return RunState::current().slot<std::vector<InstalledNetwork>>(); }
// Must outlive its installation: AdsHost uninstalls before destroying the simulation that supplies
// it.
const ads_sdk::WallClock* g_clock = nullptr;
}  // namespace

void AdNetworks::install(std::vector<InstalledNetwork> inOrder, const ads_sdk::WallClock& utcClock) {
    installed() = std::move(inOrder);
    g_clock = &utcClock;
}

void AdNetworks::uninstall() {
    installed().clear();
    g_clock = nullptr;
}

// The span views the live list, so a later install or uninstall invalidates it.
std::span<const InstalledNetwork> AdNetworks::inOrder() { return installed(); }

bool AdNetworks::allInstalled() {
    const std::vector<InstalledNetwork>& networks = installed();
    // all_of is true for an empty list, hence the separate check.
    return !networks.empty() &&
           std::all_of(networks.begin(), networks.end(), [](const InstalledNetwork& n) { return n.sdk; });
}

ads_sdk::AdSdk* AdNetworks::sdk(std::string_view name) {
    for (const InstalledNetwork& network : installed()) {
        // Compares text, not pointers; with duplicate names the first entry wins, even if its SDK
        // is null.
        if (network.entry.name == name) return network.sdk;
    }
    return nullptr;
}

// Also null when the SDK under that name has another type, since sdkAs uses dynamic_cast.
ads_sdk::PrimaryAds* AdNetworks::primary() { return sdkAs<ads_sdk::PrimaryAds>("primary"); }
ads_sdk::SecondaryAds* AdNetworks::secondary() { return sdkAs<ads_sdk::SecondaryAds>("secondary"); }
const ads_sdk::WallClock* AdNetworks::utcClock() { return g_clock; }

}  // namespace sr::game
