#pragma once
// SdkEvent: a callback list on an SDK object, in the shape phone SDKs expose
// (`ad.loaded.subscribe(handler)`). Handlers run in subscription order on
// whichever thread the SDK raises the event from, usually one of its workers,
// so subscribing and raising are safe from any thread.

#include <functional>
#include <mutex>
#include <vector>

namespace sr::ads_sdk {

template <class... Args>
class SdkEvent {
public:
    using Handler = std::function<void(Args...)>;

    void subscribe(Handler handler) {
        std::lock_guard lock(mutex_);
        handlers_.push_back(std::move(handler));
    }

    std::size_t subscriberCount() const {
        std::lock_guard lock(mutex_);
        return handlers_.size();
    }

    /// Calls every handler. The list is copied first so a handler may
    /// subscribe more without deadlocking; those run from the next raise on.
    void raise(Args... args) const {
        std::vector<Handler> snapshot;
        {
            std::lock_guard lock(mutex_);
            snapshot = handlers_;
        }
        for (const Handler& handler : snapshot) handler(args...);
    }

private:
    mutable std::mutex mutex_;
    std::vector<Handler> handlers_;
};

}  // namespace sr::ads_sdk
