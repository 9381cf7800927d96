/*
 * Builds the awaitables that a sequence waits on: each stores a kind, a deadline on the matching
 * clock and the current frame, and co_await moves them into the coroutine's promise.
 */
#include "platform/core/Sequence.h"

#include "platform/core/Engine.h"

namespace sr {
namespace {

SequenceAwait make(SequenceWait::Kind kind, double until) {
    SequenceAwait a;
    a.wait.kind = kind;
    a.wait.until = until;
    a.wait.frame = Engine::current().time().frameCount;
    return a;
}

}  // namespace

SequenceAwait waitSeconds(float seconds) {
    // The deadline counts from this call, not from the co_await: at time 12.0, waitSeconds(0.5f)
    // stores 12.5.
    return make(SequenceWait::Kind::GameTime, Engine::current().time().time + seconds);
}

SequenceAwait waitRealtime(float seconds) {
    return make(SequenceWait::Kind::RealTime, Engine::current().time().unscaledTime + seconds);
}

SequenceAwait waitUntil(std::function<bool()> predicate) {
    SequenceAwait a = make(SequenceWait::Kind::Until, 0.0);
    a.wait.predicate = std::move(predicate);
    return a;
}

SequenceAwait nextFrame() { return make(SequenceWait::Kind::NextFrame, 0.0); }

}  // namespace sr
