// Start-up of the ad manager: what each network is given and asked for, in
// which order, for both placement-name sets; the single instance.
#include <nlohmann/json.hpp>

#include "AdsFixture.h"

namespace sr::game::test {
namespace {

// Verifies what start-up asks of the two networks and that it happens once per run. Settings go in
// through editorValues, start() builds the scene, and the clock is then stopped at chosen moments:
// after initialisation, and after the first loads. Placement names and the consent tag are checked
// for both values of their switches. The last tests reload scenes to show that one manager
// survives, and start it with no networks at all.
struct PlacementCase {
    bool useNewAdsString;
    const char* interstitial;
    const char* rewarded;
};

class PlacementNames : public AdsFixture, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(PlacementNames, NetworksInitialiseThenLoadTheirPlacementsInOrder) {
    const PlacementCase& c = GetParam();
    // Has to be in place before start(), because the placement names are chosen from this flag
    // during start-up.
    editorValues = [&](HalvornAds& a) { a.UseNewAdsString = c.useNewAdsString; };
    start();
    // Falls between initialisation at 0.5 s and the first load results at about 1.0 s, so requests
    // are visible but no ad is ready.
    waitSeconds(0.6);  // both SDKs initialised (0.5 s), loads requested
    EXPECT_EQ(requests(), (Lines{"primary.rewarded.load{npa=1}", "primary.interstitial.load{npa=1}",
                                 "primary.appOpen.load", std::string("secondary.load:") + c.interstitial,
                                 std::string("secondary.load:") + c.rewarded}));
    EXPECT_EQ(log(), (Lines{"Initialize Successfully...", "Secondary network initialized successfully."}));
    EXPECT_EQ(ads().secondaryVideoString, c.interstitial);
    EXPECT_EQ(ads().secondaryRewardedVideoString, c.rewarded);
    EXPECT_FALSE(ads().IsSecondaryInterstitialAdLoaded);

    // Brings the clock to 1.1 s, past the results due at about 1.0 s.
    waitSeconds(0.5);  // the loads arrive
    EXPECT_TRUE(ads().IsSecondaryInterstitialAdLoaded);
    EXPECT_TRUE(ads().IsSecondaryRewardedAdLoaded);
    EXPECT_TRUE(ads().IsPrimaryInterstitialLoaded());
    EXPECT_TRUE(ads().IsPrimaryRewardedVideoLoaded());
    EXPECT_TRUE(ads().IsAdAvailable());
    // Five loads arrived but two lines are logged: the app-open ad and the secondary placements
    // report no success here.
    EXPECT_EQ(log(), (Lines{"HandleRewardBasedVideoLoaded event received", "HandleInterstitialLoaded event received"}));
    // The primary readiness queries above would have started new loads had either ad not been
    // ready.
    EXPECT_TRUE(requests().empty()) << "a loaded object is not requested again";
}

// The switch replaces both names together; the other tests in this directory expect the names of
// the first row.
INSTANTIATE_TEST_SUITE_P(BothNameSets, PlacementNames,
                         ::testing::Values(PlacementCase{false, "video", "rewardedVideo"},
                                           PlacementCase{true, "Interstitial_Android", "Rewarded_Android"}));

struct FamilyCase {
    bool isForFamily;
    // Compared as text: the simulation reports this tag as a string, while the pause option is a
    // JSON boolean.
    const char* tag;
};
class FamilyTag : public AdsFixture, public ::testing::WithParamInterface<FamilyCase> {};

TEST_P(FamilyTag, RequestConfigurationIsNeverLeftUnspecified) {
    editorValues = [&](HalvornAds& a) { a.IsForFamily = GetParam().isForFamily; };
    startAndSettle();
    nlohmann::json state = sim().stateJson();
    EXPECT_EQ(state["primary"]["options"]["tagForUnderAgeOfConsent"], GetParam().tag);
    EXPECT_EQ(state["primary"]["options"]["iosAppPauseOnBackground"], true);
    EXPECT_EQ(state["secondary"]["options"]["gameId"], "savanna-rider-android");
    EXPECT_EQ(state["secondary"]["options"]["testMode"], false);
    // Holds in both rows, so the family switch does not change personalisation.
    EXPECT_TRUE(ads().IsPersonlizedAds);
}

INSTANTIATE_TEST_SUITE_P(BothValues, FamilyTag,
                         ::testing::Values(FamilyCase{false, "false"}, FamilyCase{true, "true"}));

TEST_F(AdsFixture, ALaterCopyDestroysItselfAndTheSdksInitialiseOncePerRun) {
    startAndSettle();
    HalvornAds* first = &ads();
    // Empties the request list, so that the check of state["requests"] at the end sees just what
    // the scene changes caused.
    requests();
    // Goes back to "First" as well, so a scene seen before is also covered.
    for (const char* scene : {"Second", "First", "Second"}) {
        engine.loadSceneNow(scene);
        // Longer than the 0.5 s initialisation, so a second one would have completed and requested
        // loads.
        waitSeconds(0.6);
        EXPECT_EQ(HalvornAds::instance, first) << scene;
        // A size of one shows that the copy built by the new scene is gone, not merely unused.
        EXPECT_EQ(engine.findAll<HalvornAds>(true).size(), 1u) << scene;
    }
    nlohmann::json state = sim().stateJson();
    EXPECT_EQ(state["primary"]["options"]["initCalls"], 1);
    EXPECT_EQ(state["secondary"]["options"]["initCalls"], 1);
    EXPECT_TRUE(state["requests"].empty()) << state["requests"].dump();
    EXPECT_TRUE(first->IsSecondaryInterstitialAdLoaded) << "the kept manager keeps its state";
}

TEST_F(AdsFixture, WithoutNetworksTheManagerStaysIdle) {
    host->shutdown();  // nothing installed, as in a scene test without the ads
    startAndSettle();
    EXPECT_FALSE(ads().IsPrimaryInterstitialLoaded());
    EXPECT_FALSE(ads().IsPrimaryRewardedVideoLoaded());
    ads().showPrimaryInterstitialAd();
    ads().ShowPrimaryRewardeVideoAd();
    ads().ShowPrimaryBannerAd(ads_sdk::AdPosition::Top, ads_sdk::AdSize::mediumRectangle());
    ads().ShowSecondaryinterstitialAd();
    // With no network installed, the banner call creates no object.
    EXPECT_EQ(ads().PrimaryBannerAd, nullptr);
    EXPECT_TRUE(ads().ComeFromOtherAd) << "set before the show, as always";
    EXPECT_TRUE(log().empty());
}

}  // namespace
}  // namespace sr::game::test
