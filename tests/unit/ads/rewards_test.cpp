// Full-screen ads of both networks through the manager: who is rewarded and
// how often, what is reloaded, the primary interstitial's replacement on
// every request, and the banner.
#include "AdsFixture.h"

#include <nlohmann/json.hpp>

namespace sr::game::test {
namespace {

// Follows full-screen ads of both networks from show to close, and the primary banner from request
// to hide. The table test runs one show per row and checks the reward count, the flag and pause
// state after closing, and the reload behaviour. The other tests look at what happens between
// shows: secondary placements reload themselves, while primary ads are requested again by a
// readiness query. Shows and closes report through callbacks, so frames must run between an action
// and the check of its effect.
enum class Source { PrimaryInterstitial, PrimaryRewarded, SecondaryInterstitial, SecondaryRewarded };

// Gives the "network.format" form used both by the overlay and by the primary network's request
// lines, where ".show" is appended to it.
const char* name(Source s) {
    switch (s) {
    case Source::PrimaryInterstitial: return "primary.interstitial";
    case Source::PrimaryRewarded: return "primary.rewarded";
    case Source::SecondaryInterstitial: return "secondary.interstitial";
    case Source::SecondaryRewarded: return "secondary.rewarded";
    }
    // Reached just for a value outside the enumerators. Leaving out a default case lets compilers
    // warn when a new enumerator is not handled.
    return "";
}

// Calls the manager's direct methods rather than the offers, so no readiness query of the test's
// own comes first and adds a load to the request list.
void show(HalvornAds& ads, Source s) {
    switch (s) {
    case Source::PrimaryInterstitial: ads.showPrimaryInterstitialAd(); break;
    case Source::PrimaryRewarded: ads.ShowPrimaryRewardeVideoAd(); break;
    case Source::SecondaryInterstitial: ads.ShowSecondaryinterstitialAd(); break;
    case Source::SecondaryRewarded: ads.ShowSecondaryRewardedVideo(); break;
    }
}

struct ShowCase {
    Source source;
    bool watchedToEnd;
    // Skips the one-second wait, so the ad is finished before any frame has run since the show.
    bool closedInItsFirstFrame;
    // Expected count, compared with both the scene's reward counter and the "user rewarded..." log
    // lines.
    int rewards;
};

class FullScreenShows : public AdsFixture, public ::testing::WithParamInterface<ShowCase> {};

TEST_P(FullScreenShows, OnlyARewardedVideoWatchedToTheEndRewardsAndExactlyOnce) {
    const ShowCase& c = GetParam();
    startAndSettle();
    log();
    requests();
    show(ads(), c.source);
    EXPECT_TRUE(ads().ComeFromOtherAd);
    if (!c.closedInItsFirstFrame) waitSeconds(1.0);
    // Stops the test here if no ad is up, because the overlay is dereferenced just below.
    ASSERT_TRUE(onScreen());
    auto overlay = sim().overlay();
    EXPECT_EQ(overlay->network + "." + overlay->format, name(c.source));
    finish(c.watchedToEnd);
    // Long enough for the close and reward callbacks, yet shorter than the 0.5 s latency, so a
    // reload is still under way when the checks run.
    waitSeconds(0.2);

    EXPECT_EQ(rewards(), c.rewards);
    // Rewards must be raised on the main thread, whichever thread the network reports from.
    EXPECT_EQ(engine.findAll<RewardCounter>().front()->offMainThread, 0);
    Lines lines = log();
    EXPECT_EQ(count(lines, "user rewarded..."), c.rewards);
    EXPECT_FALSE(engine.appPaused()) << "the game resumes when the ad closes";
    EXPECT_FALSE(ads().ComeFromOtherAd) << "the ad's own resume consumed it";
    EXPECT_FALSE(onScreen()) << "no app-open ad after the game's own ad";
    if (c.source == Source::PrimaryRewarded) {
        EXPECT_EQ(count(lines, "HandleRewardBasedVideoOpened event received"), 1);
        EXPECT_EQ(count(lines, "HandleRewardBasedVideoClosed event received"), 1);
    }
    if (c.source == Source::PrimaryInterstitial) {
        EXPECT_EQ(count(lines, "HandleInterstitialOpening event received"), 1);
    }

    // The secondary network loads the placement again at once; the primary
    // one waits for the next readiness query.
    Lines asked = requests();
    if (c.source == Source::SecondaryInterstitial) {
        // Counted rather than compared as a whole list, since the show request is in it too.
        EXPECT_EQ(count(asked, "secondary.load:video"), 1);
    }
    if (c.source == Source::SecondaryRewarded) {
        EXPECT_EQ(count(asked, "secondary.load:rewardedVideo"), 1);
    }
    if (c.source == Source::PrimaryInterstitial || c.source == Source::PrimaryRewarded) {
        // The whole list is compared: one show, with no reload and no app-open request beside it.
        EXPECT_EQ(asked, (Lines{std::string(name(c.source)) + ".show"}));
    }
    // Outlasts the 0.5 s latency, so the reload has arrived and a delayed duplicate reward would
    // have been counted.
    waitSeconds(0.6);
    EXPECT_EQ(rewards(), c.rewards) << "no late second reward";
}

// The rows separate the two conditions for a reward. A rewarded video completed in its first frame
// still gives 1, a skipped one gives 0, and an interstitial gives 0 even when watched to the end.
INSTANTIATE_TEST_SUITE_P(
    EveryFormat, FullScreenShows,
    ::testing::Values(ShowCase{Source::PrimaryRewarded, true, false, 1},
                      ShowCase{Source::PrimaryRewarded, false, false, 0},
                      ShowCase{Source::PrimaryRewarded, true, true, 1},
                      ShowCase{Source::SecondaryRewarded, true, false, 1},
                      ShowCase{Source::SecondaryRewarded, false, false, 0},
                      ShowCase{Source::SecondaryRewarded, true, true, 1},
                      ShowCase{Source::PrimaryInterstitial, true, false, 0},
                      ShowCase{Source::SecondaryInterstitial, true, false, 0},
                      ShowCase{Source::SecondaryInterstitial, false, true, 0}));

TEST_F(AdsFixture, SecondaryPlacementFlagsFollowTheirCycle) {
    startAndSettle();
    ads().ShowSecondaryRewardedVideo();
    EXPECT_TRUE(ads().IsSecondaryRewardedAdLoaded) << "cleared by the show's start, not by the request";
    // Lets the show-start callback arrive, which is what clears the flag.
    frames(2);
    EXPECT_FALSE(ads().IsSecondaryRewardedAdLoaded);
    EXPECT_TRUE(ads().IsSecondaryInterstitialAdLoaded) << "the other placement is untouched";
    // Skipped on purpose: the placement must reload although no reward was earned.
    finish(false);
    waitSeconds(0.6);
    EXPECT_TRUE(ads().IsSecondaryRewardedVideoLoaded());
}

TEST_F(AdsFixture, RewardedNotReadyOnlyLogsAndLeavesComeFromOtherAd) {
    start();
    // One frame is well short of the 0.5 s initialisation, so nothing can be loaded yet.
    frames(1);
    ads().ShowSecondaryRewardedVideo();
    EXPECT_FALSE(ads().ComeFromOtherAd);
    EXPECT_EQ(log(), (Lines{"Rewarded video is not ready at the moment! Please try again later!"}));
    ads().ShowPrimaryRewardeVideoAd();  // before the SDK initialised: nothing
    EXPECT_FALSE(ads().ComeFromOtherAd);
    // After initialisation these queries would start loads; before it they must not, as the empty
    // request list below confirms.
    EXPECT_FALSE(ads().IsPrimaryRewardedVideoLoaded());
    EXPECT_FALSE(ads().IsPrimaryInterstitialLoaded());
    frames(1);
    EXPECT_TRUE(requests().empty());
}

TEST_F(AdsFixture, InterstitialQueriesReplaceTheObjectAndOnlyTheLastLoadCounts) {
    startAndSettle();
    // Uses up the interstitial loaded at start-up, so the next query finds nothing ready.
    ads().showPrimaryInterstitialAd();
    frames(2);
    finish(true);
    waitSeconds(0.2);
    log();
    requests();
    auto shown = ads().PrimaryInterstitial;

    EXPECT_FALSE(ads().IsPrimaryInterstitialLoaded()) << "the first query after a show";
    auto first = ads().PrimaryInterstitial;
    EXPECT_FALSE(ads().IsPrimaryInterstitialLoaded()) << "a query while loading";
    auto second = ads().PrimaryInterstitial;
    EXPECT_NE(first, shown);
    EXPECT_NE(second, first);
    // Each of the two queries made a new object and a load of its own.
    EXPECT_EQ(requests(), (Lines{"primary.interstitial.load{npa=1}", "primary.interstitial.load{npa=1}"}));

    auto discardedBefore = sim().discardedCallbacks();
    waitSeconds(0.6);
    // Two loads were in flight but one event is logged; the other result shows up in the
    // simulation's discarded count instead.
    EXPECT_EQ(log(), (Lines{"HandleInterstitialLoaded event received"})) << "the abandoned load is not reported";
    EXPECT_GT(sim().discardedCallbacks(), discardedBefore);
    EXPECT_TRUE(ads().IsPrimaryInterstitialLoaded());
    // A query that finds the ad loaded leaves the object in place.
    EXPECT_EQ(ads().PrimaryInterstitial, second);
}

TEST_F(AdsFixture, TheRewardedObjectIsReusedAndLoadedAgainByTheNextQuery) {
    startAndSettle();
    // Kept for the comparison at the end: unlike the interstitial, this object must be the same
    // one after a show and a reload.
    auto rewarded = ads().PrimaryRewardBasedVideoAd;
    ads().ShowPrimaryRewardeVideoAd();
    frames(2);
    finish(true);
    waitSeconds(0.2);
    requests();
    EXPECT_FALSE(ads().IsPrimaryRewardedVideoLoaded());
    // Closing the video requested nothing; the query just above started this load.
    EXPECT_EQ(requests(), (Lines{"primary.rewarded.load{npa=1}"}));
    waitSeconds(0.6);
    EXPECT_TRUE(ads().IsPrimaryRewardedVideoLoaded());
    EXPECT_EQ(ads().PrimaryRewardBasedVideoAd, rewarded);
}

TEST_F(AdsFixture, AFailedPrimaryLoadIsLoggedAndRetriedOnlyByTheNextQuery) {
    knob("primary.interstitial.fill", "0");
    knob("primary.rewarded.fill", "0");
    startAndSettle();
    Lines lines = log();
    EXPECT_EQ(count(lines, "HandleInterstitialFailedToLoad event received with message: No fill."), 1);
    EXPECT_EQ(count(lines, "HandleRewardBasedVideoFailedToLoad event received with message: No fill."), 1);
    requests();
    // Four latency periods, time enough for a self-made retry to show.
    waitSeconds(2.0);
    EXPECT_TRUE(requests().empty()) << "nothing retries by itself";
    EXPECT_FALSE(ads().IsPrimaryInterstitialLoaded());
    EXPECT_FALSE(ads().IsPrimaryRewardedVideoLoaded());
    // The failed queries return false but each starts a load, in the order they were called.
    EXPECT_EQ(requests(), (Lines{"primary.interstitial.load{npa=1}", "primary.rewarded.load{npa=1}"}));
}

TEST_F(AdsFixture, InterstitialShowFailureStillSetsComeFromOtherAd) {
    knob("primary.interstitial.fail-show");
    startAndSettle();
    ads().showPrimaryInterstitialAd();
    waitSeconds(0.2);
    EXPECT_FALSE(onScreen());
    // The flag is set on the request and cleared by the resume after an ad. A failed show never
    // pauses the app, so no resume comes to clear it.
    EXPECT_TRUE(ads().ComeFromOtherAd);
    EXPECT_FALSE(engine.appPaused()) << "the app never left";
}

TEST_F(AdsFixture, TheBannerIsRequestedOnceAndKeepsItsFirstGeometry) {
    startAndSettle();
    requests();
    ads().ShowPrimaryBannerAd(ads_sdk::AdPosition::Top, ads_sdk::AdSize::mediumRectangle());
    auto banner = ads().PrimaryBannerAd;
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->position(), ads_sdk::AdPosition::Top);
    EXPECT_EQ(banner->size(), (ads_sdk::AdSize{300, 250}));
    waitSeconds(0.6);
    ads().HidePrimaryBannerAd();
    // Position and size differ from the first call on purpose; the existing banner must ignore
    // them.
    ads().ShowPrimaryBannerAd(ads_sdk::AdPosition::Bottom, ads_sdk::AdSize::banner());
    EXPECT_EQ(ads().PrimaryBannerAd, banner);
    // One load for two shows: the second call shows the existing banner again, and hiding it
    // leaves no request.
    EXPECT_EQ(requests(), (Lines{"primary.banner.load{npa=1}", "primary.banner.show", "primary.banner.show"}));
    nlohmann::json state = sim().stateJson()["primary"]["banner"];
    EXPECT_EQ(state["showing"], true);
    EXPECT_EQ(state["position"], "top");
    EXPECT_EQ(state["size"], nlohmann::json::array({300, 250}));
    ads().HidePrimaryBannerAd();
    EXPECT_EQ(sim().stateJson()["primary"]["banner"]["showing"], false);
    waitSeconds(2.0);
    EXPECT_TRUE(requests().empty()) << "never reloaded by the manager";
}

}  // namespace
}  // namespace sr::game::test
