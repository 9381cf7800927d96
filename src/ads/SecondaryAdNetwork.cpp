#include "ads/SecondaryAdNetwork.h"

#include "ads/AdNetworks.h"
#include "ads/HalvornAds.h"

namespace sr::game {

void SecondaryAdNetwork::start(HalvornAds& ads) { ads.InitSecondary(); }

void SecondaryAdNetwork::stop(HalvornAds& ads) {
    // The SDK must not call a listener that is gone. At shutdown the networks
    // are uninstalled (their threads joined) before the scenes are torn down.
    if (!ads.joinedNetworks()) return;
    if (ads_sdk::SecondaryAds* secondary = AdNetworks::secondary()) secondary->forgetListener(ads);
}

bool SecondaryAdNetwork::isRewardedReady(HalvornAds& ads) { return ads.IsSecondaryRewardedVideoLoaded(); }

void SecondaryAdNetwork::showRewarded(HalvornAds& ads) { ads.ShowSecondaryRewardedVideo(); }

bool SecondaryAdNetwork::isInterstitialReady(HalvornAds& ads) { return ads.IsSecondaryInterstitialLoaded(); }

void SecondaryAdNetwork::showInterstitial(HalvornAds& ads) { ads.ShowSecondaryinterstitialAd(); }

}  // namespace sr::game
