#pragma once
// Test harness for the simulated ad networks: a simulation on its own
// executor, a virtual 60 Hz clock (tick, then drain, as the frame loop does),
// and a journal that records callbacks from any thread in arrival order.

#include <atomic>
#include <cmath>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/ads_sdk/AdSimulation.h"
#include "platform/core/Executor.h"

namespace sr::ads_sdk::test {

class Journal {
public:
    void add(std::string line) {
        std::lock_guard lock(mutex_);
        lines_.push_back(std::move(line));
    }
    std::vector<std::string> take() {
        std::lock_guard lock(mutex_);
        std::vector<std::string> out;
        out.swap(lines_);
        return out;
    }
    std::vector<std::string> peek() const {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    int count(const std::string& line) const {
        std::lock_guard lock(mutex_);
        int n = 0;
        for (const auto& l : lines_) n += l == line;
        return n;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

struct Harness {
    static constexpr double kFrameSeconds = 1.0 / 60.0;

    explicit Harness(std::uint64_t seed = 1)
        : sim(std::make_unique<AdSimulation>(seed, executor)), mainThread(std::this_thread::get_id()) {
        sim->setAppPausedHook([this](bool paused) {
            journal.add(paused ? "host.pause" : "host.resume");
        });
    }

    /// One frame: the clock moves 1/60 s, callbacks due are delivered, the
    /// executor drains (pause/resume hooks and hand-offs run).
    void frame() {
        ++frameIndex;
        sim->tick(frameIndex * kFrameSeconds);
        executor.drain();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    void advance(double seconds) { frames(static_cast<int>(std::lround(seconds / kFrameSeconds))); }
    /// A long frame: the clock jumps `seconds` at once (a stall, or a test in a hurry).
    void jump(double seconds) {
        frameIndex += std::lround(seconds / kFrameSeconds);
        sim->tick(frameIndex * kFrameSeconds);
        executor.drain();
    }

    /// Records a callback; notes whether it arrived off the main thread.
    void note(const std::string& line) {
        if (std::this_thread::get_id() != mainThread) offMainThread.fetch_add(1);
        journal.add(line);
    }

    void initPrimary() {
        sim->primary().initialize([this](const InitializationStatus& s) {
            note(s.succeeded ? "primary.init.ok" : "primary.init.failed");
        });
        advance(0.5);
    }

    /// Subscribes every event of a full-screen ad, journalled as "TAG.event".
    void watch(FullScreenAd& ad, const std::string& tag) {
        ad.opening.subscribe([this, tag] { note(tag + ".opening"); });
        ad.presented.subscribe([this, tag] { note(tag + ".presented"); });
        ad.impression.subscribe([this, tag] { note(tag + ".impression"); });
        ad.paid.subscribe([this, tag](const AdValue& v) {
            note(tag + ".paid:" + v.currencyCode + (v.valueMicros > 0 ? ":positive" : ":zero"));
        });
        ad.clicked.subscribe([this, tag] { note(tag + ".clicked"); });
        ad.closed.subscribe([this, tag] { note(tag + ".closed"); });
        ad.dismissed.subscribe([this, tag] { note(tag + ".dismissed"); });
        ad.failedToPresent.subscribe([this, tag](const AdError& e) { note(tag + ".failedToPresent:" + e.message); });
    }
    void watchLoads(LoadableFullScreenAd& ad, const std::string& tag) {
        ad.loaded.subscribe([this, tag] { note(tag + ".loaded"); });
        ad.failedToLoad.subscribe([this, tag](const LoadError& e) { note(tag + ".loadFailed:" + e.message); });
    }
    void watchRewarded(RewardedAd& ad, const std::string& tag) {
        watch(ad, tag);
        watchLoads(ad, tag);
        ad.earnedReward.subscribe([this, tag](const Reward&) { note(tag + ".earned"); });
    }

    Executor executor;
    Journal journal;  // outlives the simulation, whose hook writes to it
    std::unique_ptr<AdSimulation> sim;
    std::thread::id mainThread;
    std::atomic<int> offMainThread{0};
    long frameIndex = 0;
};

/// A secondary listener that journals every callback as "secondary.WHAT:ARGS".
class SecondaryRecorder : public SecondaryInitListener,
                          public SecondaryLoadListener,
                          public SecondaryShowListener {
public:
    explicit SecondaryRecorder(Harness& h) : h_(h) {}
    void OnInitializationComplete() override { h_.note("secondary.init.ok"); }
    void OnInitializationFailed(SecondaryInitError e, const std::string&) override {
        h_.note(std::string("secondary.init.failed:") + toString(e));
    }
    void OnSecondaryAdLoaded(const std::string& p) override { h_.note("secondary.loaded:" + p); }
    void OnSecondaryAdFailedToLoad(const std::string& p, SecondaryLoadError e, const std::string&) override {
        h_.note("secondary.loadFailed:" + p + ":" + toString(e));
    }
    void OnSecondaryAdShowFailure(const std::string& p, SecondaryShowError e, const std::string&) override {
        h_.note("secondary.showFailure:" + p + ":" + toString(e));
    }
    void OnSecondaryAdShowStart(const std::string& p) override { h_.note("secondary.showStart:" + p); }
    void OnSecondaryAdShowClick(const std::string& p) override { h_.note("secondary.showClick:" + p); }
    void OnSecondaryAdShowComplete(const std::string& p, ShowCompletionState s) override {
        h_.note("secondary.showComplete:" + p + ":" + std::to_string(static_cast<int>(s)));
    }

    void init() {
        h_.sim->secondary().initialize("1234567", false, this);
        h_.advance(0.5);
    }

private:
    Harness& h_;
};

}  // namespace sr::ads_sdk::test
