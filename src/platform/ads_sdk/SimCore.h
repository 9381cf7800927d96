#pragma once
// SimCore: the state the two simulated SDKs share: one lock, the knobs, the
// seeded generator, the clocks, the request record, the options the game gave,
// the full-screen ad on screen and the host's pause hook. Internal to
// platform/ads_sdk; the game sees AdSimulation and the SDK interfaces.
//
// Locking: one mutex guards everything here and the simulated ad objects'
// state. It is never held while a game callback runs; it may be held while
// scheduling on the Dispatcher (lock order: core, then dispatcher).

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/ads_sdk/AdTypes.h"
#include "platform/ads_sdk/Dispatcher.h"
#include "platform/ads_sdk/Knobs.h"

namespace sr::ads_sdk {

class FullScreenAd;
class LoadableFullScreenAd;
class RewardedAd;
class BannerView;

enum class InitState { NotStarted, Pending, Ready, Failed };

/// What every simulated ad object carries; guarded by the core's mutex.
struct AdSlot {
    Network network = Network::Primary;
    Format format = Format::Interstitial;
    std::string adUnitId;
    bool loaded = false;
    bool destroyed = false;
    bool visible = false;          ///< banner only: show() until hide()
    std::uint64_t generation = 0;  ///< bumped by every load; stale results are discarded
    double loadedAtUtcSeconds = 0.0;
};

/// Base of the simulated ad objects, so the core can reach any of them.
class SimAd {
public:
    virtual ~SimAd() = default;
    AdSlot slot;
    virtual FullScreenAd* fullScreen() { return nullptr; }
    virtual LoadableFullScreenAd* loadable() { return nullptr; }
    virtual RewardedAd* rewarded() { return nullptr; }
    virtual BannerView* banner() { return nullptr; }
};

/// The full-screen ad covering the game.
struct OnScreenAd {
    std::string network = "primary";  ///< the name of the network showing it
    Format format = Format::Interstitial;
    std::string placement;      ///< ad unit id (primary) or placement name (secondary)
    double shownAtSeconds = 0;  ///< simulation clock
    double durationSeconds = 0;
    /// Schedules the end of the ad (complete: watched to the end). Core locked.
    std::function<void(bool complete)> finish;
    std::function<void()> click;  ///< schedules a click callback. Core locked.
};

struct PrimaryOptions {
    bool iosAppPauseOnBackground = false;
    float appVolume = 1.0f;
    bool appMuted = false;
    RequestConfiguration requestConfiguration;
    int initCalls = 0;
};

struct SecondaryOptions {
    std::string gameId;
    bool testMode = false;
    int initCalls = 0;
};

/// A load decided at request time: its outcome and when it reports.
struct LoadPlan {
    std::uint64_t generation = 0;
    double latencySeconds = 0;
    std::optional<LoadError> error;  ///< none: filled
};

class SimCore : public std::enable_shared_from_this<SimCore> {
public:
    /// Seconds since 1970 of the simulated wall clock at simulation time 0
    /// (2024-06-01T00:00:00Z): a fixed start keeps runs identical.
    static constexpr double kWallClockStartUtcSeconds = 1717200000.0;

    SimCore(std::uint64_t seed, Executor& mainThread);
    ~SimCore();

    std::unique_lock<std::mutex> lock() const { return std::unique_lock(mutex_); }
    Dispatcher& dispatcher() { return dispatcher_; }
    Executor& mainThread() { return mainThread_; }
    /// Stops delivery for good and joins the workers; later calls do nothing.
    void stop();
    bool stoppedLocked() const { return stopped_; }

    // --- everything below: caller holds lock() ---------------------------
    Knobs& knobsLocked() { return knobs_; }
    PrimaryOptions& primaryOptionsLocked() { return primaryOptions_; }
    InitState& primaryInitLocked() { return primaryInit_; }
    void recordLocked(std::string request) { requests_.push_back(std::move(request)); }
    /// One draw in [0, 1) from the simulation's generator (portable bits).
    double drawUnitLocked();
    bool drawFillLocked(Network network, Format format);
    bool drawFillLocked(std::string_view network, Format format);
    std::int64_t drawValueMicrosLocked();
    double utcNowLocked() const;
    void registerLocked(const std::shared_ptr<SimAd>& ad);
    std::vector<std::shared_ptr<SimAd>> liveAdsLocked(Format format);
    const std::optional<OnScreenAd>& onScreenLocked() const { return onScreen_; }
    /// Puts an ad on screen and tells the host to pause (next tick, main thread).
    void openOnScreenLocked(OnScreenAd ad);
    /// Tells the host (main thread, in order with the SDK callbacks) to pause or resume.
    void scheduleHostPauseLocked(bool paused);
    void countDiscardedLocked() { ++discarded_; }

    // --- primary ad objects (take the lock themselves) -----------------------
    /// Records "primary.FORMAT.load{extras}", supersedes any load in flight and
    /// draws the outcome. nullopt once stopped or when the ad is destroyed.
    std::optional<LoadPlan> planPrimaryLoad(SimAd& ad, const AdRequest& request);
    /// Applies a load result on the SDK thread. False (discarded) when the ad
    /// was destroyed, dropped or superseded since the request.
    bool completePrimaryLoad(SimAd& ad, std::uint64_t generation, bool filled);
    /// The full-screen show of a primary ad object.
    void showPrimary(const std::shared_ptr<SimAd>& ad);
    /// True when callbacks of `ad` may still be raised.
    bool deliverable(const SimAd& ad) const;

    // --- the facade's view (take the lock themselves) ---------------------
    void advanceWallClock(double seconds);
    double utcNow() const;
    std::optional<std::string> setKnob(std::string_view path, std::string_view value);
    std::optional<std::string> finishOnScreen(bool complete);
    bool clickOnScreen();
    std::optional<OnScreenAd> onScreen() const;
    std::vector<std::string> takeRequests();
    void setAppPausedHook(std::function<void(bool)> hook);
    std::uint64_t discardedCallbacks() const;

private:
    void raiseOpenEvents(const std::shared_ptr<SimAd>& ad, const AdValue& value);

    mutable std::mutex mutex_;
    Executor& mainThread_;
    Knobs knobs_;
    std::mt19937_64 random_;
    double wallClockOffsetSeconds_ = 0.0;
    PrimaryOptions primaryOptions_;
    InitState primaryInit_ = InitState::NotStarted;
    std::vector<std::string> requests_;
    std::vector<std::weak_ptr<SimAd>> ads_;
    std::optional<OnScreenAd> onScreen_;
    std::function<void(bool)> appPausedHook_;
    std::uint64_t discarded_ = 0;
    bool stopped_ = false;
    Dispatcher dispatcher_;  // last: its workers stop before the rest goes
};

/// "primary.rewarded.load{npa=1}": the request record's form.
std::string describeRequest(std::string_view prefix, const AdRequest& request);

}  // namespace sr::ads_sdk
