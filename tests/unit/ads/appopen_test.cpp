// The app-open ad: shown on a plain return to the game, never after the
// game's own full-screen ads, only while fresh (under 4 hours), once at a
// time, and loaded again exactly once after each dismissal.
#include "AdsFixture.h"

namespace sr::game::test {
namespace {

constexpr double kHour = 3600.0;

struct AppOpen : AdsFixture {
    /// The player leaves the game and comes back.
    void leaveAndReturn() {
        // One frame runs in the background and two after the return, so the pause and the resume
        // each get frames to take effect before a test looks.
        host->setInBackground(true);
        frames(1);
        host->setInBackground(false);
        frames(2);
    }
    bool appOpenOnScreen() {
        auto overlay = sim().overlay();
        // onScreen() is true for any ad, so network and format are checked to tell the app-open ad
        // from the game's own.
        return overlay && overlay->network == "primary" && overlay->format == "appOpen";
    }
};

TEST_F(AppOpen, AResumeBeforeAnyAdHasLoadedShowsAndRequestsNothing) {
    start();
    // Six frames are 0.1 s, well short of the 1.1 s that startAndSettle() allows for initialising
    // and the first loads.
    frames(6);
    leaveAndReturn();
    EXPECT_FALSE(onScreen());
    EXPECT_TRUE(requests().empty());
    EXPECT_TRUE(log().empty());
}

TEST_F(AppOpen, APlainReturnShowsTheHeldAdAndItsHandlersLog) {
    startAndSettle();
    // Both are emptied here so that the checks below see only what the return causes.
    log();
    requests();
    leaveAndReturn();
    ASSERT_TRUE(appOpenOnScreen());
    EXPECT_TRUE(ads().isShowingAd);
    EXPECT_TRUE(engine.appPaused()) << "the ad covers the game";
    Lines lines = log();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Displayed app open ad");
    EXPECT_EQ(lines[1], "Recorded ad impression");
    EXPECT_TRUE(lines[2].starts_with("Received paid event. (currency: USD, value: ")) << lines[2];
    EXPECT_NE(lines[2].back(), ')') << "the line has no closing parenthesis";
    EXPECT_EQ(requests(), (Lines{"primary.appOpen.show"}));
}

// Two returns happen with the ad up, the player's own and the one the dismissal brings, and
// neither may ask for another show.
TEST_F(AppOpen, AResumeWhileTheAdIsDisplayedDoesNotShowItAgain) {
    startAndSettle();
    leaveAndReturn();
    ASSERT_TRUE(ads().isShowingAd);
    requests();
    leaveAndReturn();  // the game stays paused behind the ad
    EXPECT_TRUE(engine.appPaused());
    finish(false);     // its resume arrives while isShowingAd still holds
    waitSeconds(0.1);
    EXPECT_FALSE(ads().isShowingAd);
    EXPECT_FALSE(engine.appPaused());
    Lines asked = requests();
    EXPECT_EQ(count(asked, "primary.appOpen.show"), 0);
    EXPECT_EQ(count(asked, "primary.appOpen.load"), 1);
}

TEST_F(AppOpen, ExactlyOneReloadAfterDismissalAndTheNextReturnShowsTheNewAd) {
    startAndSettle();
    leaveAndReturn();
    auto first = ads().appOpenAd;
    requests();
    log();
    finish(true);
    waitSeconds(0.1);
    EXPECT_EQ(log(), (Lines{"Closed app open ad"}));
    EXPECT_EQ(ads().appOpenAd, nullptr);
    // At 0.1 s the old ad is gone and the new one has not arrived; 0.6 s more lets it load. The
    // requests were not taken in between, so the single load counts for the whole 0.7 s.
    waitSeconds(0.6);
    EXPECT_EQ(requests(), (Lines{"primary.appOpen.load"}));
    ASSERT_NE(ads().appOpenAd, nullptr);
    EXPECT_NE(ads().appOpenAd, first);
    leaveAndReturn();
    EXPECT_TRUE(appOpenOnScreen());
}

// The parameter is the case number in the switch: 0 and 1 are the primary network's interstitial
// and rewarded ads, 2 and 3 the secondary's.
class AfterOwnAd : public AppOpen, public ::testing::WithParamInterface<int> {};

TEST_P(AfterOwnAd, TheReturnFromTheGamesOwnAdShowsNoAppOpenAdButTheNextOneDoes) {
    startAndSettle();
    switch (GetParam()) {
    case 0: ads().showPrimaryInterstitialAd(); break;
    case 1: ads().ShowPrimaryRewardeVideoAd(); break;
    case 2: ads().ShowSecondaryinterstitialAd(); break;
    case 3: ads().ShowSecondaryRewardedVideo(); break;
    }
    frames(2);
    ASSERT_TRUE(onScreen());
    // The flag is up while the game's own ad covers the screen. The resume that follows uses it up
    // instead of showing an app-open ad, so only the later return shows one.
    ASSERT_TRUE(ads().ComeFromOtherAd);
    finish(true);
    waitSeconds(0.2);
    EXPECT_FALSE(onScreen());
    EXPECT_FALSE(ads().ComeFromOtherAd) << "cleared by the resume";
    leaveAndReturn();
    EXPECT_TRUE(appOpenOnScreen());
}

INSTANTIATE_TEST_SUITE_P(EachOwnFormat, AfterOwnAd, ::testing::Values(0, 1, 2, 3));

// With no ad on screen there is no dismissal and no resume to clear the flag. The first real
// return clears it and shows nothing; the second shows the ad.
TEST_F(AppOpen, AFailedOwnShowLeavesComeFromOtherAdForTheNextRealReturn) {
    knob("secondary.interstitial.fail-show");
    startAndSettle();
    ads().ShowSecondaryinterstitialAd();
    waitSeconds(0.2);
    EXPECT_FALSE(onScreen());
    EXPECT_TRUE(ads().ComeFromOtherAd);
    leaveAndReturn();
    EXPECT_FALSE(onScreen()) << "this return is taken for the return from the ad";
    EXPECT_FALSE(ads().ComeFromOtherAd);
    leaveAndReturn();
    EXPECT_TRUE(appOpenOnScreen());
}

struct AgeCase {
    double hours;
    bool shown;
};
class Freshness : public AppOpen, public ::testing::WithParamInterface<AgeCase> {};

TEST_P(Freshness, AnAdIsShownOnlyWhileUnderFourHoursOldAndNeverReplaced) {
    startAndSettle();
    requests();
    // Moves the wall clock without running frames, so the ad ages by hours while the game advances
    // no further.
    sim().advanceWallClock(GetParam().hours * kHour);
    EXPECT_EQ(ads().IsAdAvailable(), GetParam().shown);
    leaveAndReturn();
    EXPECT_EQ(appOpenOnScreen(), GetParam().shown);
    // A shown ad ends the case here. For an expired one, three more returns and a second of frames
    // must bring neither a show nor a load.
    if (GetParam().shown) return;
    for (int i = 0; i < 3; ++i) leaveAndReturn();
    waitSeconds(1.0);
    EXPECT_FALSE(onScreen());
    EXPECT_TRUE(requests().empty()) << "an expired ad is never replaced";
    EXPECT_NE(ads().appOpenAd, nullptr) << "and stays held";
}

// The first case is 3 h 59 min, or 14340 s, just under the limit of 14400 s; the second adds
// exactly 14400 s.
INSTANTIATE_TEST_SUITE_P(AroundFourHours, Freshness,
                         ::testing::Values(AgeCase{3.0 + 59.0 / 60.0, true}, AgeCase{4.0, false},
                                           AgeCase{30.0, false}));

TEST_F(AppOpen, ALoadErrorEndsAppOpenAdsForTheRun) {
    knob("primary.appOpen.fill", "0");
    startAndSettle();
    EXPECT_EQ(count(log(), "Failed to load the ad. (reason: No fill.)"), 1);
    // With fill restored a new load could succeed, so the empty request list shows that none was
    // tried, not that one failed.
    knob("primary.appOpen.fill", "1");
    requests();
    for (int i = 0; i < 3; ++i) leaveAndReturn();
    waitSeconds(2.0);
    EXPECT_FALSE(onScreen());
    EXPECT_TRUE(requests().empty());
}

// The knob makes the show fail, not the load, so an ad is held when the player returns. The reload
// is requested within the same three frames but has not arrived yet, hence the null appOpenAd.
TEST_F(AppOpen, AFailedPresentationDropsTheAdAndLoadsOneNew) {
    knob("primary.appOpen.fail-show");
    startAndSettle();
    log();
    requests();
    leaveAndReturn();
    Lines lines = log();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].starts_with("Failed to present the ad (reason: ")) << lines[0];
    EXPECT_EQ(ads().appOpenAd, nullptr);
    EXPECT_FALSE(ads().isShowingAd);
    EXPECT_EQ(requests(), (Lines{"primary.appOpen.show", "primary.appOpen.load"}));
}

TEST_F(AppOpen, APauseResumeStormShowsTheAdOnce) {
    startAndSettle();
    log();
    requests();
    for (int i = 0; i < 1000; ++i) {
        host->setInBackground(true);
        host->setInBackground(false);
        // Frames run only at i = 0, 100, up to 900, ten in all, so nearly every pause and resume
        // pair falls between two frames.
        if (i % 100 == 0) frames(1);
    }
    frames(2);
    EXPECT_TRUE(appOpenOnScreen());
    EXPECT_EQ(requests(), (Lines{"primary.appOpen.show"}));
    finish(false);
    // Long enough for the reload after the dismissal. A resume left over from the storm would show
    // the new ad, and the counts below would catch it.
    waitSeconds(0.7);
    Lines lines = log();
    EXPECT_EQ(count(lines, "Displayed app open ad"), 1);
    EXPECT_EQ(count(lines, "Closed app open ad"), 1);
    EXPECT_EQ(countPrefix(lines, "Failed"), 0);
    EXPECT_EQ(requests(), (Lines{"primary.appOpen.load"}));
    EXPECT_FALSE(engine.appPaused());
}

}  // namespace
}  // namespace sr::game::test
