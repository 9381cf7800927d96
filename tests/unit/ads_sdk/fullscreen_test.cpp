// Full-screen ads of both networks: they cover the game, pause and resume the
// host, end by the player's complete or skip, and report in a fixed order.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "AdsHarness.h"
#include "platform/device/Device.h"

namespace sr::ads_sdk::test {
namespace {

using Lines = std::vector<std::string>;

// Builds a fresh request with one extra on each call, so no two loads in these tests share a
// request object.
AdRequest npaRequest() { return AdRequest{}.addExtra("npa", "1"); }

// Starts a test with a rewarded ad that is loaded, watched under the prefix "r" and not yet shown.
// The fixture holds the ad in a shared_ptr, so a test can drop it at a chosen moment.
struct PrimaryRewardedFixture : Harness {
    PrimaryRewardedFixture() {
        initPrimary();
        rewarded = sim->primary().createRewarded("unit-r");
        watchRewarded(*rewarded, "r");
        rewarded->load(npaRequest());
        // Half a second is the default load latency, so the ad is ready when the constructor
        // returns.
        advance(0.5);
        // Throws away the lines of the initialisation and the load. The expected lists in the
        // tests can then begin with the effects of show().
        journal.take();
    }
    std::shared_ptr<RewardedAd> rewarded;
};

// Pins the complete order of a show. The reward comes before the host resumes, and the close is
// reported after it, so a game that resumes already has its reward.
TEST(FullScreenAds, PrimaryRewardedEndsEarnedThenResumeThenClosed) {
    PrimaryRewardedFixture h;
    h.rewarded->show();
    EXPECT_FALSE(h.rewarded->isLoaded());  // showing clears it
    EXPECT_EQ(h.sim->stateJson()["onScreen"], "primary.rewarded");
    h.frames(2);
    EXPECT_EQ(h.journal.take(), (Lines{"host.pause", "r.opening", "r.presented", "r.impression",
                                       "r.paid:USD:positive"}));
    h.advance(15.0);
    // nullopt means the ad was ended without an error. The state drops the ad at once, while the
    // earned, resume and closed lines still need frames to arrive.
    ASSERT_EQ(h.sim->finishOnScreen(true), std::nullopt);
    EXPECT_TRUE(h.sim->stateJson()["onScreen"].is_null());
    h.frames(2);
    EXPECT_EQ(h.journal.take(), (Lines{"r.earned", "host.resume", "r.closed", "r.dismissed"}));
}

// Runs both endings on both networks. The primary network has a separate earned event, while the
// secondary one puts the outcome into its completion callback.
TEST(FullScreenAds, RewardIsEarnedExactlyOnceAndOnlyWhenWatchedToTheEnd) {
    for (bool complete : {true, false}) {
        SCOPED_TRACE(complete ? "complete" : "skip");
        // Primary rewarded.
        PrimaryRewardedFixture p;
        p.rewarded->show();
        p.frames(2);
        // The argument alone decides between complete and skip. Only two frames have passed here,
        // yet true still earns the reward.
        p.sim->finishOnScreen(complete);
        p.advance(1.0);
        EXPECT_EQ(p.journal.count("r.earned"), complete ? 1 : 0);
        EXPECT_EQ(p.journal.count("r.closed"), 1);

        // Secondary rewarded placement: the completion state carries it.
        Harness s;
        SecondaryRecorder listener(s);
        listener.init();
        s.sim->secondary().load("rewardedVideo", &listener);
        s.advance(0.5);
        s.journal.take();
        s.sim->secondary().show("rewardedVideo", &listener);
        s.frames(2);
        s.sim->finishOnScreen(complete);
        s.advance(1.0);
        // The line ends in 1 for a completed show and in 0 for a skip. It comes before host.resume
        // in both cases.
        EXPECT_EQ(s.journal.take(),
                  (Lines{"host.pause", "secondary.showStart:rewardedVideo",
                         std::string("secondary.showComplete:rewardedVideo:") + (complete ? "1" : "0"),
                         "host.resume"}));
    }
}

// Both ads are ended with complete set to true, so a wrongly granted reward would add a line to
// the exact list below.
TEST(FullScreenAds, InterstitialNeverEarnsAndAppOpenIsShownOnce) {
    Harness h;
    h.initPrimary();
    auto interstitial = h.sim->primary().createInterstitial("unit-i");
    h.watch(*interstitial, "i");
    interstitial->load(npaRequest());
    std::shared_ptr<AppOpenAd> appOpen;
    // An app-open ad has no object before its load ends: the callback delivers it. The variable is
    // captured by reference and has to live until then.
    h.sim->primary().loadAppOpenAd("unit-a", ScreenOrientation::Landscape, AdRequest{},
                                   [&](std::shared_ptr<AppOpenAd> ad, std::optional<LoadError>) { appOpen = ad; });
    h.advance(0.5);
    // This stops the test before the null pointer would be dereferenced in the next line.
    ASSERT_NE(appOpen, nullptr);
    h.watch(*appOpen, "a");
    h.journal.take();

    interstitial->show();
    h.frame();
    h.sim->finishOnScreen(true);
    // Lets the interstitial close fully before the next show, since a second full-screen ad is
    // refused while one is up.
    h.advance(0.5);
    appOpen->show();
    h.frame();
    h.sim->finishOnScreen(true);
    h.advance(0.5);
    appOpen->show();  // used up
    h.advance(0.5);
    EXPECT_EQ(h.journal.take(),
              (Lines{"host.pause", "i.opening", "i.presented", "i.impression", "i.paid:USD:positive",
                     "host.resume", "i.closed", "i.dismissed",
                     "host.pause", "a.opening", "a.presented", "a.impression", "a.paid:USD:positive",
                     "host.resume", "a.closed", "a.dismissed",
                     "a.failedToPresent:The ad is not ready to be shown."}));
}

// The manager above hands callback effects to the main thread; the resume
// must land between the reward's effect and the close's effect there too.
TEST(FullScreenAds, EffectsHandedToTheMainThreadKeepTheEndOrder) {
    PrimaryRewardedFixture h;
    // The handlers run on an SDK thread and only queue their effect with executeInUpdate, which
    // later runs it on the main thread. The order under test is that of the queued effects, not of
    // the callbacks.
    h.rewarded->earnedReward.subscribe([&](const Reward&) {
        h.sim->primary().executeInUpdate([&] { h.journal.add("effect.earned"); });
    });
    h.rewarded->closed.subscribe([&] {
        h.sim->primary().executeInUpdate([&] { h.journal.add("effect.closed"); });
    });
    h.rewarded->show();
    h.sim->finishOnScreen(true);  // closed in its first frame
    h.advance(0.5);
    Lines effects;
    // The fixture's own watcher also writes "r." lines, which arrive straight from the callbacks
    // and are left out. rfind with position 0 can match only at the start, so it works as a prefix
    // test.
    for (const auto& line : h.journal.take()) {
        if (line.rfind("effect.", 0) == 0 || line.rfind("host.", 0) == 0) effects.push_back(line);
    }
    EXPECT_EQ(effects, (Lines{"host.pause", "effect.earned", "host.resume", "effect.closed"}));
}

// Covers two causes on each network, an ad that was never loaded and a forced failure. The
// expected lists hold no host.pause, which shows that a failed show leaves the game running.
TEST(FullScreenAds, ShowsThatCannotHappenFailAsynchronouslyWithoutPausing) {
    PrimaryRewardedFixture h;
    SecondaryRecorder listener(h);
    listener.init();
    h.sim->secondary().load("video", &listener);
    auto interstitial = h.sim->primary().createInterstitial("unit-i");
    h.watch(*interstitial, "i");
    h.advance(0.5);
    h.journal.take();

    interstitial->show();                              // never loaded
    h.sim->secondary().show("rewardedVideo", &listener);  // never loaded
    EXPECT_TRUE(h.journal.peek().empty());            // reported on the SDK thread, later
    h.frame();
    EXPECT_EQ(h.journal.take(), (Lines{"i.failedToPresent:The ad is not ready to be shown.",
                                       "secondary.showFailure:rewardedVideo:NOT_READY"}));

    // A flag knob accepts "true" and an empty value alike, and both switch the failure on.
    h.sim->setKnob("primary.rewarded.fail-show", "true");
    h.sim->setKnob("secondary.interstitial.fail-show", "");
    h.rewarded->show();
    h.sim->secondary().show("video", &listener);
    h.advance(0.5);
    EXPECT_EQ(h.journal.take(), (Lines{"r.failedToPresent:The ad failed to show.",
                                       "secondary.showFailure:video:VIDEO_PLAYER_ERROR"}));
    EXPECT_FALSE(h.rewarded->isLoaded());  // a failed show uses the ad up
    EXPECT_TRUE(h.sim->stateJson()["onScreen"].is_null());
    EXPECT_EQ(h.sim->finishOnScreen(true), "no ad on screen");
}

// The loser must get an error, must not pause the host a second time and must keep its loaded ad
// for a later show.
TEST(FullScreenAds, OnlyOneFullScreenAdAtATime) {
    PrimaryRewardedFixture h;
    SecondaryRecorder listener(h);
    listener.init();
    h.sim->secondary().load("video", &listener);
    h.advance(0.5);
    h.journal.take();
    h.rewarded->show();
    // No frame runs between the two shows, so the first ad has not reported anything yet. The
    // earlier request wins all the same.
    h.sim->secondary().show("video", &listener);
    h.frames(2);
    Lines lines = h.journal.take();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "secondary.showFailure:video:ALREADY_SHOWING"), 1);
    // The primary ad accounts for this one pause; a second would mean that the refused show had
    // touched the host too.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "host.pause"), 1);
    EXPECT_TRUE(h.sim->stateJson()["secondary"]["interstitial"]["loaded"].get<bool>());  // not used up
}

