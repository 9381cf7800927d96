// The ad networks' threads under the whole game: seeded random steps through
// the console of an in-process game, with random fill and latency, while ads
// load and show: scene changes through every screen (the loading screen's
// banner and interstitial, the hunt's rewarded offers), leaving the app and
// coming back, ads finished or skipped, in any order. Built as unit_ads_scenes
// so the TSan build of scripts/test runs it beside the ad tests.
//
// Invariants: every line gets one well-formed reply; once no ad is on screen
// and the app is in the foreground, the game is not paused (no resume lost);
// while the app is in the background, it is paused.
// SR_ADS_SCENE_STEPS overrides the number of steps.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

#include <nlohmann/json.hpp>

#include "app/Game.h"
#include "driver/GameProcess.h"
#include "platform/console/Console.h"

using namespace sr;

namespace {

int stepCount() {
    if (const char* text = std::getenv("SR_ADS_SCENE_STEPS")) return std::max(1, std::atoi(text));
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
    return 600;
#else
    return 2000;
#endif
}

class SceneStress {
public:
    explicit SceneStress(std::uint64_t seed) : rng_(seed) {
        app::Options options;
        options.headless = true;
        options.seed = seed;
        options.dataDir = dir_ / "data";
        game_ = app::Game::start(options);
    }
    ~SceneStress() {
        game_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    bool started() const { return game_ != nullptr; }

    std::string run(const std::string& line) {
        auto reply = game_->console().handleLine(line);
        game_->engine().flushDeferred();
        std::string r = reply.value_or("");
        EXPECT_TRUE(proof::isWellFormedReply(r)) << line << " -> " << r;
        return r;
    }

    nlohmann::json adsState() {
        auto v = nlohmann::json::parse(run("ads state").substr(3), nullptr, false);
        EXPECT_FALSE(v.is_discarded());
        return v;
    }

    void step() {
        static const char* formats[] = {"primary.interstitial", "primary.rewarded", "primary.appOpen",
                                        "secondary.interstitial", "secondary.rewarded", "primary.banner"};
        static const char* scenes[] = {"MainScene", "HourseSelection", "LevelSelection", "LoadingScene", "GamePlay"};
        switch (pick(14)) {
        case 0: run(std::string("ads set ") + formats[pick(6)] + ".fill " + (pick(3) ? "1" : "0.3")); break;
        case 1: run(std::string("ads set ") + formats[pick(6)] + ".latency " + std::to_string(pick(4) * 0.25)); break;
        case 2: {  // a scene change while whatever is loading keeps loading
            std::string target = scenes[pick(5)];
            game_->engine().loadSceneNow(target);
            run("frames 1");
            break;
        }
        case 3: run("press Play"); break;
        case 4: run("press Click_Level 1"); break;
        case 5: run("call Gameplay.Show_GetMoreTime_RewardedVideo"); run("call Gameplay.click_Rewarded_Time"); break;
        case 6: run("call Gameplay.Show_GetMoreBullet_RewardedVideo"); run("call Gameplay.click_Rewarded_Bullet"); break;
        case 7: background_ = true; run("app pause"); break;
        case 8: background_ = false; run("app resume"); break;
        case 9: case 10: run(std::string("ads finish ") + (pick(2) ? "complete" : "skip")); break;
        case 11: run("clock advance " + std::to_string(pick(6) * 3600)); break;
        default: run("frames " + std::to_string(1 + pick(40))); break;
        }
    }

    /// Ends whatever is on screen, comes back to the foreground, lets the
    /// hand-offs land, and checks the game runs again.
    void settle() {
        for (int i = 0; i < 10; ++i) {
            auto state = adsState();
            if (!state.is_object() || state["onScreen"].is_null()) break;
            run("ads finish skip");
            run("frames 2");
        }
        if (background_) {
            background_ = false;
            run("app resume");
        }
        run("frames 3");
        auto state = adsState();
        if (state.is_object() && state["onScreen"].is_null()) {
            EXPECT_FALSE(game_->engine().appPaused()) << "no ad on screen, app in front, yet the game is paused";
        }
    }

    void checkBackgroundPauses() {
        if (!background_) return;
        run("frames 1");
        if (!game_->engine().appPaused()) ADD_FAILURE() << "the app is in the background but the game runs";
    }

private:
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    std::filesystem::path dir_ = proof::scratchDir("ads-scenes");
    std::unique_ptr<app::Game> game_;
    std::mt19937_64 rng_;
    bool background_ = false;
};

TEST(AdsUnderSceneChanges, RandomScenesPausesAndAdsKeepTheGameConsistent) {
    SceneStress stress(2024);
    ASSERT_TRUE(stress.started());
    const int steps = stepCount();
    for (int i = 0; i < steps && !::testing::Test::HasFailure(); ++i) {
        stress.step();
        if (i % 50 == 49) stress.checkBackgroundPauses();
        if (i % 100 == 99) stress.settle();
    }
    stress.settle();
}

}  // namespace
