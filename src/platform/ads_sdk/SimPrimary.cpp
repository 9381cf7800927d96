/*
 * Simulates the primary ad network: ad objects whose loads are decided at request time by the
 * shared core and reported later on the primary worker lane. Objects are built through
 * makeRegistered, so the core can find them, and their state sits in a slot guarded by the core's
 * mutex. A load passes from planPrimaryLoad to a scheduled job, then to completePrimaryLoad, which
 * drops stale results, and last to the game's event or callback. That last step runs with the lock
 * released, since a handler may call straight back into these objects.
 */
#include "platform/ads_sdk/SimPrimary.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace sr::ads_sdk {

namespace {

constexpr double kSecondsPerHour = 3600.0;

/// The load of a primary ad object: decided now, reported after the latency
/// on the primary SDK's thread, and discarded if the object is gone by then.
void loadPrimaryAd(const std::shared_ptr<SimCore>& core, const std::shared_ptr<SimAd>& ad,
                   const AdRequest& request, std::function<void(SimAd&, const LoadPlan&)> report) {
    auto plan = core->planPrimaryLoad(*ad, request);
    if (!plan) return;
    // The job holds the ad weakly, so a pending load does not keep alive an object the game has
    // already let go.
    std::weak_ptr<SimAd> weak = ad;
    SimCore* rawCore = core.get();  // the dispatcher dies with the core, never after it
    core->dispatcher().schedule(
        Lane::PrimaryWorker, plan->latencySeconds,
        [rawCore, weak, plan = *plan, report = std::move(report)] {
            auto held = weak.lock();
            if (!held) {  // its owner let go of it: nobody to tell
                auto lock = rawCore->lock();
                rawCore->countDiscardedLocked();
                return;
            }
            // The generation ties this job to its own request: if load() is called again before
            // the first result is due, the first job carries the older number and ends here, and
            // only the second reports.
            if (!rawCore->completePrimaryLoad(*held, plan.generation, !plan.error)) return;
            // completePrimaryLoad has released the lock by now. A handler that calls load() or
            // isLoaded() takes the same non-recursive mutex, so raising the event under it would
            // deadlock.
            report(*held, plan);
        });
}

// Fits only ads that override loadable(). The app-open ad keeps the base's null and reports
// through its own callback instead.
void reportLoadable(SimAd& ad, const LoadPlan& plan) {
    if (plan.error) {
        ad.loadable()->failedToLoad.raise(*plan.error);
    } else {
        ad.loadable()->loaded.raise();
    }
}

/// What the three full-screen formats share: readiness, show, destroy.
template <class Interface>
class SimFullScreen : public Interface,
                      public SimAd,
                      public std::enable_shared_from_this<SimFullScreen<Interface>> {
public:
    // The slot is filled without the lock because no other thread can reach the object until
    // makeRegistered hands it to the core.
    SimFullScreen(std::shared_ptr<SimCore> core, Format format, std::string adUnitId)
        : core_(std::move(core)) {
        slot.network = Network::Primary;
        slot.format = format;
        slot.adUnitId = std::move(adUnitId);
    }

    const std::string& adUnitId() const override { return slot.adUnitId; }
    Format format() const override { return slot.format; }
    bool isLoaded() const override {
        auto lock = core_->lock();
        return slot.loaded && !slot.destroyed;
    }
    // shared_from_this() needs an object already owned by a shared_ptr, which makeRegistered
    // provides. No lock is taken here because showPrimary takes it itself.
    void show() override { core_->showPrimary(this->shared_from_this()); }
    // Only marks the slot; the memory goes with the last shared_ptr. A load still in flight is
    // then refused by completePrimaryLoad, and a second call changes nothing.
    void destroy() override {
        auto lock = core_->lock();
        slot.destroyed = true;
        slot.loaded = false;
    }
    FullScreenAd* fullScreen() override { return this; }

protected:
    std::shared_ptr<SimCore> core_;
};

class SimInterstitialAd final : public SimFullScreen<InterstitialAd> {
public:
    using SimFullScreen::SimFullScreen;
    void load(const AdRequest& request) override {
        loadPrimaryAd(core_, shared_from_this(), request, reportLoadable);
    }
    LoadableFullScreenAd* loadable() override { return this; }
};

class SimRewardedAd final : public SimFullScreen<RewardedAd> {
public:
    using SimFullScreen::SimFullScreen;
    void load(const AdRequest& request) override {
        loadPrimaryAd(core_, shared_from_this(), request, reportLoadable);
    }
    LoadableFullScreenAd* loadable() override { return this; }
    RewardedAd* rewarded() override { return this; }
};

// Has no load() of its own: loadAppOpenAd creates the object and runs its single load.
class SimAppOpenAd final : public SimFullScreen<AppOpenAd> {
public:
    using SimFullScreen::SimFullScreen;
};

// A banner does not cover the game, so it never becomes the core's on-screen ad: showing it is
// just a flag in its slot, independent of whether a load has filled.
class SimBanner final : public BannerView, public SimAd, public std::enable_shared_from_this<SimBanner> {
public:
    SimBanner(std::shared_ptr<SimCore> core, std::string adUnitId, AdSize size, AdPosition position)
        : core_(std::move(core)), size_(size), position_(position) {
        slot.network = Network::Primary;
        slot.format = Format::Banner;
        slot.adUnitId = std::move(adUnitId);
    }