TEST(FullScreenAds, OverlayTracksTheAdOnScreenAndItsCountdown) {
    PrimaryRewardedFixture h;
    EXPECT_EQ(h.sim->overlay(), std::nullopt);
    h.rewarded->show();
    // Two seconds of a 15 second ad: elapsed is 2 and the countdown is 15 - 2 = 13. Time runs on
    // the virtual clock, so the small tolerance only covers rounding.
    h.advance(2.0);
    EXPECT_TRUE(h.sim->adOnScreen());  // from the show request on
    auto overlay = h.sim->overlay();
    ASSERT_TRUE(overlay.has_value());
    // The title is compared with the one for the current platform, which keeps this test
    // independent of the platform set.
    EXPECT_EQ(overlay->title, AdSimulation::overlayTitle(Device::platform()));
    EXPECT_EQ(overlay->network, "primary");
    EXPECT_EQ(overlay->format, "rewarded");
    EXPECT_EQ(overlay->placement, "unit-r");
    EXPECT_NEAR(overlay->elapsedSeconds, 2.0, 1e-9);
    EXPECT_NEAR(overlay->countdownSeconds, 13.0, 1e-9);
    EXPECT_TRUE(overlay->canClose);
    EXPECT_FALSE(overlay->watchedToEnd);
    // The click ends nothing: the ad stays up and is closed separately below. Its r.clicked line
    // is counted after the frames that deliver it.
    EXPECT_TRUE(h.sim->clickOnScreen());

    // Closing from the overlay before the end is a skip.
    ASSERT_EQ(h.sim->closeFromOverlay(), std::nullopt);
    h.advance(0.5);
    EXPECT_EQ(h.journal.count("r.clicked"), 1);
    EXPECT_EQ(h.journal.count("r.earned"), 0);

    // After the countdown it completes.
    h.rewarded->load(npaRequest());
    h.advance(0.5);
    h.rewarded->show();
    // Exactly the full duration. The ad does not close by itself at the end: the overlay is still
    // there, with watchedToEnd set, until closeFromOverlay() is called.
    h.advance(15.0);
    EXPECT_TRUE(h.sim->overlay()->watchedToEnd);
    // An exact comparison, so the countdown may not leave a rounding remainder or drop below zero.
    EXPECT_EQ(h.sim->overlay()->countdownSeconds, 0.0);
    ASSERT_EQ(h.sim->closeFromOverlay(), std::nullopt);
    h.advance(0.5);
    EXPECT_EQ(h.journal.count("r.earned"), 1);
    EXPECT_EQ(h.sim->closeFromOverlay(), "no ad on screen");
}


