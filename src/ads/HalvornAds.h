#pragma once
// HalvornAds: the game's single ad manager. One instance, created in the
// first scene and kept across every scene change (a copy in a later scene
// destroys itself), drives two ad networks through their SDKs:
//   - the primary network: banner, interstitial, rewarded video, app-open ad
//     (PrimaryNetwork.cpp, AppOpen.cpp);
//   - the secondary network: one interstitial and one rewarded placement,
//     addressed by placement names (SecondaryNetwork.cpp).
// Screens reach it as `RunServices::ads` and ask for "a rewarded video" or
// "an interstitial": the manager walks its networks in order, primary then
// secondary, and the first one ready shows (Offers.cpp). Each network is an
// AdNetwork adapter, made for the manager from the installed list
// (AdNetworks): the two here wrap the manager's code for their SDKs
// (PrimaryAdNetwork, SecondaryAdNetwork); a further network's adapter keeps
// its own state. An earned reward from any network raises
// `OnRewardedVideoLoadedSuccfully` (a reward, not a loaded video).
//
// Threads: the SDKs call back on their own worker threads. Every callback is
// carried to the main thread (the executor drained at the start of each
// frame) in the order it arrived, and only there touches the manager, so
// nothing here needs a lock. A callback of an ad object the manager has
// dropped, or of a manager that is gone, is discarded.
//
// The SDKs come from AdNetworks (installed by the app); without them the
// manager stays idle and every readiness query answers false.

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "ads/AdNetwork.h"
#include "platform/ads_sdk/AdTypes.h"
#include "platform/ads_sdk/PrimaryAds.h"
#include "platform/ads_sdk/SecondaryAds.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "run/AdOffers.h"
#include "run/RunState.h"

