#pragma once
// AdNetwork: one ad network as the manager drives it. The manager keeps its
// networks in order of preference (the list of AdNetworkEntry, Offers.cpp);
// it starts them in that order when its scene starts, stops them in reverse
// when it goes, and an offer walks the list and shows the ad of the first
// network that has one ready, so falling back from one network to the next is
// that walk and nothing else.
//
// An adapter is made for the manager (one per manager, never shared) and may
// hold its network's own state and be its SDK's listener. The primary and
// secondary adapters wrap the manager's own code for their SDKs
// (PrimaryNetwork.cpp, SecondaryNetwork.cpp) and keep nothing: what those two
// have loaded lives in the manager's fields, where the console reads it. Main
// thread only, like the manager: an adapter that listens to its SDK carries
// each callback there first (HalvornAds::carriedToMainThread).

#include <memory>
#include <span>

#include "platform/console/ConsoleFwd.h"

namespace sr::ads_sdk {
class AdSimulation;
}  // namespace sr::ads_sdk

namespace sr::game {

class HalvornAds;

class AdNetwork {
public:
    virtual ~AdNetwork() = default;

    /// The manager's scene starts with every network's SDK installed:
    /// initialise the SDK and ask for the first ads.
    virtual void start(HalvornAds& ads) = 0;
    /// The manager goes (whether or not it started the networks): nothing of
    /// it may be called back, nothing it holds may stay alive in the SDK.
    virtual void stop(HalvornAds& /*ads*/) {}

    /// Whether a rewarded video can be shown now. Asking may start a load
    /// when the network holds none, so a later offer may find one ready.
    virtual bool isRewardedReady(HalvornAds& ads) = 0;
    virtual void showRewarded(HalvornAds& ads) = 0;
    /// The same for an interstitial.
    virtual bool isInterstitialReady(HalvornAds& ads) = 0;
    virtual void showInterstitial(HalvornAds& ads) = 0;

    /// Shows the banner between screens (300×250 at the top); false when this
    /// network has no banner, and the next network is asked.
    virtual bool showLoadingBanner(HalvornAds& /*ads*/) { return false; }
    virtual void hideLoadingBanner(HalvornAds& /*ads*/) {}
};

/// One network in the list: its name and the makers of its pieces.
struct AdNetworkEntry {
    /// Its SDK's name in AdNetworks, its section of `ads state`, its knobs'
    /// prefix (`ads set NAME.FORMAT.fill`).
    const char* name = "";
    /// Its adapter, one for each manager.
    std::unique_ptr<AdNetwork> (*makeAdapter)() = nullptr;
    /// Adds its simulated SDK to the offline networks (the host does, before
    /// installing them); null when the simulation has it from the start.
    void (*simulate)(ads_sdk::AdSimulation& simulation) = nullptr;
    /// What the console reaches of it (`get HalvornAds.NAME`) beyond the
    /// manager's own members; null when there is nothing more.
    void (*registerMembers)(console::Registry& registry) = nullptr;
};

template <class Adapter>
std::unique_ptr<AdNetwork> makeAdapter() {
    return std::make_unique<Adapter>();
}

/// The game's networks, most preferred first (Offers.cpp).
std::span<const AdNetworkEntry> gameAdNetworks();

}  // namespace sr::game