TEST(FullScreenAds, TheOverlaySaysClickOnTheDesktopAndTapOnAPhone) {
    struct Case {
        RuntimePlatform platform;
        const char* title;
    };
    for (Case c : {Case{RuntimePlatform::Desktop, "Ad \u2014 click to close"},
                   Case{RuntimePlatform::Android, "Ad \u2014 tap to close"},
                   Case{RuntimePlatform::IPhone, "Ad \u2014 tap to close"}}) {
        SCOPED_TRACE(c.title);
        // The platform is set through a static call and is shared by the whole test program, so it
        // outlives each fixture in this loop.
        Device::setPlatform(c.platform);
        PrimaryRewardedFixture h;
        EXPECT_FALSE(h.sim->adOnScreen());
        h.rewarded->show();
        ASSERT_TRUE(h.sim->overlay().has_value());
        EXPECT_EQ(h.sim->overlay()->title, c.title);
        ASSERT_EQ(h.sim->closeFromOverlay(), std::nullopt);
        EXPECT_FALSE(h.sim->adOnScreen());  // gone at once; the host's resume follows
    }
    // The loop ends on IPhone. Without this line the tests that run later in the same process
    // would start with that platform.
    Device::setPlatform(RuntimePlatform::Desktop);
}
// A show in progress has to run to its end without the owner. If it went silent like a dropped
// load, the host would stay paused.
TEST(FullScreenAds, AnAdDroppedByItsOwnerWhileOnScreenStillCloses) {
    PrimaryRewardedFixture h;
    h.rewarded->show();
    h.frame();
    // Gives up the fixture's reference while the ad is up. The simulation itself must keep what it
    // needs to report the close.
    h.rewarded.reset();
    h.sim->finishOnScreen(true);
    h.advance(0.5);
    Lines lines = h.journal.take();
    EXPECT_EQ(lines.back(), "r.dismissed");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "r.earned"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "host.resume"), 1);
}

