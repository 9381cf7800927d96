#pragma once
// PrimaryAds: the interface of the primary ad network's SDK, the one that
// serves every format (banner, interstitial, rewarded, app-open).
//
// Shaped like a phone SDK: global options and a request configuration, an
// initialisation whose completion callback arrives on an SDK thread, an
// executor that runs an action on the game's main thread during the next
// frame, and ad objects that load asynchronously and raise their events on
// SDK threads. Ad objects are shared: the SDK keeps a presenting ad alive
// until it closes, and a load still in flight when its owner drops the object
// is discarded without a callback.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ads_sdk/AdSdk.h"
#include "platform/ads_sdk/AdTypes.h"
#include "platform/ads_sdk/SdkEvent.h"

namespace sr::ads_sdk {

/// The banner view: a rectangle anchored on the screen while shown.
class BannerView {
public:
    virtual ~BannerView() = default;
    virtual const std::string& adUnitId() const = 0;
    virtual AdSize size() const = 0;
    virtual AdPosition position() const = 0;
    virtual void load(const AdRequest& request) = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    /// Removes the banner for good; later calls do nothing and raise nothing.
    virtual void destroy() = 0;
    virtual bool isLoaded() const = 0;

    SdkEvent<> loaded;
    SdkEvent<const LoadError&> failedToLoad;
    SdkEvent<const AdValue&> paid;
};

/// Common to the full-screen formats. A show covers the game until the user
/// ends the ad. Events on open: opening, presented, impression, paid. On the
/// end: (rewarded, watched to the end: earnedReward), then the app resumes,
/// then closed and dismissed. A show that cannot happen raises
/// failedToPresent instead. Showing clears isLoaded().
class FullScreenAd {
public:
    virtual ~FullScreenAd() = default;
    virtual const std::string& adUnitId() const = 0;
    virtual Format format() const = 0;
    /// Loaded from the moment its load completed until a show is requested.
    virtual bool isLoaded() const = 0;
    virtual void show() = 0;
    /// Drops the ad: loads in flight and later events are discarded.
    virtual void destroy() = 0;

    SdkEvent<> opening;
    SdkEvent<> presented;                 ///< presented full-screen content
    SdkEvent<> impression;
    SdkEvent<const AdValue&> paid;
    SdkEvent<> clicked;
    SdkEvent<> closed;
    SdkEvent<> dismissed;                 ///< dismissed full-screen content
    SdkEvent<const AdError&> failedToPresent;
};

/// A full-screen ad object that loads itself (interstitial, rewarded).
class LoadableFullScreenAd : public FullScreenAd {
public:
    /// Starts a load; the result arrives as loaded or failedToLoad after the
    /// network's latency. A new load supersedes one still in flight.
    virtual void load(const AdRequest& request) = 0;

    SdkEvent<> loaded;
    SdkEvent<const LoadError&> failedToLoad;
};

class InterstitialAd : public LoadableFullScreenAd {};

class RewardedAd : public LoadableFullScreenAd {
public:
    /// Raised only when the ad was watched to the end, before the app resumes.
    SdkEvent<const Reward&> earnedReward;
};

/// The app-open ad: created by a load call, shown at most once.
class AppOpenAd : public FullScreenAd {};

/// Completion of an app-open load: the ad, or the error (exactly one is set).
using AppOpenLoadCallback =
    std::function<void(std::shared_ptr<AppOpenAd> ad, std::optional<LoadError> error)>;

class PrimaryAds : public AdSdk {
public:
    virtual ~PrimaryAds() = default;

    // --- options, recorded as given ---------------------------------------
    /// iOS: pause the app while an ad is on screen (the game's own pause).
    virtual void setiOSAppPauseOnBackground(bool pause) = 0;
    virtual void setAppVolume(float volume) = 0;   ///< 0..1, the ads' sound relative to the game
    virtual void setAppMuted(bool muted) = 0;
    virtual void setRequestConfiguration(const RequestConfiguration& configuration) = 0;
    virtual RequestConfiguration requestConfiguration() const = 0;

    // --- start-up and threads -----------------------------------------------
    /// Initialises the SDK; `onComplete` runs on an SDK thread after a latency.
    virtual void initialize(std::function<void(const InitializationStatus&)> onComplete) = 0;
    /// Runs `action` on the game's main thread during the next frame update.
    virtual void executeInUpdate(std::function<void()> action) = 0;

    // --- ad objects -------------------------------------------------------
    virtual std::shared_ptr<BannerView> createBanner(std::string adUnitId, AdSize size,
                                                     AdPosition position) = 0;
    virtual std::shared_ptr<InterstitialAd> createInterstitial(std::string adUnitId) = 0;
    virtual std::shared_ptr<RewardedAd> createRewarded(std::string adUnitId) = 0;
    /// Loads an app-open ad; `onComplete` runs on an SDK thread after the latency.
    virtual void loadAppOpenAd(std::string adUnitId, ScreenOrientation orientation,
                               const AdRequest& request, AppOpenLoadCallback onComplete) = 0;
};

}  // namespace sr::ads_sdk