    const std::string& adUnitId() const override { return slot.adUnitId; }
    AdSize size() const override { return size_; }
    AdPosition position() const override { return position_; }
    void load(const AdRequest& request) override {
        loadPrimaryAd(core_, shared_from_this(), request, [](SimAd& ad, const LoadPlan& plan) {
            if (plan.error) {
                ad.banner()->failedToLoad.raise(*plan.error);
            } else {
                ad.banner()->loaded.raise();
            }
        });
    }
    void show() override {
        auto lock = core_->lock();
        if (core_->stoppedLocked()) return;
        // Recorded before the destroyed check, so showing a destroyed banner still appears among
        // the requests although it stays invisible.
        core_->recordLocked("primary.banner.show");
        if (!slot.destroyed) slot.visible = true;
    }
    void hide() override {
        auto lock = core_->lock();
        // Leaves the loaded flag alone, so a later show() brings the banner back without another
        // load.
        slot.visible = false;
    }
    void destroy() override {
        auto lock = core_->lock();
        slot.destroyed = true;
        slot.visible = false;
        slot.loaded = false;
    }
    bool isLoaded() const override {
        auto lock = core_->lock();
        return slot.loaded && !slot.destroyed;
    }
    BannerView* banner() override { return this; }

private:
    std::shared_ptr<SimCore> core_;
    AdSize size_;
    AdPosition position_;
};

// Builds an ad and registers it with the core. The caller must not hold the core's lock, as it is
// taken here. The core keeps only a weak reference, so the returned pointer is what keeps the ad
// alive.
template <class Ad, class... Args>
std::shared_ptr<Ad> makeRegistered(const std::shared_ptr<SimCore>& core, Args&&... args) {
    auto ad = std::make_shared<Ad>(core, std::forward<Args>(args)...);
    auto lock = core->lock();
    core->registerLocked(ad);
    return ad;
}

}  // namespace

void SimPrimary::setiOSAppPauseOnBackground(bool pause) {
    auto lock = core_->lock();
    core_->primaryOptionsLocked().iosAppPauseOnBackground = pause;
}

void SimPrimary::setAppVolume(float volume) {
    auto lock = core_->lock();
    // Clamped to the range 0 to 1: -0.5 is stored as 0, 1.7 as 1, and 0.3 stays as it is.
    core_->primaryOptionsLocked().appVolume = volume < 0.0f ? 0.0f : (volume > 1.0f ? 1.0f : volume);
}

void SimPrimary::setAppMuted(bool muted) {
    auto lock = core_->lock();
    core_->primaryOptionsLocked().appMuted = muted;
}

void SimPrimary::setRequestConfiguration(const RequestConfiguration& configuration) {
    auto lock = core_->lock();
    core_->primaryOptionsLocked().requestConfiguration = configuration;
}

// Returns a copy, so the caller holds no reference into state that the lock guards.
RequestConfiguration SimPrimary::requestConfiguration() const {
    auto lock = core_->lock();
    return core_->primaryOptionsLocked().requestConfiguration;
}

// Every call made before the core stops is counted and schedules its own completion, so repeated
// calls each get their callback. After the stop the callback is not called at all.
void SimPrimary::initialize(std::function<void(const InitializationStatus&)> onComplete) {
    auto lock = core_->lock();
    if (core_->stoppedLocked()) return;
    ++core_->primaryOptionsLocked().initCalls;
    InitState& state = core_->primaryInitLocked();
    // Ready is final: initialising again does not send a working SDK back to Pending, while a
    // Failed one may try again.
    if (state != InitState::Ready) state = InitState::Pending;
    double latency = core_->knobsLocked().network(Network::Primary).initLatencySeconds;
    SimCore* core = core_.get();
    core_->dispatcher().schedule(Lane::PrimaryWorker, latency, [core, onComplete = std::move(onComplete)] {
        InitializationStatus status;
        {
            auto lock = core->lock();
            InitState& state = core->primaryInitLocked();
            // Read when it completes, so a test may set the knob after start-up.
            bool fail = core->knobsLocked().network(Network::Primary).failInit && state != InitState::Ready;
            // With failInit set, a first attempt ends in Failed; once the knob is cleared, a
            // second call ends in Ready. From then on the knob has no effect, because fail also
            // requires a state other than Ready.
            state = fail ? InitState::Failed : InitState::Ready;
            status.succeeded = !fail;
            status.description = fail ? "Initialization failed." : "Initialization complete.";
        }
        // Runs after the inner block has released the lock, so the callback may use the SDK at
        // once. The state has changed even when no callback was given.
        if (onComplete) onComplete(status);
    });
}

// Load and initialisation callbacks arrive on the worker lane; this is how the game moves work
// from there to the main thread.
void SimPrimary::executeInUpdate(std::function<void()> action) {
    core_->mainThread().post(std::move(action));
}

