/*
 * Each function looks up the ad manager's current instance when called and keeps no pointer or
 * state here, so callers need no set-up and must ask about readiness again each time.
 */
#include "menus/LoadingAds.h"

#include "ads/HalvornAds.h"

namespace sr::game::loading_ads {

void showBanner() {
    if (HalvornAds* ads = HalvornAds::instance)
        ads->ShowPrimaryBannerAd(ads_sdk::AdPosition::Top, ads_sdk::AdSize::mediumRectangle());
}

void hideBannerIfAny() {
    HalvornAds* ads = HalvornAds::instance;
    // The view needs its own test, because a manager can be present without a banner view.
    if (ads && ads->PrimaryBannerAd) ads->PrimaryBannerAd->hide();
}

bool isPrimaryInterstitialLoaded() {
    HalvornAds* ads = HalvornAds::instance;
    return ads && ads->IsPrimaryInterstitialLoaded();
}

void showPrimaryInterstitial() {
    if (HalvornAds* ads = HalvornAds::instance) ads->showPrimaryInterstitialAd();
}

bool isSecondaryInterstitialLoaded() {
    HalvornAds* ads = HalvornAds::instance;
    return ads && ads->IsSecondaryInterstitialAdLoaded;
}

void showSecondaryInterstitial() {
    if (HalvornAds* ads = HalvornAds::instance) ads->ShowSecondaryinterstitialAd();
}

}  // namespace sr::game::loading_ads
