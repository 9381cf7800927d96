// What the screens ask of advertising: a rewarded video, an interstitial, the
// banner between screens. The primary network is asked first; asking it also
// starts its load when it holds none, so the next offer may find it ready.
#include "ads/HalvornAds.h"

namespace sr::game {

bool HalvornAds::ShowRewardedVideo() {
    if (IsPrimaryRewardedVideoLoaded()) {
        ShowPrimaryRewardeVideoAd();
        return true;
    }
    if (IsSecondaryRewardedAdLoaded) {
        ShowSecondaryRewardedVideo();
        return true;
    }
    return false;
}

bool HalvornAds::ShowInterstitial() {
    if (IsPrimaryInterstitialLoaded()) {
        showPrimaryInterstitialAd();
        return true;
    }
    if (IsSecondaryInterstitialAdLoaded) {
        ShowSecondaryinterstitialAd();
        return true;
    }
    return false;
}

void HalvornAds::ShowLoadingBanner() {
    ShowPrimaryBannerAd(ads_sdk::AdPosition::Top, ads_sdk::AdSize::mediumRectangle());
}

void HalvornAds::HideLoadingBanner() {
    if (PrimaryBannerAd) PrimaryBannerAd->hide();
}

}  // namespace sr::game
