// The secondary network: placements by name, one interstitial and one
// rewarded, each loaded, shown and loaded again on its own. The flags
// IsSecondaryInterstitialAdLoaded / IsSecondaryRewardedAdLoaded are the only
// record of readiness; nothing else asks the SDK.
//
// Every SDK callback arrives on the SDK's thread and is carried to the main
// thread first (carriedToMainThread); the work below always runs there. A failed load
// or show loads the placement again at once; the SDK answers a load only
// after its latency, so a network that always fails costs one request per
// latency period.
#include "ads/AdNetworks.h"
#include "ads/HalvornAds.h"
#include "platform/core/Log.h"

namespace sr::game {

using namespace ads_sdk;

namespace {

// Placement names of the secondary network, picked once at start-up.
constexpr const char* kNewInterstitialPlacement = "Interstitial_Android";
constexpr const char* kNewRewardedPlacement = "Rewarded_Android";
constexpr const char* kOldInterstitialPlacement = "video";
constexpr const char* kOldRewardedPlacement = "rewardedVideo";

}  // namespace

bool HalvornAds::secondaryAvailable() const { return joinedNetworks_ && AdNetworks::secondary(); }

void HalvornAds::InitSecondary() {
    secondaryVideoString = UseNewAdsString ? kNewInterstitialPlacement : kOldInterstitialPlacement;
    secondaryRewardedVideoString = UseNewAdsString ? kNewRewardedPlacement : kOldRewardedPlacement;
    if (SecondaryAds* sdk = AdNetworks::secondary()) sdk->initialize(Android_Secondary_AdID, false, this);
}

// [SECTION] the show operations ------------------------------------------------------

void HalvornAds::ShowSecondaryinterstitialAd() {
    if (!IsSecondaryInterstitialAdLoaded) return;
    ComeFromOtherAd = true;
    if (secondaryAvailable()) AdNetworks::secondary()->show(secondaryVideoString, this);
}

bool HalvornAds::IsSecondaryInterstitialLoaded() { return IsSecondaryInterstitialAdLoaded; }

bool HalvornAds::IsSecondaryRewardedVideoLoaded() { return IsSecondaryRewardedAdLoaded; }

void HalvornAds::ShowSecondaryRewardedVideo() {
    if (!IsSecondaryRewardedAdLoaded) {
        Log::write("Rewarded video is not ready at the moment! Please try again later!");
        return;
    }
    ComeFromOtherAd = true;
    if (secondaryAvailable()) AdNetworks::secondary()->show(secondaryRewardedVideoString, this);
}

// [SECTION] the SDK's callbacks ----------------------------------------------------------

void HalvornAds::OnInitializationComplete() {
    if (carriedToMainThread([=](HalvornAds& self) { self.OnInitializationComplete(); })) return;
    Log::write("Secondary network initialized successfully.");
    if (!secondaryAvailable()) return;
    AdNetworks::secondary()->load(secondaryVideoString, this);
    AdNetworks::secondary()->load(secondaryRewardedVideoString, this);
}

void HalvornAds::OnInitializationFailed(SecondaryInitError error, const std::string& message) {
    if (carriedToMainThread([=](HalvornAds& self) { self.OnInitializationFailed(error, message); })) return;
    Log::write(std::string("Secondary network failed to initialize: ") + toString(error) + " - " + message);
}

void HalvornAds::OnSecondaryAdLoaded(const std::string& placementId) {
    if (carriedToMainThread([=](HalvornAds& self) { self.OnSecondaryAdLoaded(placementId); })) return;
    if (bool* loaded = secondaryPlacementFlag(placementId)) *loaded = true;
}

void HalvornAds::OnSecondaryAdFailedToLoad(const std::string& placementId, SecondaryLoadError error,
                                           const std::string& message) {
    if (carriedToMainThread([=](HalvornAds& self) { self.OnSecondaryAdFailedToLoad(placementId, error, message); })) return;
    reloadSecondaryPlacement(placementId);
}

void HalvornAds::OnSecondaryAdShowFailure(const std::string& placementId, SecondaryShowError error,
                                          const std::string& message) {
    if (carriedToMainThread([=](HalvornAds& self) { self.OnSecondaryAdShowFailure(placementId, error, message); })) return;
    reloadSecondaryPlacement(placementId);
}

void HalvornAds::OnSecondaryAdShowStart(const std::string& placementId) {
    if (carriedToMainThread([=](HalvornAds& self) { self.OnSecondaryAdShowStart(placementId); })) return;
    if (bool* loaded = secondaryPlacementFlag(placementId)) *loaded = false;
}

void HalvornAds::OnSecondaryAdShowClick(const std::string& /*placementId: clicks are ignored*/) {}

void HalvornAds::OnSecondaryAdShowComplete(const std::string& placementId, ShowCompletionState state) {
    if (carriedToMainThread([=](HalvornAds& self) { self.OnSecondaryAdShowComplete(placementId, state); })) return;
    if (placementId == secondaryRewardedVideoString && state == ShowCompletionState::Completed) {
        RewardUser();
    }
    // Unlike a failure, an ended show of a placement not ours asks for nothing.
    if (secondaryPlacementFlag(placementId)) reloadSecondaryPlacement(placementId);
}

// [SECTION] placements -------------------------------------------------------------------

bool* HalvornAds::secondaryPlacementFlag(const std::string& placementId) {
    if (placementId == secondaryVideoString) return &IsSecondaryInterstitialAdLoaded;
    if (placementId == secondaryRewardedVideoString) return &IsSecondaryRewardedAdLoaded;
    return nullptr;
}

void HalvornAds::reloadSecondaryPlacement(const std::string& placementId) {
    if (bool* loaded = secondaryPlacementFlag(placementId)) *loaded = false;
    if (secondaryAvailable()) AdNetworks::secondary()->load(placementId, this);
}

}  // namespace sr::game
