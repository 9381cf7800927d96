#pragma once
// AdNetworks: which ad networks the ad manager drives, in order of
// preference, and the SDK installed for each under its name. The app
// installs them (the offline simulation, or a real SDK behind the same
// interfaces) before the first scene and removes them at shutdown, after the
// SDK threads have been joined. The manager starts only when every network in
// the list has its SDK; otherwise it stays idle: every readiness query answers
// false and nothing is requested. Main thread only.

#include <span>
#include <string_view>
#include <vector>

#include "ads/AdNetwork.h"
#include "platform/ads_sdk/AdSdk.h"

namespace sr::ads_sdk {
class PrimaryAds;
class SecondaryAds;
class WallClock;
}  // namespace sr::ads_sdk

namespace sr::game {

/// A network of the list and its SDK (null: not installed).
struct InstalledNetwork {
    AdNetworkEntry entry;
    ads_sdk::AdSdk* sdk = nullptr;
};

class AdNetworks {
public:
    static void install(std::vector<InstalledNetwork> inOrder, const ads_sdk::WallClock& utcClock);
    static void uninstall();

    /// The networks, most preferred first (empty when none are installed).
    static std::span<const InstalledNetwork> inOrder();
    /// Every network of the list has its SDK (false for an empty list).
    static bool allInstalled();
    /// The SDK installed under `name`; null when none is.
    static ads_sdk::AdSdk* sdk(std::string_view name);
    template <class Sdk>
    static Sdk* sdkAs(std::string_view name) {
        return dynamic_cast<Sdk*>(sdk(name));
    }

    static ads_sdk::PrimaryAds* primary();
    static ads_sdk::SecondaryAds* secondary();
    /// The UTC wall clock the ads' freshness is measured on (null when none).
    static const ads_sdk::WallClock* utcClock();
};

}  // namespace sr::game