// The app quits with loads, an init and a full-screen ad in flight: nothing
// is delivered afterwards, nothing leaks, the threads are joined, and ad
// objects that outlive the simulation are inert.
TEST(FullScreenAds, QuittingWithWorkInFlightIsClean) {
    auto h = std::make_unique<PrimaryRewardedFixture>();
    SecondaryRecorder listener(*h);
    // initialize() is called directly and given only one frame of its 0.5 s, so that it is still
    // unfinished when the simulation goes away.
    h->sim->secondary().initialize("1234567", false, &listener);
    h->rewarded->show();
    h->frame();
    auto interstitial = h->sim->primary().createInterstitial("unit-i");
    h->watch(*interstitial, "i");
    // Piles up a hundred load requests over both networks. No frame runs after them, so none can
    // have been delivered before the quit.
    for (int i = 0; i < 50; ++i) {
        interstitial->load(npaRequest());
        h->sim->secondary().load("video", &listener);
    }
    h->sim->finishOnScreen(true);
    // Proves that callbacks are really waiting; otherwise the silence checked at the end would
    // mean nothing.
    EXPECT_GT(h->sim->pendingCallbacks(), 0u);
    // Empties the journal of the lines from before the quit, so the last check sees only what
    // comes after it.
    h->journal.take();

    // Destroys the simulation while the test still holds the rewarded ad and the interstitial,
    // each with its subscriptions.
    h->sim.reset();
    h->executor.drain();  // host hooks posted before the quit find nothing to call
    // These calls reach ad objects whose simulation is gone. They must return without a crash, a
    // load or a failure line.
    interstitial->load(npaRequest());
    interstitial->show();
    h->rewarded->show();
    EXPECT_FALSE(interstitial->isLoaded());
    EXPECT_TRUE(h->journal.peek().empty());
}

}  // namespace
}  // namespace sr::ads_sdk::test
