#pragma once
// AdNetwork: one ad network as the manager's offers see it. The manager keeps
// its networks in order of preference (HalvornAds::networksInOrder, Offers.cpp);
// an offer walks that list and shows the ad of the first network that has one
// ready, so falling back from one network to the next is that walk and nothing
// else.
//
// An adapter wraps the manager's own code for one SDK (PrimaryNetwork.cpp,
// SecondaryNetwork.cpp). It holds no state: what a network has loaded lives in
// the manager, where the console reads it, so one adapter serves any manager
// it is handed. Main thread only, like the manager.

namespace sr::game {

class HalvornAds;

class AdNetwork {
public:
    virtual ~AdNetwork() = default;

    /// Whether a rewarded video can be shown now. Asking may start a load
    /// when the network holds none, so a later offer may find one ready.
    virtual bool isRewardedReady(HalvornAds& ads) const = 0;
    virtual void showRewarded(HalvornAds& ads) const = 0;
    /// The same for an interstitial.
    virtual bool isInterstitialReady(HalvornAds& ads) const = 0;
    virtual void showInterstitial(HalvornAds& ads) const = 0;

    /// Shows the banner between screens (300×250 at the top); false when this
    /// network has no banner, and the next network is asked.
    virtual bool showLoadingBanner(HalvornAds& /*ads*/) const { return false; }
    virtual void hideLoadingBanner(HalvornAds& /*ads*/) const {}
};

}  // namespace sr::game
