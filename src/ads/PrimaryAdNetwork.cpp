#include "ads/PrimaryAdNetwork.h"

#include "ads/AdNetworks.h"
#include "ads/HalvornAds.h"

namespace sr::game {

void PrimaryAdNetwork::start(HalvornAds& ads) {
    if (ads_sdk::PrimaryAds* sdk = AdNetworks::primary()) sdk->setiOSAppPauseOnBackground(true);
    ads.InitPrimary();
}

void PrimaryAdNetwork::stop(HalvornAds& ads) {
    // Whatever it holds, started or not (a banner needs only the SDK).
    if (ads.PrimaryInterstitial) ads.PrimaryInterstitial->destroy();
    if (ads.PrimaryRewardBasedVideoAd) ads.PrimaryRewardBasedVideoAd->destroy();
    if (ads.appOpenAd) ads.appOpenAd->destroy();
    if (ads.PrimaryBannerAd) ads.PrimaryBannerAd->destroy();
}

bool PrimaryAdNetwork::isRewardedReady(HalvornAds& ads) { return ads.IsPrimaryRewardedVideoLoaded(); }

void PrimaryAdNetwork::showRewarded(HalvornAds& ads) { ads.ShowPrimaryRewardeVideoAd(); }

bool PrimaryAdNetwork::isInterstitialReady(HalvornAds& ads) { return ads.IsPrimaryInterstitialLoaded(); }

void PrimaryAdNetwork::showInterstitial(HalvornAds& ads) { ads.showPrimaryInterstitialAd(); }

bool PrimaryAdNetwork::showLoadingBanner(HalvornAds& ads) {
    ads.ShowPrimaryBannerAd(ads_sdk::AdPosition::Top, ads_sdk::AdSize::mediumRectangle());
    return true;  // the banner is this network's, whether or not its SDK is there
}

void PrimaryAdNetwork::hideLoadingBanner(HalvornAds& ads) { ads.HidePrimaryBannerAd(); }

}  // namespace sr::game
