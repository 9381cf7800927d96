#include "platform/ads_sdk/Dispatcher.h"

#include <cmath>
#include <exception>
#include <string>

#include "platform/core/Log.h"

namespace sr::ads_sdk {

namespace {
thread_local bool tlsOnWorker = false;
// Due times are sums of float seconds; a hair of slack keeps "0.5 s later"
// from slipping a frame on rounding.
constexpr double kDueSlackSeconds = 1e-9;
}  // namespace

Dispatcher::Dispatcher(Executor& mainThread) : mainThread_(mainThread) {
    primary_.thread = std::thread([this] { workerLoop(primary_); });
    secondary_.thread = std::thread([this] { workerLoop(secondary_); });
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
        if (nowSeconds > now_) now_ = nowSeconds;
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
    case Lane::PrimaryWorker:
        runOnWorker(primary_, std::move(item.callback));
        break;
    case Lane::SecondaryWorker:
        runOnWorker(secondary_, std::move(item.callback));
        break;
    }
}

void Dispatcher::runOnWorker(Worker& worker, std::function<void()> job) {
    std::unique_lock lock(worker.mutex);
    if (worker.stopping) return;
    worker.job = std::move(job);
    worker.busy = true;
    worker.wake.notify_all();
    worker.wake.wait(lock, [&] { return !worker.busy; });
}

void Dispatcher::workerLoop(Worker& worker) {
    tlsOnWorker = true;
    std::unique_lock lock(worker.mutex);
    for (;;) {
        worker.wake.wait(lock, [&] { return worker.busy || worker.stopping; });
        if (!worker.busy) return;  // stopping with nothing in hand
        std::function<void()> job = std::move(worker.job);
        lock.unlock();
        try {
            job();
        } catch (const std::exception& e) {
            Log::write(std::string("ads sdk: a callback threw: ") + e.what());
        } catch (...) {
            Log::write("ads sdk: a callback threw");
        }
        job = nullptr;  // the callback's captures go before the tick moves on
        lock.lock();
        worker.busy = false;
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
    for (Worker* worker : {&primary_, &secondary_}) {
        {
            std::lock_guard lock(worker->mutex);
            worker->stopping = true;
        }
        worker->wake.notify_all();
        if (worker->thread.joinable()) worker->thread.join();
    }
}

}  // namespace sr::ads_sdk
