// The ad manager's life: creation, scene start, the primary SDK's start-up
// hand-over, the reward and the carrying of SDK callbacks to the main thread.
#include "ads/HalvornAds.h"

#include "ads/AdNetworks.h"
#include "platform/ads_sdk/Dispatcher.h"
#include "platform/core/Executor.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "run/RunServices.h"

namespace sr::game {

using namespace ads_sdk;

// [SECTION] lifecycle -----------------------------------------------------------

void HalvornAds::onCreate() {
    IsPersonlizedAds = true;
    if (instance == nullptr) {
        instance = this;
        RunServices::ads = this;
        mainThreadId_ = std::this_thread::get_id();  // where the engine runs the manager
        for (const InstalledNetwork& installed : AdNetworks::inOrder()) {
            networks_.push_back(installed.entry.makeAdapter());
        }
    } else if (instance != this) {
        SceneObject::destroy(&object());  // a later copy takes no further part
    }
    object().keepAcrossScenes();
}

void HalvornAds::onStart() {
    if (instance != this) return;
    if (!AdNetworks::allInstalled()) return;  // a network without its SDK: stay idle
    joinedNetworks_ = true;
    for (const auto& network : networks_) network->start(*this);
}

void HalvornAds::onDestroy() {
    if (instance == this) {
        instance = nullptr;
        RunServices::ads = nullptr;
    }
    // Last started, first stopped.
    for (auto network = networks_.rbegin(); network != networks_.rend(); ++network) (*network)->stop(*this);
}

// [SECTION] primary start-up ---------------------------------------------------------

void HalvornAds::InitPrimary() {
    PrimaryAds* sdk = AdNetworks::primary();
    if (!sdk) return;
    RequestConfiguration configuration;
    configuration.tagForUnderAgeOfConsent =
        IsForFamily ? TagForUnderAgeOfConsent::True : TagForUnderAgeOfConsent::False;
    sdk->setRequestConfiguration(configuration);
    sdk->initialize([manager = weak_from_this(), sdk](const InitializationStatus& status) {
        HandleInitCompleteAction(manager, *sdk, status);
    });
}

void HalvornAds::HandleInitCompleteAction(std::weak_ptr<Object> manager, PrimaryAds& sdk,
                                          const InitializationStatus& /*status: not examined*/) {
    sdk.executeInUpdate([manager] {
        onMainThread(manager, [](HalvornAds& self) { self.ContinueAfterPrimaryInit(); });
    });
}

void HalvornAds::ContinueAfterPrimaryInit() {
    Log::write("Initialize Successfully...");
    PrimaryAds* sdk = AdNetworks::primary();
    if (!sdk) return;
    if (!PrimaryRewardBasedVideoAd) {
        PrimaryRewardBasedVideoAd = sdk->createRewarded(Android_Primary_RewardedAdID);
        auto& ad = PrimaryRewardBasedVideoAd;
        auto holder = &HalvornAds::PrimaryRewardBasedVideoAd;
        ad->loaded.subscribe(handlerFor(ad, holder, &HalvornAds::HandleRewardBasedVideoLoaded));
        ad->failedToLoad.subscribe(handlerFor(ad, holder, &HalvornAds::HandleRewardBasedVideoFailedToLoad));
        ad->opening.subscribe(handlerFor(ad, holder, &HalvornAds::HandleRewardBasedVideoOpened));
        ad->earnedReward.subscribe(handlerFor(ad, holder, &HalvornAds::HandleRewardBasedVideoRewarded));
        ad->closed.subscribe(handlerFor(ad, holder, &HalvornAds::HandleRewardBasedVideoClosed));
    }
    RequestPrimaryRewardBasedVideo();
    RequestPrimaryInterstitialAds();
    LoadAppOpenAd();
}

// [SECTION] the reward -----------------------------------------------------------------

void HalvornAds::RewardUser() {
    Log::write("user rewarded...");
    // Always reached on the main thread: every SDK callback is carried here first.
    if (instance) instance->OnRewardedVideoLoadedSuccfully.raise();
}

// [SECTION] main-thread hand-off -----------------------------------------------------------

// An SDK callback is never on the main thread, even in the browser build
// without threads, where the SDK's lanes run on it (Dispatcher.h).
bool HalvornAds::isMainThread() {
    return !ads_sdk::Dispatcher::onWorkerThread() && std::this_thread::get_id() == mainThreadId_;
}

void HalvornAds::onMainThread(const std::weak_ptr<Object>& manager, Effect effect) {
    auto run = [](const std::weak_ptr<Object>& weak, const Effect& work) {
        auto held = weak.lock();
        if (!held || held->pendingDestroy()) return;
        work(static_cast<HalvornAds&>(*held));
    };
    if (isMainThread()) {
        run(manager, effect);
        return;
    }
    Executor::main().post([run, manager, effect = std::move(effect)] { run(manager, effect); });
}

bool HalvornAds::carriedToMainThread(Effect call) {
    if (isMainThread()) return false;
    onMainThread(weak_from_this(), std::move(call));
    return true;
}

// [SECTION] helpers ---------------------------------------------------------------------------

AdRequest HalvornAds::buildRequest() const {
    AdRequest request;
    request.addExtra("npa", IsPersonlizedAds ? "1" : "0");
    return request;
}

double HalvornAds::utcNowSeconds() const {
    const WallClock* clock = AdNetworks::utcClock();
    return clock ? clock->utcNowSeconds() : 0.0;
}

}  // namespace sr::game