std::shared_ptr<BannerView> SimPrimary::createBanner(std::string adUnitId, AdSize size,
                                                     AdPosition position) {
    return makeRegistered<SimBanner>(core_, std::move(adUnitId), size, position);
}

std::shared_ptr<InterstitialAd> SimPrimary::createInterstitial(std::string adUnitId) {
    return makeRegistered<SimInterstitialAd>(core_, Format::Interstitial, std::move(adUnitId));
}

std::shared_ptr<RewardedAd> SimPrimary::createRewarded(std::string adUnitId) {
    return makeRegistered<SimRewardedAd>(core_, Format::Rewarded, std::move(adUnitId));
}

void SimPrimary::loadAppOpenAd(std::string adUnitId, ScreenOrientation /*orientation*/,
                               const AdRequest& request, AppOpenLoadCallback onComplete) {
    // The object exists from the request on but is handed over only when
    // loaded; until then nothing but this load refers to it.
    auto ad = makeRegistered<SimAppOpenAd>(core_, Format::AppOpen, std::move(adUnitId));
    auto plan = core_->planPrimaryLoad(*ad, request);
    if (!plan) return;
    SimCore* core = core_.get();
    // The job holds the ad by shared_ptr, unlike loadPrimaryAd: the core's reference is weak, so
    // without this one the ad would be gone as soon as this function returned.
    core_->dispatcher().schedule(Lane::PrimaryWorker, plan->latencySeconds,
                                 [core, ad, plan = *plan, onComplete = std::move(onComplete)] {
        if (!core->completePrimaryLoad(*ad, plan.generation, !plan.error)) return;
        if (!onComplete) return;
        if (plan.error) {
            // The callback gets either an ad or an error, never both. On failure the ad is
            // released along with the job.
            onComplete(nullptr, plan.error);
        } else {
            onComplete(ad, std::nullopt);
        }
    });
}

// [SECTION] console ----------------------------------------------------------------

nlohmann::json SimPrimary::stateJson() const {
    // One lock spans the whole snapshot, so its parts agree with each other. Everything below must
    // therefore read slots directly or use the Locked accessors; calling isLoaded() here would
    // lock the mutex twice.
    auto lock = core_->lock();
    const auto& onScreen = core_->onScreenLocked();
    // Both networks share the one on-screen record, so the name has to match too: a rewarded ad of
    // the secondary network must not show up as the primary's.
    auto showing = [&](Format format) {
        return onScreen && onScreen->network == toString(Network::Primary) && onScreen->format == format;
    };
    auto fullScreenState = [&](Format format) {
        auto live = core_->liveAdsLocked(format);
        bool loaded = std::any_of(live.begin(), live.end(), [](auto& ad) { return ad->slot.loaded; });
        return nlohmann::json{{"loaded", loaded}, {"showing", showing(format)}};
    };

    // The defaults carry the same keys as a real banner, so the reader finds the same shape when
    // none exists.
    nlohmann::json banner{{"exists", false}, {"showing", false}, {"loaded", false},
                          {"position", nullptr}, {"size", nullptr}};
    auto banners = core_->liveAdsLocked(Format::Banner);
    if (!banners.empty()) {
        // With several live banners, only the last one in the core's list is described.
        const auto& latest = banners.back();
        BannerView* view = latest->banner();
        banner = {{"exists", true},
                  {"showing", latest->slot.visible},
                  {"loaded", latest->slot.loaded},
                  {"position", std::string(toString(view->position()))},
                  {"size", {view->size().widthDp, view->size().heightDp}}};
    }

    nlohmann::json appOpen = fullScreenState(Format::AppOpen);
    appOpen["ageHours"] = nullptr;
    // Load times count seconds from 1970, so a negative value can stand for no loaded ad, and
    // ageHours then stays null.
    double newestLoadUtc = -1.0;
    for (const auto& ad : core_->liveAdsLocked(Format::AppOpen)) {
        if (ad->slot.loaded) newestLoadUtc = std::max(newestLoadUtc, ad->slot.loadedAtUtcSeconds);
    }
    if (newestLoadUtc >= 0.0) {
        // Measured on the simulated wall clock from the most recent load: loaded at 1717200000 and
        // read at 1717207200 gives 7200 / 3600 = 2 hours.
        appOpen["ageHours"] = (core_->utcNowLocked() - newestLoadUtc) / kSecondsPerHour;
    }

    const PrimaryOptions& options = core_->primaryOptionsLocked();
    nlohmann::json optionsJson{
        {"iosAppPauseOnBackground", options.iosAppPauseOnBackground},
        {"tagForUnderAgeOfConsent",
         std::string(toString(options.requestConfiguration.tagForUnderAgeOfConsent))},
        {"appVolume", options.appVolume},
        {"appMuted", options.appMuted},
        {"initCalls", options.initCalls}};

    // Pending and Failed both read as not initialised.
    return {{"initialised", core_->primaryInitLocked() == InitState::Ready},
            {"banner", banner},
            {"interstitial", fullScreenState(Format::Interstitial)},
            {"rewarded", fullScreenState(Format::Rewarded)},
            {"appOpen", appOpen},
            {"options", optionsJson}};
}

}  // namespace sr::ads_sdk
