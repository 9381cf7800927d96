/*
 * Runs the state behind the simulated ad networks: seeded random draws, a wall clock, the request
 * log, the knobs and the single full-screen ad on screen. One mutex guards that state, and methods
 * ending in Locked expect the caller to hold it. A load is planned by planPrimaryLoad and later
 * settled by completePrimaryLoad, matched by a generation number. A show fills onScreen_, and
 * finishOnScreen empties it again. Events are not raised under the mutex but queued on the
 * dispatcher, whose callbacks take the lock again to check that the ad can still receive them.
 */
#include "platform/ads_sdk/SimCore.h"

#include <algorithm>
#include <cmath>

#include "platform/ads_sdk/PrimaryAds.h"

namespace sr::ads_sdk {

namespace {

std::string formatPrefix(Network network, Format format) {
    return std::string(toString(network)) + "." + std::string(toString(format));
}

}  // namespace

// Two extras a=1 and b=2 turn the prefix "p" into "p{a=1,b=2}", while a request without extras is
// the bare prefix. Keys and values are written unescaped.
std::string describeRequest(std::string_view prefix, const AdRequest& request) {
    std::string text(prefix);
    if (request.extras.empty()) return text;
    text += '{';
    bool first = true;
    for (const auto& [key, value] : request.extras) {
        if (!first) text += ',';
        first = false;
        text += key + "=" + value;
    }
    text += '}';
    return text;
}

SimCore::SimCore(std::uint64_t seed, Executor& mainThread)
    : mainThread_(mainThread), random_(seed), dispatcher_(mainThread) {}

SimCore::~SimCore() { stop(); }

// The flag is set first, so a callback already running on a worker finds the core stopped at its
// next check.
void SimCore::stop() {
    std::optional<OnScreenAd> covering;
    {
        std::lock_guard guard(mutex_);
        stopped_ = true;
        covering.swap(onScreen_);  // its closures hold ads; let them go unlocked
    }
    covering.reset();
    // Called without mutex_: stopping joins the workers, and a callback there may be waiting for
    // that mutex, so holding it would deadlock.
    dispatcher_.stop();
}

// Shifting a 64-bit draw by 11 leaves 53 bits, as many as a double holds exactly. The result is at
// least 0 and strictly below 1.
double SimCore::drawUnitLocked() {
    return static_cast<double>(random_() >> 11) * 0x1.0p-53;
}

bool SimCore::drawFillLocked(Network network, Format format) {
    return drawFillLocked(toString(network), format);
}

bool SimCore::drawFillLocked(std::string_view network, Format format) {
    // Always draw, so one knob's value never shifts the draws of the others.
    double draw = drawUnitLocked();
    // Since the draw is below 1, a fill of 1 succeeds every time, and a fill of 0 fails every time
    // because the comparison is strict.
    return draw < knobs_.format(network, format).fill;
}

std::int64_t SimCore::drawValueMicrosLocked() {
    // Between 0.001 and 0.1 of the currency per impression.
    return 1000 + static_cast<std::int64_t>(random_() % 99000);
}

double SimCore::utcNowLocked() const {
    // The offset shifts only this clock. The dispatcher's own time is unaffected, so advancing the
    // wall clock makes no pending callback due.
    return kWallClockStartUtcSeconds + dispatcher_.now() + wallClockOffsetSeconds_;
}

void SimCore::registerLocked(const std::shared_ptr<SimAd>& ad) {
    // Pruning at each registration keeps the list from growing with ads that are long gone.
    std::erase_if(ads_, [](const std::weak_ptr<SimAd>& w) { return w.expired(); });
    ads_.push_back(ad);
}

// Returns strong references, so the listed ads stay alive for as long as the caller keeps the
// result.
std::vector<std::shared_ptr<SimAd>> SimCore::liveAdsLocked(Format format) {
    std::vector<std::shared_ptr<SimAd>> live;
    for (const auto& weak : ads_) {
        auto ad = weak.lock();
        if (ad && !ad->slot.destroyed && ad->slot.format == format) live.push_back(std::move(ad));
    }
    return live;
}

void SimCore::openOnScreenLocked(OnScreenAd ad) {
    onScreen_ = std::move(ad);
    scheduleHostPauseLocked(true);
}

// The callback holds only a weak reference, so a pending pause does not keep the core alive. The
// hook is looked up when the callback runs, not when it is scheduled, so a replaced hook takes
// effect. It is copied out and called unlocked, which lets it call back into the core.
void SimCore::scheduleHostPauseLocked(bool paused) {
    std::weak_ptr<SimCore> weak = weak_from_this();
    dispatcher_.schedule(Lane::MainThread, 0.0, [weak, paused] {
        auto core = weak.lock();
        if (!core) return;
        std::function<void(bool)> hook;
        {
            std::lock_guard guard(core->mutex_);
            if (core->stopped_) return;
            hook = core->appPausedHook_;
        }
        if (hook) hook(paused);
    });
}

// Decides the outcome of a load at request time; nullopt means there is nothing to schedule. The
// request is logged even for a destroyed ad.
std::optional<LoadPlan> SimCore::planPrimaryLoad(SimAd& ad, const AdRequest& request) {
    std::lock_guard guard(mutex_);
    if (stopped_) return std::nullopt;
    recordLocked(describeRequest(formatPrefix(Network::Primary, ad.slot.format) + ".load", request));
    if (ad.slot.destroyed) return std::nullopt;
    LoadPlan plan;
    // Makes any load still in flight stale: after two quick loads the slot is at 2, and the first
    // result, carrying 1, is dropped by completePrimaryLoad.
    plan.generation = ++ad.slot.generation;
    ad.slot.loaded = false;  // the new request replaces what the object held
    plan.latencySeconds = knobs_.format(Network::Primary, ad.slot.format).latencySeconds;
    // Drawn before the initialisation check so that a load uses up one draw whether or not the SDK
    // is ready. The initialisation error takes precedence over no fill.
    bool filled = drawFillLocked(Network::Primary, ad.slot.format);
    if (primaryInit_ != InitState::Ready) {
        plan.error = LoadError{error_code::kInternalError, "Internal error: the SDK is not initialised."};
    } else if (!filled) {
        plan.error = LoadError{error_code::kNoFill, "No fill."};
    }
    return plan;
}

// Returns whether the caller may report the result, not whether the ad filled: a current load
// without fill also returns true. Stale results are counted as discarded.
bool SimCore::completePrimaryLoad(SimAd& ad, std::uint64_t generation, bool filled) {
    std::lock_guard guard(mutex_);
    if (stopped_ || ad.slot.destroyed || ad.slot.generation != generation) {
        ++discarded_;
        return false;
    }
    ad.slot.loaded = filled;
    if (filled) ad.slot.loadedAtUtcSeconds = utcNowLocked();
    return true;
}

// Takes mutex_ itself, so it must be called without holding it. The lock is released again before
// the event is raised, which leaves handlers free to call into the core.
bool SimCore::deliverable(const SimAd& ad) const {
    std::lock_guard guard(mutex_);
    return !stopped_ && !ad.slot.destroyed;
}

void SimCore::raiseOpenEvents(const std::shared_ptr<SimAd>& ad, const AdValue& value) {
    FullScreenAd& events = *ad->fullScreen();
    // Each raise re-checks: a handler may destroy the ad mid-way.
    if (deliverable(*ad)) events.opening.raise();
    if (deliverable(*ad)) events.presented.raise();
    if (deliverable(*ad)) events.impression.raise();
    if (deliverable(*ad)) events.paid.raise(value);
}

// Failures are tested in order: not loaded, another ad on screen, then the forced failure. Each is
// reported asynchronously. Being blocked by another ad leaves this one loaded, so it can be shown
// later.
void SimCore::showPrimary(const std::shared_ptr<SimAd>& ad) {
    std::lock_guard guard(mutex_);
    if (stopped_) return;
    const Format format = ad->slot.format;
    recordLocked(formatPrefix(Network::Primary, format) + ".show");
    if (ad->slot.destroyed) return;

    std::optional<AdError> failure;
    const FormatKnobs& knobs = knobs_.format(Network::Primary, format);
    if (!ad->slot.loaded) {
        failure = AdError{error_code::kNotReady, "The ad is not ready to be shown."};
    } else if (onScreen_) {
        failure = AdError{error_code::kAlreadyShowing, "Another full-screen ad is already showing."};
    } else if (knobs.failShow) {
        ad->slot.loaded = false;  // a failed presentation uses the ad up
        failure = AdError{error_code::kPresentFailed, "The ad failed to show."};
    }
    if (failure) {
        // An ad that never reached the screen needs no keeping alive, so the failure callback
        // holds it weakly.
        std::weak_ptr<SimAd> weak = ad;
        dispatcher_.schedule(Lane::PrimaryWorker, 0.0, [this, weak, error = *failure] {
            auto held = weak.lock();
            if (!held) return;  // dropped by its owner: discarded
            if (deliverable(*held)) held->fullScreen()->failedToPresent.raise(error);
        });
        return;
    }

    // Cleared as soon as the show is accepted, so a second show of the same ad reports not ready
    // rather than already showing.
    ad->slot.loaded = false;
    AdValue value{"USD", drawValueMicrosLocked()};
    OnScreenAd covering;
    covering.network = std::string(toString(Network::Primary));
    covering.format = format;
    covering.placement = ad->slot.adUnitId;
    covering.shownAtSeconds = dispatcher_.now();
    // Copied now, so changing the knob later does not alter an ad already on screen.
    covering.durationSeconds = knobs.durationSeconds;
    // The presenting ad stays alive until it closes, even if its owner drops it.
    covering.finish = [this, ad](bool complete) {
        if (complete && ad->rewarded()) {
            dispatcher_.schedule(Lane::PrimaryWorker, 0.0, [this, ad] {
                if (deliverable(*ad)) ad->rewarded()->earnedReward.raise(Reward{});
            });
        }
        scheduleHostPauseLocked(false);
        dispatcher_.schedule(Lane::PrimaryWorker, 0.0, [this, ad] {
            if (deliverable(*ad)) ad->fullScreen()->closed.raise();
            if (deliverable(*ad)) ad->fullScreen()->dismissed.raise();
        });
    };
    covering.click = [this, ad] {
        dispatcher_.schedule(Lane::PrimaryWorker, 0.0, [this, ad] {
            if (deliverable(*ad)) ad->fullScreen()->clicked.raise();
        });
    };
    // Queues the app pause before the open events are scheduled below, so the game is paused by
    // the time opening is raised.
    openOnScreenLocked(std::move(covering));
    dispatcher_.schedule(Lane::PrimaryWorker, 0.0,
                         [this, ad, value] { raiseOpenEvents(ad, value); });
}

void SimCore::advanceWallClock(double seconds) {
    // Written as a negated comparison so that NaN is refused along with negative values. Infinity
    // falls to the second test.
    if (!(seconds >= 0.0) || !std::isfinite(seconds)) return;
    std::lock_guard guard(mutex_);
    wallClockOffsetSeconds_ += seconds;
}

double SimCore::utcNow() const {
    std::lock_guard guard(mutex_);
    return utcNowLocked();
}

// A change reaches loads and shows requested afterwards; a load already planned keeps its latency
// and outcome.
std::optional<std::string> SimCore::setKnob(std::string_view path, std::string_view value) {
    std::lock_guard guard(mutex_);
    return knobs_.set(path, value);
}

std::optional<std::string> SimCore::finishOnScreen(bool complete) {
    std::optional<OnScreenAd> ending;
    {
        std::lock_guard guard(mutex_);
        if (!onScreen_) return "no ad on screen";
        // Emptying onScreen_ first means an ad ends only once: a second call finds nothing and
        // returns the error.
        ending.swap(onScreen_);
        ending->finish(complete);
    }
    return std::nullopt;  // `ending` and the ad it holds go here, unlocked
}

// True means an ad was on screen, even if it has no click action. The ad stays up, so it can be
// clicked repeatedly.
bool SimCore::clickOnScreen() {
    std::lock_guard guard(mutex_);
    if (!onScreen_) return false;
    if (onScreen_->click) onScreen_->click();
    return true;
}

// The copy includes the closures, which hold the ad, so keeping the result also keeps the ad
// alive.
std::optional<OnScreenAd> SimCore::onScreen() const {
    std::lock_guard guard(mutex_);
    return onScreen_;
}

// Hands over the log and leaves it empty, so each request is returned once.
std::vector<std::string> SimCore::takeRequests() {
    std::lock_guard guard(mutex_);
    std::vector<std::string> taken;
    taken.swap(requests_);
    return taken;
}

void SimCore::setAppPausedHook(std::function<void(bool)> hook) {
    std::lock_guard guard(mutex_);
    appPausedHook_ = std::move(hook);
}

std::uint64_t SimCore::discardedCallbacks() const {
    std::lock_guard guard(mutex_);
    return discarded_;
}

}  // namespace sr::ads_sdk
