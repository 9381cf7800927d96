/*
 * Forwards each readiness question and show to the HalvornAds it is handed; the loading-banner
 * calls are not overridden and fall to the AdNetwork base class.
 */
#include "ads/SecondaryAdNetwork.h"

#include "ads/HalvornAds.h"

namespace sr::game {

bool SecondaryAdNetwork::isRewardedReady(HalvornAds& ads) const { return ads.IsSecondaryRewardedVideoLoaded(); }

void SecondaryAdNetwork::showRewarded(HalvornAds& ads) const { ads.ShowSecondaryRewardedVideo(); }

bool SecondaryAdNetwork::isInterstitialReady(HalvornAds& ads) const { return ads.IsSecondaryInterstitialLoaded(); }

void SecondaryAdNetwork::showInterstitial(HalvornAds& ads) const { ads.ShowSecondaryinterstitialAd(); }

}  // namespace sr::game
