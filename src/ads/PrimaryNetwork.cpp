// The primary network's interstitial, rewarded video and banner.
//
// Interstitial and rewarded objects report loaded from the end of their load
// until a show is requested; that report is the only readiness record. A
// readiness query that finds the object not loaded requests again, so the
// queries are what retries a failed load. Every request is built fresh and
// carries the one "npa" extra. The interstitial object is replaced by every
// request (the dropped one is destroyed and its late events discarded); the
// rewarded object is created once and reused; the banner is requested once.
#include "ads/AdNetworks.h"
#include "ads/HalvornAds.h"
#include "platform/core/Log.h"

namespace sr::game {

using namespace ads_sdk;

// [SECTION] interstitial -------------------------------------------------------------

void HalvornAds::RequestPrimaryInterstitialAds() {
    PrimaryAds* sdk = AdNetworks::primary();
    if (!sdk) return;
    if (PrimaryInterstitial) PrimaryInterstitial->destroy();  // its load in flight is abandoned
    PrimaryInterstitial = sdk->createInterstitial(Android_Primary_Interstial_AdID);
    AdRequest request = buildRequest();
    auto& ad = PrimaryInterstitial;
    auto holder = &HalvornAds::PrimaryInterstitial;
    ad->closed.subscribe(handlerFor(ad, holder, &HalvornAds::Interstitial_OnAdClosed));
    ad->failedToLoad.subscribe(handlerFor(ad, holder, &HalvornAds::HandleInterstitialFailedToLoad));
    ad->loaded.subscribe(handlerFor(ad, holder, &HalvornAds::HandleInterstitialLoaded));
    ad->opening.subscribe(handlerFor(ad, holder, &HalvornAds::HandleInterstitialOpening));
    ad->load(request);
}

bool HalvornAds::IsPrimaryInterstitialLoaded() {
    if (!PrimaryInterstitial) return false;  // the SDK has not finished initialising
    if (PrimaryInterstitial->isLoaded()) return true;
    RequestPrimaryInterstitialAds();
    return false;
}

void HalvornAds::showPrimaryInterstitialAd() {
    ComeFromOtherAd = true;
    if (PrimaryInterstitial) PrimaryInterstitial->show();  // an unloaded one fails to present
}

// [SECTION] rewarded video -----------------------------------------------------------------

void HalvornAds::RequestPrimaryRewardBasedVideo() {
    if (PrimaryRewardBasedVideoAd) PrimaryRewardBasedVideoAd->load(buildRequest());
}

bool HalvornAds::IsPrimaryRewardedVideoLoaded() {
    if (!PrimaryRewardBasedVideoAd) return false;
    if (PrimaryRewardBasedVideoAd->isLoaded()) return true;
    RequestPrimaryRewardBasedVideo();
    return false;
}

void HalvornAds::ShowPrimaryRewardeVideoAd() {
    if (!PrimaryRewardBasedVideoAd || !PrimaryRewardBasedVideoAd->isLoaded()) return;
    ComeFromOtherAd = true;
    PrimaryRewardBasedVideoAd->show();
}

// [SECTION] banner ----------------------------------------------------------------------------

void HalvornAds::RequestPrimaryBanner(AdPosition position, AdSize size) {
    PrimaryAds* sdk = AdNetworks::primary();
    if (!sdk) return;
    AdRequest request = buildRequest();
    PrimaryBannerAd = sdk->createBanner(Android_Primary_BannerAdID, size, position);
    PrimaryBannerAd->load(request);
}

void HalvornAds::ShowPrimaryBannerAd(AdPosition position, AdSize size) {
    if (!PrimaryBannerAd) RequestPrimaryBanner(position, size);
    if (PrimaryBannerAd) PrimaryBannerAd->show();
}

void HalvornAds::HidePrimaryBannerAd() {
    if (PrimaryBannerAd) PrimaryBannerAd->hide();
}

// [SECTION] handlers (main thread) -----------------------------------------------------------

void HalvornAds::HandleInterstitialOpening() { Log::write("HandleInterstitialOpening event received"); }

void HalvornAds::HandleInterstitialLoaded() { Log::write("HandleInterstitialLoaded event received"); }

void HalvornAds::HandleInterstitialFailedToLoad(const LoadError& error) {
    Log::write("HandleInterstitialFailedToLoad event received with message: " + error.message);
}

void HalvornAds::Interstitial_OnAdClosed() {}

void HalvornAds::HandleRewardBasedVideoLoaded() { Log::write("HandleRewardBasedVideoLoaded event received"); }

void HalvornAds::HandleRewardBasedVideoFailedToLoad(const LoadError& error) {
    Log::write("HandleRewardBasedVideoFailedToLoad event received with message: " + error.message);
}

void HalvornAds::HandleRewardBasedVideoOpened() { Log::write("HandleRewardBasedVideoOpened event received"); }

void HalvornAds::HandleRewardBasedVideoClosed() { Log::write("HandleRewardBasedVideoClosed event received"); }

void HalvornAds::HandleRewardBasedVideoRewarded(const Reward& /*reward: the offer is the listener's*/) {
    RewardUser();
}

}  // namespace sr::game
