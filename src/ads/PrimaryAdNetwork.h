#pragma once
// The primary network in the manager's list: rewarded video, interstitial and
// the loading-screen banner, through the manager's primary code
// (PrimaryNetwork.cpp). Its readiness is the ad object's own `isLoaded()`, and
// asking it starts a load when the object holds none. Its state is the
// manager's fields. The app-open ad is not an offer: the manager's resume hook
// shows it (AppOpen.cpp).

#include "ads/AdNetwork.h"

namespace sr::game {

class PrimaryAdNetwork final : public AdNetwork {
public:
    void start(HalvornAds& ads) override;
    void stop(HalvornAds& ads) override;
    bool isRewardedReady(HalvornAds& ads) override;
    void showRewarded(HalvornAds& ads) override;
    bool isInterstitialReady(HalvornAds& ads) override;
    void showInterstitial(HalvornAds& ads) override;
    bool showLoadingBanner(HalvornAds& ads) override;
    void hideLoadingBanner(HalvornAds& ads) override;
};

}  // namespace sr::game
