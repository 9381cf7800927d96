/*
 * Forwards each call to the HalvornAds it is handed, which holds the ad objects; the adapter adds
 * no state.
 */
#include "ads/PrimaryAdNetwork.h"

#include "ads/HalvornAds.h"

namespace sr::game {

bool PrimaryAdNetwork::isRewardedReady(HalvornAds& ads) const { return ads.IsPrimaryRewardedVideoLoaded(); }

void PrimaryAdNetwork::showRewarded(HalvornAds& ads) const { ads.ShowPrimaryRewardeVideoAd(); }

bool PrimaryAdNetwork::isInterstitialReady(HalvornAds& ads) const { return ads.IsPrimaryInterstitialLoaded(); }

void PrimaryAdNetwork::showInterstitial(HalvornAds& ads) const { ads.showPrimaryInterstitialAd(); }

// Returning true ends the walk in HalvornAds::ShowLoadingBanner, so networks later in the order
// are not asked for a banner.
bool PrimaryAdNetwork::showLoadingBanner(HalvornAds& ads) const {
    ads.ShowPrimaryBannerAd(ads_sdk::AdPosition::Top, ads_sdk::AdSize::mediumRectangle());
    return true;  // the banner is this network's, whether or not its SDK is there
}

void PrimaryAdNetwork::hideLoadingBanner(HalvornAds& ads) const { ads.HidePrimaryBannerAd(); }

}  // namespace sr::game
