/*
 * Simulates the secondary ad network, where the game names placements and passes listeners instead
 * of holding ad objects. Each request is judged under the core's lock when it is made, and its
 * result is delivered by a job on the secondary worker lane. Before calling out, a job takes the
 * lock again, checks that the listener has not been forgotten, and releases it. Readiness is one
 * flag per placement, set by a load and used up by a show. The on-screen ad is shared with the
 * primary network through the core.
 */
#include "platform/ads_sdk/SimSecondary.h"

#include <nlohmann/json.hpp>

namespace sr::ads_sdk {

void SimSecondary::initialize(const std::string& gameId, bool testMode,
                              SecondaryInitListener* listener) {
    auto lock = core_->lock();
    if (core_->stoppedLocked()) return;
    options_.gameId = gameId;
    options_.testMode = testMode;
    ++options_.initCalls;
    if (init_ != InitState::Ready) init_ = InitState::Pending;
    // The identity is worked out now, while the listener is certainly alive. The job compares only
    // this address before it touches the listener, which may be gone by then.
    const void* id = listenerIdentity(listener);
    // Passing a listener in again lifts an earlier forgetListener. Without this, a new object
    // created at a forgotten one's address would never be called.
    adoptListenerLocked(id);
    double latency = core_->knobsLocked().network(Network::Secondary).initLatencySeconds;
    core_->dispatcher().schedule(Lane::SecondaryWorker, latency, [this, listener, id] {
        bool fail = false;
        {
            auto lock = core_->lock();
            // Read when it completes, so a test may set the knob after start-up.
            fail = core_->knobsLocked().network(Network::Secondary).failInit && init_ != InitState::Ready;
            // Set before the listener check, so initialising with a null listener still makes the
            // SDK ready.
            init_ = fail ? InitState::Failed : InitState::Ready;
            if (!listener || !listeningLocked(id)) return;
        }
        if (fail) {
            listener->OnInitializationFailed(SecondaryInitError::InternalError,
                                             "Initialization failed.");
        } else {
            listener->OnInitializationComplete();
        }
    }, id);
}

// True only in Ready, so it stays false while initialisation is pending and after it has failed.
bool SimSecondary::isInitialized() const {
    auto lock = core_->lock();
    return init_ == InitState::Ready;
}

std::optional<Format> SimSecondary::placementFormatLocked(const std::string& placementId) const {
    const auto& placements = core_->knobsLocked().secondaryPlacements;
    auto it = placements.find(placementId);
    if (it == placements.end()) return std::nullopt;
    return it->second;
}

void SimSecondary::load(const std::string& placementId, SecondaryLoadListener* listener) {
    auto lock = core_->lock();
    if (core_->stoppedLocked()) return;
    // Recorded ahead of the checks, so a load that is bound to fail is listed as well.
    core_->recordLocked("secondary.load:" + placementId);
    const void* id = listenerIdentity(listener);
    adoptListenerLocked(id);

    std::optional<Format> format = placementFormatLocked(placementId);
    // Unknown placements take the interstitial's knobs: there is no other.
    Format knobFormat = format.value_or(Format::Interstitial);
    // Drawn before the checks below, so a load makes its draw even when it fails for another
    // reason. Moving it after them could change what later loads draw from the shared generator.
    bool filled = core_->drawFillLocked(Network::Secondary, knobFormat);
    double latency = core_->knobsLocked().format(Network::Secondary, knobFormat).latencySeconds;

    std::optional<std::pair<SecondaryLoadError, std::string>> error;
    // The first matching cause wins: an unknown placement asked for before initialisation reports
    // InitializeFailed, not InvalidArgument. The verdict is fixed here, so an initialisation that
    // completes during the latency does not rescue the load.
    if (init_ != InitState::Ready) {
        error = {SecondaryLoadError::InitializeFailed, "The SDK is not initialised."};
    } else if (!format) {
        error = {SecondaryLoadError::InvalidArgument,
                 "Placement '" + placementId + "' is not configured for this game."};
    } else if (!filled) {
        error = {SecondaryLoadError::NoFill, "No fill for placement '" + placementId + "'."};
    }

    core_->dispatcher().schedule(Lane::SecondaryWorker, latency,
                                 [this, placementId, listener, id, error, format] {
        {
            auto lock = core_->lock();
            // Stored before the listener check, so a load without a listener still makes its
            // placement ready. Unknown placements get no entry.
            if (format) loaded_[placementId] = !error;
            if (!listener || !listeningLocked(id)) return;
        }
        if (error) {
            listener->OnSecondaryAdFailedToLoad(placementId, error->first, error->second);
        } else {
            listener->OnSecondaryAdLoaded(placementId);
        }
    }, id);
}

// Returns the first reason that prevents a show, or nullopt when it may go ahead. It is more than
// a check, since a simulated player failure also uses up the loaded ad, so call it once per show.
std::optional<SimSecondary::ShowFailure> SimSecondary::showFailureLocked(
    const std::string& placementId, std::optional<Format> format) {
    if (init_ != InitState::Ready) {
        return ShowFailure{SecondaryShowError::NotInitialized, "The SDK is not initialised."};
    }
    if (!format) {
        return ShowFailure{SecondaryShowError::InvalidArgument,
                           "Placement '" + placementId + "' is not configured for this game."};
    }
    // For a placement that was never loaded, the lookup adds an entry set to false, which reads as
    // not ready.
    if (!loaded_[placementId]) {
        return ShowFailure{SecondaryShowError::NotReady,
                           "Placement '" + placementId + "' is not ready."};
    }
    // Covers ads of either network, as the core holds one on-screen ad. The placement stays loaded
    // and can be shown once the screen is free.
    if (core_->onScreenLocked()) {
        return ShowFailure{SecondaryShowError::AlreadyShowing,
                           "Another full-screen ad is already showing."};
    }
    // The format may be dereferenced here because the missing case has already returned above.
    if (core_->knobsLocked().format(Network::Secondary, *format).failShow) {
        loaded_[placementId] = false;  // a failed show uses the ad up
        return ShowFailure{SecondaryShowError::VideoPlayerError, "The video failed to play."};
    }
    return std::nullopt;
}

void SimSecondary::show(const std::string& placementId, SecondaryShowListener* listener) {
    auto lock = core_->lock();
    if (core_->stoppedLocked()) return;
    core_->recordLocked("secondary.show:" + placementId);
    const void* id = listenerIdentity(listener);
    adoptListenerLocked(id);
    std::optional<Format> format = placementFormatLocked(placementId);

    if (auto failure = showFailureLocked(placementId, format)) {
        // Even an immediate failure goes through the worker lane with no delay: the lock is held
        // here, and a listener must not be called under it.
        core_->dispatcher().schedule(Lane::SecondaryWorker, 0.0,
                                     [this, placementId, listener, id, failure = *failure] {
            {
                auto lock = core_->lock();
                if (!listener || !listeningLocked(id)) return;
            }
            listener->OnSecondaryAdShowFailure(placementId, failure.error, failure.message);
        }, id);
        return;
    }
    openLocked(placementId, *format, listener, id);
}

void SimSecondary::openLocked(const std::string& placementId, Format format,
                              SecondaryShowListener* listener, const void* id) {
    // Used up when it opens, not when it ends, so the placement needs a new load before its next
    // show.
    loaded_[placementId] = false;
    // Calls `callback(listener)` on the SDK thread unless the listener was forgotten.
    auto toListener = [this, listener, id](std::function<void(SecondaryShowListener&)> callback) {
        // Called with the core locked, so it only schedules; the job takes the lock later, on the
        // worker. Everything is captured by value because finish and click keep copies long after
        // openLocked has returned.
        core_->dispatcher().schedule(Lane::SecondaryWorker, 0.0, [this, listener, id, callback] {
            {
                auto lock = core_->lock();
                if (!listener || !listeningLocked(id)) return;
            }
            callback(*listener);
        }, id);
    };

    OnScreenAd covering;
    covering.network = std::string(toString(Network::Secondary));
    covering.format = format;
    covering.placement = placementId;
    covering.shownAtSeconds = core_->dispatcher().now();
    covering.durationSeconds = core_->knobsLocked().format(Network::Secondary, format).durationSeconds;
    // Runs with the core locked when the ad ends. The listener's completion is queued first and
    // the host's resume after it; true gives Completed, false Skipped.
    covering.finish = [this, placementId, toListener](bool complete) {
        ShowCompletionState state = complete ? ShowCompletionState::Completed : ShowCompletionState::Skipped;
        toListener([placementId, state](SecondaryShowListener& l) {
            l.OnSecondaryAdShowComplete(placementId, state);
        });
        core_->scheduleHostPauseLocked(false);
    };
    covering.click = [placementId, toListener] {
        toListener([placementId](SecondaryShowListener& l) { l.OnSecondaryAdShowClick(placementId); });
    };
    // The ad is put on screen, and the host's pause requested, before the start callback is
    // queued.
    core_->openOnScreenLocked(std::move(covering));
    toListener([placementId](SecondaryShowListener& l) { l.OnSecondaryAdShowStart(placementId); });
}

// Marks first, then cancels: a job that has already left the queue but not yet made its check
// finds the mark and stays silent. The mark lasts until the same address is passed to initialize,
// load or show again.
void SimSecondary::forgetListener(const SecondaryListenerBase& listener) {
    const void* id = listenerIdentity(&listener);
    {
        auto lock = core_->lock();
        forgotten_.insert(id);
    }
    core_->dispatcher().cancelTarget(id);
}

nlohmann::json SimSecondary::stateJson() const {
    auto lock = core_->lock();
    const auto& onScreen = core_->onScreenLocked();
    auto formatState = [&](Format format) {
        bool loaded = false;
        for (const auto& [placement, isLoaded] : loaded_) {
            // Flags are kept by placement, so the format comes from the knobs. A placement no
            // longer configured there yields nullopt, which equals no format, and is left out.
            if (isLoaded && placementFormatLocked(placement) == format) loaded = true;
        }
        bool showing = onScreen && onScreen->network == toString(Network::Secondary) && onScreen->format == format;
        return nlohmann::json{{"loaded", loaded}, {"showing", showing}};
    };
    nlohmann::json options{{"gameId", options_.gameId},
                           {"testMode", options_.testMode},
                           {"initCalls", options_.initCalls}};
    return {{"initialised", init_ == InitState::Ready},
            {"interstitial", formatState(Format::Interstitial)},
            {"rewarded", formatState(Format::Rewarded)},
            {"options", options}};
}

}  // namespace sr::ads_sdk
