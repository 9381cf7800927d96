#pragma once
// Event<Args...>: an ordered list of listeners, raised synchronously.
//
// Each listener carries its owner (a component or object); a listener whose
// owner is destroyed or waiting for destruction is skipped, never called.
// Entries of dead owners are pruned outside a raise, so an event that gets a
// listener per hunt stays as short as the number of live owners. Listeners
// added during a raise are first called by the next raise.

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>

#include "platform/core/Object.h"

namespace sr {

template <class... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;

    void addListener(Object* owner, Callback callback) {
        if (raising_ == 0) prune();
        std::weak_ptr<Object> w;
        if (owner) w = owner->shared_from_this();
        listeners_.push_back({std::move(w), std::move(callback)});
    }
    template <class C>
    void addListener(C* owner, void (C::*method)(Args...)) {
        addListener(owner, [owner, method](Args... args) { (owner->*method)(args...); });
    }

    void raise(Args... args) {
        ++raising_;
        const std::size_t count = listeners_.size();
        for (std::size_t i = 0; i < count; ++i) {
            auto owner = listeners_[i].owner.lock();
            if (!owner || owner->pendingDestroy()) continue;
            listeners_[i].callback(args...);
        }
        --raising_;
    }

    /// Entries held, including dead owners not yet pruned.
    std::size_t listenerCount() const { return listeners_.size(); }
    std::size_t liveListenerCount() const {
        std::size_t n = 0;
        for (auto& l : listeners_) {
            auto o = l.owner.lock();
            if (o && !o->pendingDestroy()) ++n;
        }
        return n;
    }

private:
    struct Listener {
        std::weak_ptr<Object> owner;
        Callback callback;
    };
    void prune() {
        std::erase_if(listeners_, [](const Listener& l) { return l.owner.expired(); });
    }
    std::deque<Listener> listeners_;  // deque: growth during a raise moves nothing
    int raising_ = 0;
};

}  // namespace sr
