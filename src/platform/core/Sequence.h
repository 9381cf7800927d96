#pragma once
// Sequence: a timed routine written as a C++20 coroutine, owned by a component.
//
//   Sequence Gameplay::ShowText() {
//       for (...) { ...; co_await waitSeconds(0.1f); }
//   }
//   startSequence(ShowText());
//
// A started sequence runs at once up to its first wait; the frame loop resumes
// it after the frame's onUpdate once its wait is over. Waits:
//   waitSeconds(s)   s seconds of scaled game time (frozen at time scale 0)
//   waitRealtime(s)  s seconds of unscaled time (still frozen while the app is paused)
//   waitUntil(pred)  until pred() is true, checked once a frame
//   nextFrame()      the next frame
// Stopping, the owner's destruction and its object's deactivation end the
// sequence cleanly: its frame is destroyed when it is not executing, or at its
// next suspension when it stopped itself.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>

namespace sr {

using SequenceId = std::uint64_t;

struct SequenceWait {
    enum class Kind { None, NextFrame, GameTime, RealTime, Until };
    Kind kind = Kind::None;
    double until = 0.0;             ///< seconds on the matching clock
    std::uint64_t frame = 0;        ///< frame of suspension: never resumed in that frame
    std::function<bool()> predicate;
};

class Sequence {
public:
    struct promise_type {
        SequenceWait wait;
        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = o.handle_;
            o.handle_ = nullptr;
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() {
        if (handle_) handle_.destroy();
    }
    /// Gives up ownership of the coroutine frame (the scheduler takes it).
    Handle release() {
        Handle h = handle_;
        handle_ = nullptr;
        return h;
    }

private:
    Handle handle_ = nullptr;
};

/// Awaitable that records a wait in the promise.
struct SequenceAwait {
    SequenceWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) noexcept { h.promise().wait = std::move(wait); }
    void await_resume() const noexcept {}
};

SequenceAwait waitSeconds(float seconds);
SequenceAwait waitRealtime(float seconds);
SequenceAwait waitUntil(std::function<bool()> predicate);
SequenceAwait nextFrame();

}  // namespace sr
