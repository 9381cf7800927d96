#pragma once
// Dispatcher: when and on which thread the simulated SDKs' callbacks run.
//
// Every callback is scheduled with a delay on the simulation clock (seconds of
// real time, virtual in headless mode) and a lane: one network's worker thread
// (the primary and secondary SDKs have theirs from the start, a network added
// to the simulation gets its own from addWorker), or the game's main thread
// (through the main-thread executor, for what the phone itself would tell the
// app).
//
// tick(now), called once per frame on the main thread, is the barrier that
// makes threaded delivery deterministic: it hands every callback due by `now`
// to its lane one at a time, in (due time, scheduling order), and returns only
// when all of them have run. A callback scheduled during a tick, even with no
// delay, waits for the next tick, so a network that fails every load at once
// costs one request per tick at most, never a recursion.
//
// A main-thread callback is a barrier too: nothing after it is delivered until
// the executor has run it. So when an ad closes, the app's resume has run on
// the main thread before the SDK thread reports the close, and whatever the
// earlier callbacks posted to the executor runs before the resume.
//
// In a build without threads (the browser page a host serves without
// cross-origin isolation) the SDK lanes run on the main thread inside
// tick, in the same order; onWorkerThread() is true while they run.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/core/Executor.h"

namespace sr::ads_sdk {

/// Where a callback runs. A worker lane is an index into the dispatcher's
/// workers: the two named here exist from the start, addWorker makes more.
enum class Lane : int { MainThread = -1, PrimaryWorker = 0, SecondaryWorker = 1 };

class Dispatcher {
public:
    explicit Dispatcher(Executor& mainThread);
    ~Dispatcher();  ///< stops and joins the workers
    Dispatcher(const Dispatcher&) = delete;
    Dispatcher& operator=(const Dispatcher&) = delete;

    /// Schedules `callback` `delaySeconds` after the last tick's time (>= 0).
    /// `target` tags the callback for cancelTarget (null: untagged). Any thread.
    void schedule(Lane lane, double delaySeconds, std::function<void()> callback,
                  const void* target = nullptr);
    /// Drops every pending callback tagged `target`. Any thread.
    void cancelTarget(const void* target);
    /// A worker thread of its own for one more network, named `ads-NAME` for
    /// debuggers. Main thread, not from inside a tick.
    Lane addWorker(const std::string& name);

    /// Advances the clock to `nowSeconds` (never backwards) and runs what is due.
    /// Main thread only; not from inside a callback.
    void tick(double nowSeconds);
    double now() const;
    std::size_t pending() const;
    /// True on the calling thread while it runs a callback of a worker lane.
    static bool onWorkerThread();

    /// Drops everything pending, stops and joins the workers. Idempotent.
    void stop();

private:
    struct Item {
        Lane lane;
        std::uint64_t epoch;  // ticks finished when it was scheduled
        const void* target;
        std::function<void()> callback;
    };
    struct Worker {
        std::thread thread;
        std::mutex mutex;
        std::condition_variable wake;
        std::function<void()> job;     // set under `mutex`
        std::atomic<bool> busy{false};   // a job is handed over and not yet done
        std::atomic<bool> stopping{false};
    };
    using Key = std::pair<double, std::uint64_t>;  // due time, scheduling order

    bool popDue(Item& out);
    void run(Item& item);
    void runOnWorker(Worker& worker, std::function<void()> job);
    void startWorker(Worker& worker, const std::string& name);
    static void workerLoop(Worker& worker);
    static void runAsWorker(std::function<void()>& job);

    Executor& mainThread_;
    mutable std::mutex mutex_;
    std::map<Key, Item> queue_;
    double now_ = 0.0;
    std::uint64_t epoch_ = 0;
    std::uint64_t nextOrder_ = 0;
    bool stopped_ = false;
    // Main-thread callbacks posted and not yet run. Shared with the posted
    // closures, which may run after the dispatcher is gone.
    std::shared_ptr<std::atomic<int>> hostPending_ = std::make_shared<std::atomic<int>>(0);
    // One per network; only the main thread adds or reaches them (tick, stop).
    std::vector<std::unique_ptr<Worker>> workers_;
};

}  // namespace sr::ads_sdk