namespace sr::game {

class HalvornAds : public ComponentOf<HalvornAds>,
                   public AdOffers,
                   public ads_sdk::SecondaryInitListener,
                   public ads_sdk::SecondaryLoadListener,
                   public ads_sdk::SecondaryShowListener {
public:
    // --- editor values (set by the scene content, never by code) -----------------
    std::string Android_Primary_BannerAdID;
    std::string Android_Primary_Interstial_AdID;
    std::string Android_Primary_RewardedAdID;
    std::string Android_Primary_AppOpenAdID;
    std::string IOS_Primary_Banner_AdID;
    std::string IOS_Primary_Interstial_AdID;
    std::string IOS_Primary_Rewarded_AdID;
    std::string IOS_Primary_AppOpenAdID;
    std::string Android_Secondary_AdID;   ///< the secondary network's game id
    std::string IOS_Secondary_AdID;
    bool IsForFamily = false;             ///< tag every request as for users under the age of consent
    bool UseNewAdsString = false;         ///< picks the secondary placement names

    // --- state ---------------------------------------------------------------------
    std::string secondaryVideoString;          ///< secondary interstitial placement in use
    std::string secondaryRewardedVideoString;  ///< secondary rewarded placement in use
    bool IsSecondaryInterstitialAdLoaded = false;
    bool IsSecondaryRewardedAdLoaded = false;
    bool IsPersonlizedAds = false;             ///< true from creation on; drives the "npa" extra
    std::shared_ptr<ads_sdk::BannerView> PrimaryBannerAd;
    std::shared_ptr<ads_sdk::AppOpenAd> appOpenAd;
    bool isShowingAd = false;                  ///< the app-open ad is on screen
    bool ComeFromOtherAd = false;              ///< set before any interstitial or rewarded show
    std::shared_ptr<ads_sdk::RewardedAd> PrimaryRewardBasedVideoAd;
    std::shared_ptr<ads_sdk::InterstitialAd> PrimaryInterstitial;
    Event<> OnRewardedVideoLoadedSuccfully;    ///< raised on the main thread per earned reward
    static inline HalvornAds*& instance = RunState::current().slot<HalvornAds*>();   // run state
    double loadTime = 0.0;                     ///< UTC seconds since 1970 when appOpenAd finished loading

    // --- lifecycle -------------------------------------------------------------------
    void onCreate() override;
    void onStart() override;
    void onDestroy() override;
    /// The resume hook of the app-open ad (AppOpen.cpp).
    void onPause(bool paused) override;

    // --- what the screens ask for, each network in turn (Offers.cpp) ----------------------
    /// The networks every offer asks, most preferred first (none on a copy
    /// that is not the manager, or when nothing was installed).
    std::span<const std::unique_ptr<AdNetwork>> networksInOrder() const { return networks_; }
    /// This manager's adapter of type `Adapter`; null when it has none.
    template <class Adapter>
    Adapter* network() const;
    bool ShowRewardedVideo() override;
    bool ShowInterstitial() override;
    void ShowLoadingBanner() override;
    void HideLoadingBanner() override;
    Event<>& RewardEarned() override { return OnRewardedVideoLoadedSuccfully; }

    // --- start-up and the reward (HalvornAds.cpp) ---------------------------------------
    void InitPrimary();
    void InitSecondary();
    void RewardUser();
    /// This copy is the manager and started the networks (every SDK was there).
    bool joinedNetworks() const { return joinedNetworks_; }

    using Effect = std::function<void(HalvornAds&)>;
    /// For SDK callbacks: off the main thread, sends `call` there and answers
    /// true (the callback then returns and runs again on the main thread, if
    /// the manager is still there). On the main thread answers false at once.
    bool carriedToMainThread(Effect call);

    // --- secondary network (SecondaryNetwork.cpp) -------------------------------------------
    void ShowSecondaryinterstitialAd();
    bool IsSecondaryInterstitialLoaded();
    bool IsSecondaryRewardedVideoLoaded();
    void ShowSecondaryRewardedVideo();

    // Secondary SDK callbacks: called on the SDK's thread, they carry
    // themselves to the main thread and do their work there.
    void OnInitializationComplete() override;
    void OnInitializationFailed(ads_sdk::SecondaryInitError error, const std::string& message) override;
    void OnSecondaryAdLoaded(const std::string& placementId) override;
    void OnSecondaryAdFailedToLoad(const std::string& placementId, ads_sdk::SecondaryLoadError error,
                                   const std::string& message) override;
    void OnSecondaryAdShowFailure(const std::string& placementId, ads_sdk::SecondaryShowError error,
                                  const std::string& message) override;
    void OnSecondaryAdShowStart(const std::string& placementId) override;
    void OnSecondaryAdShowClick(const std::string& placementId) override;
    void OnSecondaryAdShowComplete(const std::string& placementId,
                                   ads_sdk::ShowCompletionState state) override;

    // --- primary network: interstitial, rewarded, banner (PrimaryNetwork.cpp) ---------
    bool IsPrimaryInterstitialLoaded();
    void showPrimaryInterstitialAd();
    bool IsPrimaryRewardedVideoLoaded();
    void ShowPrimaryRewardeVideoAd();
    void RequestPrimaryBanner(ads_sdk::AdPosition position, ads_sdk::AdSize size);
    void ShowPrimaryBannerAd(ads_sdk::AdPosition position, ads_sdk::AdSize size);
    void HidePrimaryBannerAd();
    void RequestPrimaryInterstitialAds();
    void RequestPrimaryRewardBasedVideo();

    // Primary handlers: subscribed on the ad objects, run on the main thread.
    void HandleInterstitialOpening();
    void HandleInterstitialLoaded();
    void HandleInterstitialFailedToLoad(const ads_sdk::LoadError& error);
    void Interstitial_OnAdClosed();
    void HandleRewardBasedVideoLoaded();
    void HandleRewardBasedVideoFailedToLoad(const ads_sdk::LoadError& error);
    void HandleRewardBasedVideoOpened();
    void HandleRewardBasedVideoClosed();
    void HandleRewardBasedVideoRewarded(const ads_sdk::Reward& reward);

    // --- app-open ad (AppOpen.cpp) ---------------------------------------------------------
    void LoadAppOpenAd();
    /// Held and loaded less than 4 hours ago (UTC).
    bool IsAdAvailable() const;
    void ShowAdIfAvailable();

    // App-open handlers: run on the main thread.
    void HandleAdDidDismissFullScreenContent();
    void HandleAdFailedToPresentFullScreenContent(const ads_sdk::AdError& error);
    void HandleAdDidPresentFullScreenContent();
    void HandleAdDidRecordImpression();
    void HandlePaidEvent(const ads_sdk::AdValue& value);

    /// The primary SDK's initialisation callback (SDK thread): hands the
    /// start-up continuation to the SDK's main-thread executor.
    static void HandleInitCompleteAction(std::weak_ptr<Object> manager, ads_sdk::PrimaryAds& sdk,
                                         const ads_sdk::InitializationStatus& status);

private:
    /// Runs `effect` on the manager on the main thread: at once when called
    /// there, else through the main-thread executor. Dropped when the manager
    /// is gone (or going) by then.
    static void onMainThread(const std::weak_ptr<Object>& manager, Effect effect);
    static bool isMainThread();

    /// An SDK event handler that runs `handler` on the main thread, but only
    /// while `source` is still the ad object held in `holder`: a late event of
    /// a dropped object is discarded.
    template <class Ad, class... Args>
    std::function<void(Args...)> handlerFor(const std::shared_ptr<Ad>& source,
                                            std::shared_ptr<Ad> HalvornAds::*holder,
                                            void (HalvornAds::*handler)(Args...));

    void ContinueAfterPrimaryInit();
    void OnAppOpenAdLoadCompleted(std::shared_ptr<ads_sdk::AppOpenAd> ad,
                                  std::optional<ads_sdk::LoadError> error);
    ads_sdk::AdRequest buildRequest() const;
    bool secondaryAvailable() const;
    /// The readiness flag of one of the two secondary placements; null for another name.
    bool* secondaryPlacementFlag(const std::string& placementId);
    /// A placement's load or show failed, or its show ended: not ready, loaded again.
    void reloadSecondaryPlacement(const std::string& placementId);
    double utcNowSeconds() const;

    /// The manager's networks, most preferred first. A copy of the component
    /// (a clone) starts with none: only the manager drives networks.
    struct Networks : std::vector<std::unique_ptr<AdNetwork>> {
        Networks() = default;
        Networks(const Networks&) : std::vector<std::unique_ptr<AdNetwork>>() {}
        Networks& operator=(const Networks&) { return *this; }
    };
    Networks networks_;
    static inline std::thread::id mainThreadId_;
    bool joinedNetworks_ = false;           ///< this copy is the manager and started the SDKs
    bool appOpenShowRequested_ = false;     ///< a show of appOpenAd awaits its presented/failed answer
};

template <class Adapter>
Adapter* HalvornAds::network() const {
    for (const auto& network : networks_) {
        if (auto* adapter = dynamic_cast<Adapter*>(network.get())) return adapter;
    }
    return nullptr;
}

template <class Ad, class... Args>
std::function<void(Args...)> HalvornAds::handlerFor(const std::shared_ptr<Ad>& source,
                                                    std::shared_ptr<Ad> HalvornAds::*holder,
                                                    void (HalvornAds::*handler)(Args...)) {
    std::weak_ptr<Ad> weakSource = source;  // weak: the ad's own events must not keep it alive
    return [manager = weak_from_this(), weakSource, holder, handler](Args... args) {
        onMainThread(manager, [=](HalvornAds& self) {
            auto held = weakSource.lock();
            if (!held || self.*holder != held) return;  // a dropped object's late event
            (self.*handler)(args...);
        });
    };
}

}  // namespace sr::game
