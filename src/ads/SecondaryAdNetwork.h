#pragma once
// The secondary network in the manager's list: one rewarded and one
// interstitial placement, through the manager's secondary code
// (SecondaryNetwork.cpp; the manager is the SDK's listener). Its readiness is
// the manager's placement flags, which the SDK's callbacks keep; asking never
// requests anything. It has no banner.

#include "ads/AdNetwork.h"

namespace sr::game {

class SecondaryAdNetwork final : public AdNetwork {
public:
    void start(HalvornAds& ads) override;
    void stop(HalvornAds& ads) override;
    bool isRewardedReady(HalvornAds& ads) override;
    void showRewarded(HalvornAds& ads) override;
    bool isInterstitialReady(HalvornAds& ads) override;
    void showInterstitial(HalvornAds& ads) override;
};

}  // namespace sr::game
