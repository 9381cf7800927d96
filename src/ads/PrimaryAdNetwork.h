#pragma once
// The primary network in the manager's list: rewarded video, interstitial and
// the loading-screen banner, through the manager's primary code
// (PrimaryNetwork.cpp). Its readiness is the ad object's own `isLoaded()`, and
// asking it starts a load when the object holds none. The app-open ad is not
// an offer: the manager's resume hook shows it (AppOpen.cpp).

#include "ads/AdNetwork.h"

namespace sr::game {

class PrimaryAdNetwork final : public AdNetwork {
public:
    bool isRewardedReady(HalvornAds& ads) const override;
    void showRewarded(HalvornAds& ads) const override;
    bool isInterstitialReady(HalvornAds& ads) const override;
    void showInterstitial(HalvornAds& ads) const override;
    bool showLoadingBanner(HalvornAds& ads) const override;
    void hideLoadingBanner(HalvornAds& ads) const override;
};

}  // namespace sr::game
