#pragma once
// SecondaryAds: the interface of the secondary ad network's SDK, addressed by
// placement names ("video", "rewardedVideo", ...) rather than ad objects.
//
// initialize, load and show each take a listener that the SDK calls back on
// its own thread. The listener's callbacks carry the game's handler names.
// A listener must stay valid until its callbacks have arrived, or be passed to
// forgetListener(), after which the SDK never calls it again.

#include <string>

#include "platform/ads_sdk/AdSdk.h"

namespace sr::ads_sdk {

enum class SecondaryInitError { InternalError, InvalidArgument, AdBlockerDetected };
enum class SecondaryLoadError { InitializeFailed, InternalError, InvalidArgument, NoFill, Timeout };
enum class SecondaryShowError {
    NotInitialized, NotReady, VideoPlayerError, InvalidArgument, NoConnection, AlreadyShowing,
    InternalError
};

/// How a show ended: closed early (skipped) or watched to the end (completed).
enum class ShowCompletionState { Skipped = 0, Completed = 1, Unknown = 2 };

const char* toString(SecondaryInitError error);
const char* toString(SecondaryLoadError error);
const char* toString(SecondaryShowError error);

/// Common base, so one object implementing several listeners has one identity.
class SecondaryListenerBase {
public:
    virtual ~SecondaryListenerBase() = default;
};

class SecondaryInitListener : public virtual SecondaryListenerBase {
public:
    virtual void OnInitializationComplete() = 0;
    virtual void OnInitializationFailed(SecondaryInitError error, const std::string& message) = 0;
};

class SecondaryLoadListener : public virtual SecondaryListenerBase {
public:
    virtual void OnSecondaryAdLoaded(const std::string& placementId) = 0;
    virtual void OnSecondaryAdFailedToLoad(const std::string& placementId, SecondaryLoadError error,
                                           const std::string& message) = 0;
};

class SecondaryShowListener : public virtual SecondaryListenerBase {
public:
    virtual void OnSecondaryAdShowFailure(const std::string& placementId, SecondaryShowError error,
                                          const std::string& message) = 0;
    virtual void OnSecondaryAdShowStart(const std::string& placementId) = 0;
    virtual void OnSecondaryAdShowClick(const std::string& placementId) = 0;
    virtual void OnSecondaryAdShowComplete(const std::string& placementId,
                                           ShowCompletionState state) = 0;
};

class SecondaryAds : public AdSdk {
public:
    virtual ~SecondaryAds() = default;
    /// Completion (or failure) arrives on an SDK thread after a latency.
    virtual void initialize(const std::string& gameId, bool testMode,
                            SecondaryInitListener* listener) = 0;
    virtual bool isInitialized() const = 0;
    /// Loads a placement; the result arrives on an SDK thread after the latency.
    virtual void load(const std::string& placementId, SecondaryLoadListener* listener) = 0;
    /// Shows a loaded placement full-screen; a show that cannot happen reports
    /// OnSecondaryAdShowFailure (asynchronously, like every callback).
    virtual void show(const std::string& placementId, SecondaryShowListener* listener) = 0;
    /// Drops every pending callback to `listener` (call before destroying it).
    virtual void forgetListener(const SecondaryListenerBase& listener) = 0;
};

}  // namespace sr::ads_sdk
