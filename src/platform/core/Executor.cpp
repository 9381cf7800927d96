/*
 * Lets threads hand closures to a draining thread: post() fills one vector under the mutex, and
 * drain() runs tasks from another.
 */
#include "platform/core/Executor.h"

namespace sr {

void Executor::post(std::function<void()> task) {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(task));
}

std::size_t Executor::drain() {
    {
        std::lock_guard lock(mutex_);
        running_.swap(queue_);
    }
    // Run without the lock, so a task may call post().
    for (auto& task : running_) task();
    std::size_t n = running_.size();
    running_.clear();
    return n;
}

std::size_t Executor::pending() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

Executor& Executor::main() {
    static Executor e;
    return e;
}

}  // namespace sr
