// The primary network's app-open ad: shown when the player comes back to the
// game from another app, if one is held and was loaded less than 4 hours ago.
// Returns from the game's own interstitials and rewarded videos set
// ComeFromOtherAd before their show and are skipped once by the resume hook.
//
// A load is requested at start-up, after each dismissal and after each
// failure to present; a load error ends app-open ads for the run, and an
// expired ad stays held, never shown and never replaced.
//
// Each held ad gets one show: the SDK answers a show (presented or failed to
// present) a frame later, and until it has, a second resume must not subscribe
// and show the same ad again (a pause/resume storm would otherwise stack
// handlers and shows on one object). isShowingAd then guards the time on screen.
#include <string>

#include "ads/AdNetworks.h"
#include "ads/HalvornAds.h"
#include "platform/core/Log.h"

namespace sr::game {

using namespace ads_sdk;

namespace {
constexpr double kSecondsPerHour = 3600.0;
constexpr double kAppOpenFreshHours = 4.0;  ///< strictly less than this since loadTime
}  // namespace

void HalvornAds::LoadAppOpenAd() {
    if (IsAdAvailable()) return;  // a fresh ad is already held
    PrimaryAds* sdk = AdNetworks::primary();
    if (!sdk) return;
    AdRequest request;  // plain: no "npa" here
    sdk->loadAppOpenAd(Android_Primary_AppOpenAdID, ScreenOrientation::Landscape, request,
                       [manager = weak_from_this()](std::shared_ptr<AppOpenAd> ad,
                                                    std::optional<LoadError> error) {
                           onMainThread(manager, [ad = std::move(ad), error](HalvornAds& self) {
                               self.OnAppOpenAdLoadCompleted(ad, error);
                           });
                       });
}

void HalvornAds::OnAppOpenAdLoadCompleted(std::shared_ptr<AppOpenAd> ad, std::optional<LoadError> error) {
    if (error) {
        Log::write("Failed to load the ad. (reason: " + error->message + ")");
        return;  // no retry
    }
    if (!ad) return;
    appOpenAd = std::move(ad);
    appOpenShowRequested_ = false;
    loadTime = utcNowSeconds();
}

bool HalvornAds::IsAdAvailable() const {
    if (!appOpenAd) return false;
    double ageHours = (utcNowSeconds() - loadTime) / kSecondsPerHour;
    return ageHours < kAppOpenFreshHours;
}

void HalvornAds::ShowAdIfAvailable() {
    if (!IsAdAvailable()) return;  // an expired ad is not replaced here
    if (isShowingAd) return;
    if (appOpenShowRequested_) return;  // its show is still on its way
    auto& ad = appOpenAd;
    auto holder = &HalvornAds::appOpenAd;
    ad->dismissed.subscribe(handlerFor(ad, holder, &HalvornAds::HandleAdDidDismissFullScreenContent));
    ad->failedToPresent.subscribe(handlerFor(ad, holder, &HalvornAds::HandleAdFailedToPresentFullScreenContent));
    ad->presented.subscribe(handlerFor(ad, holder, &HalvornAds::HandleAdDidPresentFullScreenContent));
    ad->impression.subscribe(handlerFor(ad, holder, &HalvornAds::HandleAdDidRecordImpression));
    ad->paid.subscribe(handlerFor(ad, holder, &HalvornAds::HandlePaidEvent));
    appOpenShowRequested_ = true;
    ad->show();
}

void HalvornAds::onPause(bool paused) {
    if (paused) return;
    if (ComeFromOtherAd) {
        ComeFromOtherAd = false;  // back from the game's own full-screen ad
        return;
    }
    ShowAdIfAvailable();
}

// [SECTION] handlers (main thread) ---------------------------------------------------------

void HalvornAds::HandleAdDidDismissFullScreenContent() {
    Log::write("Closed app open ad");
    appOpenAd = nullptr;
    appOpenShowRequested_ = false;
    isShowingAd = false;
    LoadAppOpenAd();
}

void HalvornAds::HandleAdFailedToPresentFullScreenContent(const AdError& error) {
    Log::write("Failed to present the ad (reason: " + error.message + ")");
    appOpenAd = nullptr;
    appOpenShowRequested_ = false;
    LoadAppOpenAd();
}

void HalvornAds::HandleAdDidPresentFullScreenContent() {
    Log::write("Displayed app open ad");
    isShowingAd = true;
}

void HalvornAds::HandleAdDidRecordImpression() { Log::write("Recorded ad impression"); }

void HalvornAds::HandlePaidEvent(const AdValue& value) {
    // The line has no closing parenthesis, as it always has.
    Log::write("Received paid event. (currency: " + value.currencyCode +
               ", value: " + std::to_string(value.valueMicros));
}

}  // namespace sr::game
