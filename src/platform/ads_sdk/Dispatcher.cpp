#include "platform/ads_sdk/Dispatcher.h"

#include <cmath>
#include <exception>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Threads.h"

#if defined(__linux__)
#include <pthread.h>
#endif

namespace sr::ads_sdk {

namespace {
thread_local bool tlsOnWorker = false;
// Due times are sums of float seconds; a hair of slack keeps "0.5 s later"
// from slipping a frame on rounding.
constexpr double kDueSlackSeconds = 1e-9;
// Yields a hand-over may spin before sleeping (a few tens of microseconds).
constexpr int kHandOverSpins = 200;
}  // namespace

Dispatcher::Dispatcher(Executor& mainThread) : mainThread_(mainThread) {
    // In the order of the lanes they serve.
    addWorker("primary");
    addWorker("secondary");
}

Lane Dispatcher::addWorker(const std::string& name) {
    workers_.push_back(std::make_unique<Worker>());
    bool stopped = false;
    {
        std::lock_guard lock(mutex_);
        stopped = stopped_;
    }
    if (!stopped) startWorker(*workers_.back(), name);  // a stopped dispatcher delivers nothing anyway
    return static_cast<Lane>(workers_.size() - 1);
}

void Dispatcher::startWorker(Worker& worker, const std::string& name) {
    if (!kThreadsAvailable) {
        (void)name;
        return;  // the SDK lanes run on the main thread (runOnWorker)
    }
    worker.thread = std::thread([&worker] { workerLoop(worker); });
#if defined(__linux__)
    // Named for debuggers and TSan reports (the kernel keeps 15 characters).
    pthread_setname_np(worker.thread.native_handle(), ("ads-" + name).substr(0, 15).c_str());
#else
    (void)name;
#endif
}

Dispatcher::~Dispatcher() { stop(); }

void Dispatcher::schedule(Lane lane, double delaySeconds, std::function<void()> callback,
                          const void* target) {
    if (!(delaySeconds >= 0.0) || !std::isfinite(delaySeconds)) delaySeconds = 0.0;
    std::lock_guard lock(mutex_);
    if (stopped_) return;
    Key key{now_ + delaySeconds, nextOrder_++};
    queue_.emplace(key, Item{lane, epoch_, target, std::move(callback)});
}

void Dispatcher::cancelTarget(const void* target) {
    if (target == nullptr) return;
    std::vector<std::function<void()>> dropped;  // destroyed outside the lock
    std::lock_guard lock(mutex_);
    for (auto it = queue_.begin(); it != queue_.end();) {
        if (it->second.target == target) {
            dropped.push_back(std::move(it->second.callback));
            it = queue_.erase(it);
        } else {
            ++it;
        }
    }
}

void Dispatcher::tick(double nowSeconds) {
    {
        std::lock_guard lock(mutex_);
        if (stopped_) return;
        if (std::isfinite(nowSeconds) && nowSeconds > now_) now_ = nowSeconds;
        ++epoch_;
    }
    Item item;
    while (popDue(item)) {
        run(item);
        item.callback = nullptr;
    }
}

bool Dispatcher::popDue(Item& out) {
    std::lock_guard lock(mutex_);
    if (stopped_ || queue_.empty() || hostPending_->load() > 0) return false;
    auto first = queue_.begin();
    // Items from this tick sort after every earlier one with the same due
    // time, so the first item that is not yet due ends the tick.
    if (first->first.first > now_ + kDueSlackSeconds || first->second.epoch >= epoch_) return false;
    out = std::move(first->second);
    queue_.erase(first);
    return true;
}

void Dispatcher::run(Item& item) {
    switch (item.lane) {
    case Lane::MainThread: {
        hostPending_->fetch_add(1);
        mainThread_.post([pending = hostPending_, callback = std::move(item.callback)] {
            callback();
            pending->fetch_sub(1);
        });
        break;
    }
    default: {
        auto index = static_cast<std::size_t>(item.lane);
        if (index < workers_.size()) runOnWorker(*workers_[index], std::move(item.callback));
        break;
    }
    }
}

void Dispatcher::runOnWorker(Worker& worker, std::function<void()> job) {
    if (!kThreadsAvailable) {
        // No threads: the lane's callback runs here, still as the SDK's
        // thread for everything that asks, and in the same order, since the
        // tick waits for each worker callback anyway.
        if (!worker.stopping.load()) runAsWorker(job);
        return;
    }
    {
        std::lock_guard lock(worker.mutex);
        if (worker.stopping.load()) return;
        worker.job = std::move(job);
        worker.busy.store(true, std::memory_order_release);
    }
    worker.wake.notify_all();
    // Callbacks are short: a brief spin saves two sleeps per hand-over.
    for (int i = 0; i < kHandOverSpins; ++i) {
        if (!worker.busy.load(std::memory_order_acquire)) return;
        std::this_thread::yield();
    }
    std::unique_lock lock(worker.mutex);
    worker.wake.wait(lock, [&] { return !worker.busy.load(std::memory_order_acquire); });
}

void Dispatcher::runAsWorker(std::function<void()>& job) {
    const bool wasOnWorker = tlsOnWorker;
    tlsOnWorker = true;
    try {
        job();
    } catch (const std::exception& e) {
        Log::write(std::string("ads sdk: a callback threw: ") + e.what());
    } catch (...) {
        Log::write("ads sdk: a callback threw");
    }
    job = nullptr;  // the callback's captures go before the tick moves on
    tlsOnWorker = wasOnWorker;
}

void Dispatcher::workerLoop(Worker& worker) {
    tlsOnWorker = true;
    bool justWorked = false;
    for (;;) {
        // The next callback of the same tick usually follows at once.
        for (int i = 0; justWorked && i < kHandOverSpins; ++i) {
            if (worker.busy.load(std::memory_order_acquire) || worker.stopping.load()) break;
            std::this_thread::yield();
        }
        justWorked = true;
        std::function<void()> job;
        {
            std::unique_lock lock(worker.mutex);
            worker.wake.wait(lock, [&] {
                return worker.busy.load(std::memory_order_acquire) || worker.stopping.load();
            });
            if (!worker.busy.load(std::memory_order_acquire)) return;  // stopping, nothing in hand
            job = std::move(worker.job);
        }
        runAsWorker(job);
        {
            std::lock_guard lock(worker.mutex);
            worker.busy.store(false, std::memory_order_release);
        }
        worker.wake.notify_all();
    }
}

double Dispatcher::now() const {
    std::lock_guard lock(mutex_);
    return now_;
}

std::size_t Dispatcher::pending() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

bool Dispatcher::onWorkerThread() { return tlsOnWorker; }

void Dispatcher::stop() {
    std::map<Key, Item> dropped;
    {
        std::lock_guard lock(mutex_);
        if (stopped_) return;
        stopped_ = true;
        dropped.swap(queue_);
    }
    dropped.clear();
    for (auto& worker : workers_) {
        {
            std::lock_guard lock(worker->mutex);
            worker->stopping.store(true);
        }
        worker->wake.notify_all();
        if (worker->thread.joinable()) worker->thread.join();
    }
}

}  // namespace sr::ads_sdk
