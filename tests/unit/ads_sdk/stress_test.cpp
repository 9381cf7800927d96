// Randomised stress of both simulated networks: thousands of seeded
// sequences of loads, shows, finishes, dropped objects and knob changes with
// random fills and latencies, driven as the game's ad manager drives them
// (hand-offs to the main thread, reload at once on secondary failures).
// Invariants: every rewarded ad finished as complete earns exactly once, no
// skipped one earns, and the same seed replays the same callbacks. Meant for
// the TSan build as well; SR_ADS_STRESS_SEQUENCES overrides the count.

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "AdsHarness.h"

namespace sr::ads_sdk::test {
namespace {

using Lines = std::vector<std::string>;

int sequenceCount() {
    if (const char* text = std::getenv("SR_ADS_STRESS_SEQUENCES")) return std::max(1, std::atoi(text));
#if defined(__SANITIZE_THREAD__)
    return 1000;  // each hand-over to an SDK thread costs ~10x under TSan
#else
    return 2000;
#endif
}

/// Drives the SDKs like the game's manager: callbacks note and count on the
/// SDK threads and hand their follow-ups to the main thread.
class StressManager : public SecondaryInitListener,
                      public SecondaryLoadListener,
                      public SecondaryShowListener {
public:
    StressManager(Harness& h, std::uint64_t seed) : h_(h), random_(seed ^ 0x9e3779b97f4a7c15ull) {}

    void start() {
        h_.sim->primary().setRequestConfiguration({TagForUnderAgeOfConsent::False});
        h_.sim->primary().initialize([this](const InitializationStatus&) {
            h_.sim->primary().executeInUpdate([this] { createPrimaryAds(); });
        });
        h_.sim->secondary().initialize("1234567", false, this);
    }

    /// One random action of the player or the game, then one frame.
    void step() {
        switch (pick(10)) {
        case 0: if (rewarded_ && rewarded_->isLoaded()) rewarded_->show(); break;
        case 1: if (rewarded_ && !rewarded_->isLoaded()) rewarded_->load(npa()); break;
        case 2: requestOrShowInterstitial(); break;
        case 3: h_.sim->secondary().show(pick(2) ? "rewardedVideo" : "video", this); break;
        case 4: case 5: finishOnScreen(pick(2) == 0); break;
        case 6: turnAKnob(); break;
        case 7: dropRewarded(); break;
        case 8: if (pick(4) == 0) h_.sim->secondary().show("nowhere", this); break;
        default: break;
        }
        h_.frame();
    }

    /// Ends whatever is on screen and lets every callback in flight arrive.
    void settle() {
        for (int i = 0; i < 6; ++i) {  // 3 s: beyond the longest latency
            finishOnScreen(false);
            h_.jump(0.5);
        }
    }

    int completedRewardedShows = 0;
    std::atomic<int> earned{0};

    // --- secondary listener (SDK thread) --------------------------------------
    void OnInitializationComplete() override {
        h_.note("s.init");
        h_.sim->secondary().load("video", this);
        h_.sim->secondary().load("rewardedVideo", this);
    }
    void OnInitializationFailed(SecondaryInitError, const std::string&) override { h_.note("s.initFailed"); }
    void OnSecondaryAdLoaded(const std::string& p) override { h_.note("s.loaded:" + p); }
    void OnSecondaryAdFailedToLoad(const std::string& p, SecondaryLoadError e, const std::string&) override {
        h_.note("s.loadFailed:" + p + ":" + toString(e));
        if (p != "nowhere") h_.sim->secondary().load(p, this);  // at once, no limit
    }
    void OnSecondaryAdShowFailure(const std::string& p, SecondaryShowError e, const std::string&) override {
        h_.note("s.showFailure:" + p + ":" + toString(e));
        if (p != "nowhere") h_.sim->secondary().load(p, this);
    }
    void OnSecondaryAdShowStart(const std::string& p) override { h_.note("s.start:" + p); }
    void OnSecondaryAdShowClick(const std::string& p) override { h_.note("s.click:" + p); }
    void OnSecondaryAdShowComplete(const std::string& p, ShowCompletionState state) override {
        h_.note("s.complete:" + p + ":" + std::to_string(static_cast<int>(state)));
        if (p == "rewardedVideo" && state == ShowCompletionState::Completed) earned.fetch_add(1);
        h_.sim->secondary().load(p, this);
    }

private:
    static AdRequest npa() { return AdRequest{}.addExtra("npa", "1"); }
    int pick(int n) { return static_cast<int>(random_() % static_cast<std::uint64_t>(n)); }

    void createPrimaryAds() {  // main thread
        if (rewarded_) return;
        makeRewarded();
        requestInterstitial();
    }
    void makeRewarded() {
        rewarded_ = h_.sim->primary().createRewarded("unit-r");
        rewarded_->loaded.subscribe([this] { h_.note("p.r.loaded"); });
        rewarded_->failedToLoad.subscribe([this](const LoadError& e) { h_.note("p.r.loadFailed:" + e.message); });
        rewarded_->earnedReward.subscribe([this](const Reward&) {
            h_.note("p.r.earned");
            earned.fetch_add(1);
        });
        rewarded_->closed.subscribe([this] { h_.note("p.r.closed"); });
        rewarded_->load(npa());
    }
    void requestInterstitial() {  // drops any loading one, as the manager does
        interstitial_ = h_.sim->primary().createInterstitial("unit-i");
        interstitial_->loaded.subscribe([this] { h_.note("p.i.loaded"); });
        interstitial_->closed.subscribe([this] { h_.note("p.i.closed"); });
        interstitial_->load(npa());
    }
    void requestOrShowInterstitial() {
        if (!interstitial_) return;
        if (interstitial_->isLoaded()) {
            interstitial_->show();
        } else {
            requestInterstitial();
        }
    }
    void dropRewarded() {
        if (rewarded_ && pick(3) == 0) {
            rewarded_.reset();
            makeRewarded();
        }
    }
    void finishOnScreen(bool complete) {
        auto overlay = h_.sim->overlay();
        if (!overlay) return;
        if (h_.sim->finishOnScreen(complete)) return;
        if (complete && overlay->format == "rewarded") ++completedRewardedShows;
    }
    void turnAKnob() {
        static const char* const kPaths[] = {"primary.rewarded", "primary.interstitial",
                                             "secondary.rewarded", "secondary.interstitial"};
        static const char* const kFills[] = {"0", "0.3", "1", "1"};
        static const char* const kLatencies[] = {"0", "0.0166", "0.1", "0.5", "1"};
        std::string path = kPaths[pick(4)];
        h_.sim->setKnob(path + ".fill", kFills[pick(4)]);
        h_.sim->setKnob(path + ".latency", kLatencies[pick(5)]);
        h_.sim->setKnob(path + ".fail-show", pick(8) == 0 ? "true" : "false");
    }

    Harness& h_;
    std::mt19937_64 random_;
    std::shared_ptr<RewardedAd> rewarded_;
    std::shared_ptr<InterstitialAd> interstitial_;
};

struct SequenceResult {
    int completedRewardedShows = 0;
    int earned = 0;
    Lines journal;
};

SequenceResult runSequence(std::uint64_t seed, int frames) {
    Harness h(seed);
    SequenceResult result;
    {
        StressManager manager(h, seed);
        manager.start();
        for (int i = 0; i < frames; ++i) manager.step();
        manager.settle();
        result.completedRewardedShows = manager.completedRewardedShows;
        result.earned = manager.earned.load();
        h.sim.reset();  // joins the SDK threads before the manager goes
    }
    result.journal = h.journal.take();
    return result;
}

TEST(AdsStress, EveryCompletedRewardedShowEarnsExactlyOnce) {
    const int sequences = sequenceCount();
    int totalCompleted = 0;
    for (int i = 0; i < sequences; ++i) {
        std::uint64_t seed = 1000 + static_cast<std::uint64_t>(i);
        SequenceResult r = runSequence(seed, 60);
        ASSERT_EQ(r.earned, r.completedRewardedShows) << "seed " << seed;
        totalCompleted += r.completedRewardedShows;
    }
    EXPECT_GT(totalCompleted, sequences / 10);  // the sequences do reach rewarded ads
}

TEST(AdsStress, TheSameSeedReplaysTheSameCallbacksInTheSameOrder) {
    for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        SequenceResult first = runSequence(seed, 240);
        SequenceResult second = runSequence(seed, 240);
        ASSERT_GT(first.journal.size(), 20u);
        EXPECT_EQ(first.journal, second.journal) << "seed " << seed;
    }
}

}  // namespace
}  // namespace sr::ads_sdk::test
