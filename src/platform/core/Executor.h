#pragma once
// Executor: the one queue through which other threads reach the main thread.
//
// The ad SDKs' worker threads post closures here; the frame loop drains the
// queue once per frame, right after input, on the main thread. A closure posted
// while the queue is drained runs on the next drain, never recursively.

#include <functional>
#include <mutex>
#include <vector>

namespace sr {

class Executor {
public:
    /// Queues `task` for the main thread. Safe from any thread.
    void post(std::function<void()> task);
    /// Runs every task queued before this call, in posting order. Main thread only.
    /// Returns the number of tasks run.
    std::size_t drain();
    /// Tasks waiting (any thread; a snapshot).
    std::size_t pending() const;

    /// The process-wide main-thread executor the frame loop drains.
    static Executor& main();

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> queue_;
    std::vector<std::function<void()>> running_;  // reused between drains
};

}  // namespace sr
