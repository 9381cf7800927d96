#pragma once
// Fixture for the ad manager: a real engine with the ad manager placed by the
// scene content, the simulated SDKs wired in by AdsHost exactly as the game
// does it, a 60 Hz virtual clock and a listener counting rewards.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ads/AdsHost.h"
#include "ads/HalvornAds.h"
#include "content/Scenes.h"
#include "platform/core/Engine.h"
#include "platform/core/Executor.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace sr::game::test {

using Lines = std::vector<std::string>;

/// Counts OnRewardedVideoLoadedSuccfully raises, as the hunt's listener would
/// (added when its scene starts), and notes any raise off the main thread.
struct RewardCounter : ComponentOf<RewardCounter> {
    int rewards = 0;
    int offMainThread = 0;
    std::thread::id mainThread = std::this_thread::get_id();
    void onStart() override {
        HalvornAds::instance->OnRewardedVideoLoadedSuccfully.addListener(this, [this] {
            ++rewards;
            if (std::this_thread::get_id() != mainThread) ++offMainThread;
        });
    }
};

struct AdsFixture : ::testing::Test {
    static constexpr double kFrameSeconds = 1.0 / 60.0;

    Engine engine;
    std::shared_ptr<AdsHost> host;
    /// Editor values changed before the scene wakes (as --set does).
    std::function<void(HalvornAds&)> editorValues;

    void SetUp() override {
        Executor::main().drain();  // nothing of an earlier test's run
        Log::clear();
        host = AdsHost::attach(engine, {.seed = 7, .fixedFrameSeconds = kFrameSeconds});
        auto build = [this](Scene&) {
            content::buildAdManager();
            SceneObject::create("RewardListener")->addComponent<RewardCounter>();
        };
        engine.registerScene("First", build);
        engine.registerScene("Second", build);
        engine.addHook(FramePhase::SceneBuilt, [this] {
            if (!editorValues) return;
            for (HalvornAds* ads : engine.findAll<HalvornAds>(true)) editorValues(*ads);
        });
    }

    void TearDown() override {
        host->shutdown();  // the app's order: threads joined before the scenes go
        Executor::main().drain();
    }

    void start() { engine.loadSceneNow("First"); }
    /// Starts and lets both networks initialise and their first loads arrive.
    void startAndSettle() {
        start();
        waitSeconds(1.1);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(kFrameSeconds);
    }
    void waitSeconds(double s) { frames(static_cast<int>(std::lround(s / kFrameSeconds))); }

    HalvornAds& ads() { return *HalvornAds::instance; }
    ads_sdk::AdSimulation& sim() { return host->simulation(); }
    int rewards() {
        auto counters = engine.findAll<RewardCounter>();
        return counters.empty() ? -1 : counters.front()->rewards;
    }
    void knob(const std::string& path, const std::string& value = "") {
        ASSERT_EQ(sim().setKnob(path, value), std::nullopt) << path;
    }
    void finish(bool complete) { ASSERT_EQ(sim().finishOnScreen(complete), std::nullopt); }
    bool onScreen() { return sim().overlay().has_value(); }
    Lines requests() { return sim().takeRequests(); }

    /// Log lines since the last call (clears the log).
    Lines log() {
        Lines lines = Log::lines();
        Log::clear();
        return lines;
    }
    static int count(const Lines& lines, const std::string& line) {
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }
    static int countPrefix(const Lines& lines, const std::string& prefix) {
        return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                              [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
    }
};

}  // namespace sr::game::test
