// What the ad manager and its networks cost per frame: a headless frame of a
// scene holding only the ad manager, with the networks idle (everything
// loaded), with loads in flight (not yet due), and with a network that fails
// a load every frame (one SDK-thread hand-off, executor run and reload per
// frame). The same frame without any ad networks is the baseline; the ads'
// share is the difference.
#include <benchmark/benchmark.h>

#include <memory>

#include "ads/AdsHost.h"
#include "ads/HalvornAds.h"
#include "content/Scenes.h"
#include "platform/core/Engine.h"
#include "platform/core/Executor.h"
#include "platform/core/SceneObject.h"

namespace {

using namespace sr;

constexpr double kFrame = 1.0 / 60.0;

enum class Networks { None, Idle, LoadsInFlight, FailingEveryFrame };

/// One run of the game with the ad manager's scene, warmed up.
struct Run {
    Engine engine;
    std::shared_ptr<game::AdsHost> host;

    explicit Run(Networks networks) {
        if (networks != Networks::None) {
            host = game::AdsHost::attach(engine, {.seed = 1, .fixedFrameSeconds = kFrame});
        }
        engine.registerScene("Ads", [](Scene&) { content::buildAdManager(); });
        engine.loadSceneNow("Ads");
        frames(90);  // initialised (0.5 s) and the first loads in (1 s)
        if (networks == Networks::LoadsInFlight) {
            auto& sim = host->simulation();
            sim.setKnob("primary.interstitial.latency", "3600");
            sim.setKnob("primary.rewarded.latency", "3600");
            auto* ads = game::HalvornAds::instance;
            ads->RequestPrimaryInterstitialAds();
            ads->RequestPrimaryRewardBasedVideo();
            ads->ShowPrimaryBannerAd(ads_sdk::AdPosition::Top, ads_sdk::AdSize::mediumRectangle());
            sim.setKnob("secondary.rewarded.latency", "3600");
            ads->ShowSecondaryRewardedVideo();  // then reloads with the long latency
            frames(2);
            sim.finishOnScreen(false);
            frames(10);
        }
        if (networks == Networks::FailingEveryFrame) {
            host->simulation().setKnob("secondary.interstitial.fill", "0");
            host->simulation().setKnob("secondary.interstitial.latency", "0");
            game::HalvornAds::instance->ShowSecondaryinterstitialAd();  // shows, then reloads and fails
            frames(2);
            host->simulation().finishOnScreen(false);
            frames(10);
        }
    }
    ~Run() {
        if (host) host->shutdown();
        Executor::main().drain();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(kFrame);
    }
};

constexpr int kFramesPerIteration = 1000;  // 16.7 s of virtual time
constexpr int kRearmEveryIterations = 100;   // well inside the 3600 s latency

/// Requests again with the long latency, so loads stay in flight while the
/// virtual clock runs on (earlier ones are superseded or dropped).
void rearmLoads() {
    auto* ads = game::HalvornAds::instance;
    ads->RequestPrimaryInterstitialAds();
    ads->RequestPrimaryRewardBasedVideo();
}

void frameBench(benchmark::State& state, Networks networks) {
    Run run(networks);
    long iteration = 0;
    double pendingSum = 0;
    for (auto _ : state) {
        if (networks == Networks::LoadsInFlight && ++iteration % kRearmEveryIterations == 0) {
            state.PauseTiming();
            rearmLoads();
            state.ResumeTiming();
        }
        run.frames(kFramesPerIteration);
        if (run.host) pendingSum += static_cast<double>(run.host->simulation().pendingCallbacks());
    }
    // Seconds per frame, shown by the reporter in its time unit.
    state.counters["per_frame"] = benchmark::Counter(kFramesPerIteration, benchmark::Counter::kIsIterationInvariantRate |
                                                                              benchmark::Counter::kInvert);
    state.counters["pending_callbacks"] = pendingSum / static_cast<double>(state.iterations());
}

void BM_FrameWithoutAdNetworks(benchmark::State& s) { frameBench(s, Networks::None); }
void BM_FrameAdsIdle(benchmark::State& s) { frameBench(s, Networks::Idle); }
void BM_FrameAdsLoadsInFlight(benchmark::State& s) { frameBench(s, Networks::LoadsInFlight); }
void BM_FrameAdsFailingEveryFrame(benchmark::State& s) { frameBench(s, Networks::FailingEveryFrame); }

BENCHMARK(BM_FrameWithoutAdNetworks)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_FrameAdsIdle)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_FrameAdsLoadsInFlight)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_FrameAdsFailingEveryFrame)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
