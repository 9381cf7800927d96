// Bad networks and rough handling: no fill anywhere, failed initialisation,
// failed shows, a resume or a scene change while an ad is up, quitting with
// loads in flight. Nothing crashes, nothing busy-loops, no reward is lost or
// doubled.
#include "AdsFixture.h"

#include <nlohmann/json.hpp>

namespace sr::game::test {
namespace {

// Puts the ad manager through failing networks and awkward timing, using the simulated networks'
// knobs and a virtual clock. A test sets its knobs, starts the app, shows or finishes ads, then
// compares requests, log lines, flags and rewards with what it expects. requests() and log() hand
// over what has gathered since their previous call, so a bare call discards start-up noise. Knobs
// that must shape the first loads have to be set before start().
TEST_F(AdsFixture, NoFillAnywhereCostsOneSecondaryRequestPerLatencyPeriod) {
    for (const char* path : {"primary.banner.fill", "primary.interstitial.fill", "primary.rewarded.fill",
                             "primary.appOpen.fill", "secondary.interstitial.fill", "secondary.rewarded.fill"}) {
        knob(path, "0");
    }
    start();
    // Loads go out at 0.5, 1.0, ... 5.0 s, which makes ten. Stopping at 5.25 s leaves a quarter
    // second on either side, so frame rounding cannot add or lose one.
    waitSeconds(5.25);  // init at 0.5 s, then a failure every 0.5 s
    Lines asked = requests();
    EXPECT_EQ(count(asked, "secondary.load:video"), 10);
    EXPECT_EQ(count(asked, "secondary.load:rewardedVideo"), 10);
    // The primary loads are not repeated on failure. The list was taken before the readiness query
    // below, which would itself start another interstitial load.
    EXPECT_EQ(count(asked, "primary.interstitial.load{npa=1}"), 1);
    EXPECT_EQ(count(asked, "primary.appOpen.load"), 1);
    EXPECT_FALSE(ads().IsSecondaryInterstitialAdLoaded);
    EXPECT_FALSE(ads().IsPrimaryInterstitialLoaded());
    ads().ShowSecondaryRewardedVideo();
    ads().ShowPrimaryRewardeVideoAd();
    // Leaving and returning is what would bring up an app-open ad; with no fill the return must
    // show nothing.
    host->setInBackground(true);
    frames(1);
    host->setInBackground(false);
    frames(2);
    EXPECT_FALSE(onScreen());
    EXPECT_EQ(rewards(), 0);
}

TEST_F(AdsFixture, AnInstantlyFailingNetworkCostsAtMostOneRequestPerFrame) {
    knob("secondary.interstitial.fill", "0");
    knob("secondary.interstitial.latency", "0");
    startAndSettle();
    // Drops the start-up requests so that the count covers just the 60 frames.
    requests();
    frames(60);
    int asked = count(requests(), "secondary.load:video");
    // The lower bound proves that retries go on, at least one every two frames. The upper bound
    // fails if a retry is answered and repeated within the same frame.
    EXPECT_GE(asked, 30);
    EXPECT_LE(asked, 60);
}

TEST_F(AdsFixture, FailedInitialisationIsLoggedAndNotRetried) {
    knob("primary.fail-init");
    knob("secondary.fail-init");
    startAndSettle();
    Lines lines = log();
    EXPECT_EQ(count(lines, "Secondary network failed to initialize: INTERNAL_ERROR - Initialization failed."), 1);
    // The primary status is not examined: the continuation runs and its loads fail.
    EXPECT_EQ(count(lines, "Initialize Successfully..."), 1);
    // Matched by prefix because the text after it is not what this test pins down.
    EXPECT_EQ(countPrefix(lines, "HandleInterstitialFailedToLoad event received with message: "), 1);
    waitSeconds(2.0);
    Lines asked = requests();
    // Nothing was drained earlier, so this covers the whole run: without a completed
    // initialisation no secondary load is requested at all.
    EXPECT_EQ(countPrefix(asked, "secondary."), 0);
    EXPECT_FALSE(ads().IsSecondaryInterstitialAdLoaded);
    EXPECT_FALSE(ads().IsSecondaryRewardedAdLoaded);
    EXPECT_EQ(sim().stateJson()["secondary"]["options"]["initCalls"], 1);
}

TEST_F(AdsFixture, ASecondaryShowFailureReloadsThePlacementWithoutReward) {
    knob("secondary.rewarded.fail-show");
    startAndSettle();
    requests();
    ads().ShowSecondaryRewardedVideo();
    // Set by the request itself, before the failure is known.
    EXPECT_TRUE(ads().ComeFromOtherAd);
    frames(2);
    EXPECT_FALSE(onScreen());
    EXPECT_FALSE(ads().IsSecondaryRewardedAdLoaded);
    // The order matters: the failure callback clears the loaded flag and asks for the placement
    // again.
    EXPECT_EQ(requests(), (Lines{"secondary.show:rewardedVideo", "secondary.load:rewardedVideo"}));
    knob("secondary.rewarded.fail-show", "false");
    waitSeconds(0.6);
    EXPECT_TRUE(ads().IsSecondaryRewardedAdLoaded);
    EXPECT_EQ(rewards(), 0);
}

TEST_F(AdsFixture, AResumeWhileAnAdIsOnScreenKeepsTheGamePausedAndTheRewardWhole) {
    startAndSettle();
    ads().ShowPrimaryRewardeVideoAd();
    frames(2);
    for (int i = 0; i < 10; ++i) {
        // Even steps leave and odd steps return, so the pause is checked in both states; step 9
        // ends in the foreground.
        host->setInBackground(i % 2 == 0);
        frames(1);
        EXPECT_TRUE(engine.appPaused());
    }
    host->setInBackground(false);
    finish(true);
    waitSeconds(0.2);
    EXPECT_EQ(rewards(), 1);
    EXPECT_FALSE(engine.appPaused());
    EXPECT_FALSE(onScreen()) << "no app-open ad after the game's own video";
}

TEST_F(AdsFixture, AnAdClosedWhileTheAppIsAwayResumesOnlyWhenThePlayerReturns) {
    startAndSettle();
    ads().ShowSecondaryRewardedVideo();
    frames(2);
    host->setInBackground(true);
    // The ad ends while the app is in the background: the reward comes through at once, but the
    // resume waits for the return.
    finish(true);
    waitSeconds(0.2);
    EXPECT_EQ(rewards(), 1);
    EXPECT_TRUE(engine.appPaused());
    EXPECT_TRUE(ads().ComeFromOtherAd) << "no resume yet";
    host->setInBackground(false);
    frames(2);
    EXPECT_FALSE(engine.appPaused());
    EXPECT_FALSE(ads().ComeFromOtherAd);
    EXPECT_FALSE(onScreen());
}

TEST_F(AdsFixture, ASceneChangeUnderAFullScreenAdKeepsTheManagerAndItsReward) {
    startAndSettle();
    HalvornAds* manager = &ads();
    int raised = 0;  // heard by a listener that outlives the scene
    // Registered on the manager, which survives the scene change, so it hears a reward that the
    // scene's own counter misses.
    manager->OnRewardedVideoLoadedSuccfully.addListener(manager, [&] { ++raised; });
    ads().ShowSecondaryRewardedVideo();
    frames(2);
    engine.loadScene("Second");
    // Carries out the deferred scene load now, while the ad still covers the game.
    engine.flushDeferred();
    frames(5);
    EXPECT_TRUE(onScreen());
    finish(true);
    waitSeconds(0.2);
    EXPECT_EQ(HalvornAds::instance, manager);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(rewards(), 0) << "the new scene's listener had not started: the game was paused";
    EXPECT_FALSE(engine.appPaused());
}

TEST_F(AdsFixture, QuittingWithLoadsInFlightJoinsTheThreadsAndDropsTheCallbacks) {
    start();
    waitSeconds(0.7);  // initialised; every first load still in flight
    // Without callbacks in flight the shutdown below would prove nothing, hence the assertion.
    ASSERT_GT(sim().pendingCallbacks(), 0u);
    ads().ShowPrimaryBannerAd(ads_sdk::AdPosition::Top, ads_sdk::AdSize::mediumRectangle());
    host->shutdown();
    EXPECT_FALSE(host->running());
    frames(60);  // the game goes on without networks
    // Flags that are still false show that no load result reached the manager after the shutdown.
    EXPECT_FALSE(ads().IsSecondaryInterstitialAdLoaded);
    EXPECT_FALSE(ads().IsPrimaryInterstitialLoaded());
}

}  // namespace
}  // namespace sr::game::test
