// Randomised stress through the ad manager: thousands of seeded sequences of
// shows, finishes (complete or skip, some in the ad's first frame), readiness
// queries, app pause/resume, knob changes and scene changes, with random
// fills and latencies per run. Invariant: rewards raised == rewarded videos
// finished as watched to the end, every reward on the main thread. Meant for
// the TSan build as well (scripts/test runs unit_ads* under it);
// SR_ADS_STRESS_SEQUENCES overrides the count.
#include <cstdlib>
#include <random>

#include "AdsFixture.h"

namespace sr::game::test {
namespace {

int sequenceCount() {
    if (const char* text = std::getenv("SR_ADS_STRESS_SEQUENCES")) return std::max(1, std::atoi(text));
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
    return 1000;  // every hand-over to an SDK thread costs ~5-10x under the sanitizers
#else
    return 2000;
#endif
}

constexpr double kFrameSeconds = 1.0 / 60.0;

/// One run of the app with its own engine, networks and manager.
class StressRun {
public:
    explicit StressRun(std::uint64_t seed) : random_(seed) {
        host_ = AdsHost::attach(engine_, {.seed = seed, .fixedFrameSeconds = kFrameSeconds});
        auto build = [](Scene&) { content::buildAdManager(); };
        engine_.registerScene("First", build);
        engine_.registerScene("Second", build);
        randomKnobs();
        engine_.loadSceneNow("First");
        HalvornAds& ads = *HalvornAds::instance;
        ads.OnRewardedVideoLoadedSuccfully.addListener(&ads, [this] {
            ++rewards;
            if (std::this_thread::get_id() != mainThread_) ++offMainThread;
        });
    }
    ~StressRun() { host_->shutdown(); }

    void step() {
        HalvornAds& ads = *HalvornAds::instance;
        switch (pick(12)) {
        case 0: ads.ShowPrimaryRewardeVideoAd(); break;
        case 1: ads.ShowSecondaryRewardedVideo(); break;
        case 2: if (ads.IsPrimaryInterstitialLoaded()) ads.showPrimaryInterstitialAd(); break;
        case 3: ads.ShowSecondaryinterstitialAd(); break;
        case 4: ads.IsPrimaryRewardedVideoLoaded(); break;
        case 5: case 6: finishOnScreen(pick(2) == 0); break;
        case 7: host_->setInBackground(!host_->inBackground()); break;
        case 8: host_->setInBackground(true); host_->setInBackground(false); break;
        case 9: randomKnobs(); break;
        case 10: if (pick(4) == 0) { engine_.loadScene(pick(2) ? "First" : "Second"); engine_.flushDeferred(); } break;
        default: break;
        }
        if (pick(3) == 0) finishOnScreen(true);  // sometimes closed in its first frame
        frames(static_cast<int>(pick(8)));
    }

    /// The player comes back, every ad on screen is ended and all in flight arrives.
    void settle() {
        host_->setInBackground(false);
        for (int i = 0; i < 20; ++i) {
            finishOnScreen(false);
            frames(36);  // beyond the longest latency (0.5 s): what was due has arrived
            if (!host_->simulation().overlay()) break;
        }
    }

    int rewards = 0;
    int offMainThread = 0;
    int completedRewardedShows = 0;
    bool stillCovered() { return host_->simulation().overlay().has_value() || engine_.appPaused(); }

private:
    std::uint32_t pick(std::uint32_t n) { return static_cast<std::uint32_t>(random_() % n); }

    void frames(int n) {
        for (int i = 0; i < n; ++i) engine_.frame(kFrameSeconds);
    }

    void finishOnScreen(bool complete) {
        auto overlay = host_->simulation().overlay();
        if (!overlay) return;
        if (complete && overlay->format == "rewarded") ++completedRewardedShows;
        host_->simulation().finishOnScreen(complete);
    }

    void randomKnobs() {
        static const char* kFills[] = {"0", "0.5", "1", "1"};
        static const char* kLatencies[] = {"0", "0.016", "0.1", "0.5"};
        auto& sim = host_->simulation();
        for (const char* net : {"primary", "secondary"}) {
            for (const char* format : {"interstitial", "rewarded"}) {
                std::string base = std::string(net) + "." + format;
                sim.setKnob(base + ".fill", kFills[pick(4)]);
                sim.setKnob(base + ".latency", kLatencies[pick(4)]);
                sim.setKnob(base + ".fail-show", pick(8) == 0 ? "true" : "false");
            }
        }
        sim.setKnob("primary.appOpen.latency", kLatencies[pick(4)]);
    }

    Engine engine_;
    std::shared_ptr<AdsHost> host_;
    std::mt19937_64 random_;
    std::thread::id mainThread_ = std::this_thread::get_id();
};

TEST(AdsStress, RewardsEqualCompletedRewardedShows) {
    const int sequences = sequenceCount();
    int totalRewards = 0;
    for (int s = 0; s < sequences; ++s) {
        Executor::main().drain();
        Log::clear();
        StressRun run(static_cast<std::uint64_t>(s) * 2654435761u + 1);
        for (int i = 0; i < 40; ++i) run.step();
        run.settle();
        ASSERT_FALSE(run.stillCovered()) << "sequence " << s;
        ASSERT_EQ(run.rewards, run.completedRewardedShows) << "sequence " << s;
        ASSERT_EQ(run.offMainThread, 0) << "sequence " << s;
        totalRewards += run.rewards;
    }
    EXPECT_GT(totalRewards, sequences / 4) << "the sequences do reach rewarded videos";
    Executor::main().drain();
}

}  // namespace
}  // namespace sr::game::test
