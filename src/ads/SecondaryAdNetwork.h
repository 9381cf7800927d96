#pragma once
// The secondary network in the manager's list: one rewarded and one
// interstitial placement, through the manager's secondary code
// (SecondaryNetwork.cpp). Its readiness is the manager's placement flags,
// which the SDK's callbacks keep; asking never requests anything. It has no
// banner.

#include "ads/AdNetwork.h"

namespace sr::game {

class SecondaryAdNetwork final : public AdNetwork {
public:
    bool isRewardedReady(HalvornAds& ads) const override;
    void showRewarded(HalvornAds& ads) const override;
    bool isInterstitialReady(HalvornAds& ads) const override;
    void showInterstitial(HalvornAds& ads) const override;
};

}  // namespace sr::game
