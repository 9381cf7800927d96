// What the screens ask for, through the manager's ordered networks: the first
// network ready shows, a later one is asked only when an earlier one is not
// ready, and asking the primary network starts its load. The requests each
// offer makes, in order, are what `ads state` shows.
#include <nlohmann/json.hpp>

#include "AdsFixture.h"

namespace sr::game::test {
namespace {

// Checks the offers that screens make through the AdOffers interface: a rewarded video, an
// interstitial and the loading banner. The primary network is asked first, and asking it while it
// is not ready starts a load; the secondary one then stands in if it has an ad. The table test
// sets the fills before start-up, lets the first loads settle, discards their traffic and compares
// one offer's requests with the expected list. The remaining tests follow the load an offer leaves
// behind, the banner, and a manager without networks.
enum class Offer { Rewarded, Interstitial };

struct OfferCase {
    // Also the suffix of the generated test name, so it must be unique in the table and hold just
    // letters, digits and underscores.
    const char* label;
    Offer offer;
    bool primaryFills;
    bool secondaryFills;
    bool shown;
    const char* onScreen;  ///< "network.format", or null
    Lines asked;           ///< the offer's own requests, in order
};

// GoogleTest finds this by argument-dependent lookup and prints the label in failure messages
// instead of the raw bytes.
void PrintTo(const OfferCase& c, std::ostream* os) { *os << c.label; }

class Offers : public AdsFixture, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(Offers, TheFirstReadyNetworkShowsAndOnlyEarlierOnesAreAsked) {
    const OfferCase& c = GetParam();
    const std::string format = c.offer == Offer::Rewarded ? "rewarded" : "interstitial";
    // Set before the start because the start-up loads decide which network is ready when the offer
    // comes.
    knob("primary." + format + ".fill", c.primaryFills ? "1" : "0");
    knob("secondary." + format + ".fill", c.secondaryFills ? "1" : "0");
    startAndSettle();
    requests();
    log();

    AdOffers& offers = ads();
    bool shown = c.offer == Offer::Rewarded ? offers.ShowRewardedVideo() : offers.ShowInterstitial();
    EXPECT_EQ(shown, c.shown);
    // Read before another frame runs, so the list holds just what the call itself asked for,
    // without any later reload.
    EXPECT_EQ(requests(), c.asked);
    EXPECT_EQ(ads().ComeFromOtherAd, c.shown) << "set only by a show that was made";
    frames(2);
    auto overlay = sim().overlay();
    // An empty overlay and a null expectation both become "none", so the two sides compare as
    // strings.
    EXPECT_EQ(overlay ? overlay->network + "." + overlay->format : std::string("none"),
              c.onScreen ? c.onScreen : "none");
    EXPECT_EQ(countPrefix(log(), "Rewarded video is not ready"), 0) << "a network not ready is never told to show";
}

// In a falls_back row the primary start-up load got no fill, so the offer first requests a new
// primary load and then shows the secondary ad. In a none_ready row the secondary network adds no
// entry, because checking its readiness requests nothing.
INSTANTIATE_TEST_SUITE_P(
    BothOffers, Offers,
    ::testing::Values(
        OfferCase{"rewarded_primary_ready", Offer::Rewarded, true, true, true, "primary.rewarded",
                  {"primary.rewarded.show"}},
        OfferCase{"rewarded_falls_back", Offer::Rewarded, false, true, true, "secondary.rewarded",
                  {"primary.rewarded.load{npa=1}", "secondary.show:rewardedVideo"}},
        OfferCase{"rewarded_none_ready", Offer::Rewarded, false, false, false, nullptr,
                  {"primary.rewarded.load{npa=1}"}},
        OfferCase{"interstitial_primary_ready", Offer::Interstitial, true, true, true, "primary.interstitial",
                  {"primary.interstitial.show"}},
        OfferCase{"interstitial_falls_back", Offer::Interstitial, false, true, true, "secondary.interstitial",
                  {"primary.interstitial.load{npa=1}", "secondary.show:video"}},
        OfferCase{"interstitial_none_ready", Offer::Interstitial, false, false, false, nullptr,
                  {"primary.interstitial.load{npa=1}"}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(AdsFixture, ThePrimaryLoadAnOfferStartsServesTheNextOffer) {
    knob("primary.rewarded.fill", "0");
    startAndSettle();
    // The start-up load has already failed; from here a primary load succeeds, including the one
    // the next offer starts.
    knob("primary.rewarded.fill", "1");
    AdOffers& offers = ads();
    EXPECT_TRUE(offers.ShowRewardedVideo()) << "the secondary network stands in";
    finish(true);
    waitSeconds(0.6);  // the load the offer started has arrived meanwhile
    requests();
    EXPECT_TRUE(offers.ShowRewardedVideo());
    // A show without a load before it proves that the first offer's load is the one being used.
    EXPECT_EQ(requests(), (Lines{"primary.rewarded.show"}));
    finish(true);
    waitSeconds(0.2);
    EXPECT_EQ(rewards(), 2);
}

TEST_F(AdsFixture, TheLoadingBannerIsTheFirstBannerNetworksAndHides) {
    startAndSettle();
    requests();
    AdOffers& offers = ads();
    offers.ShowLoadingBanner();
    // The show follows the load directly, without waiting for the banner to arrive.
    EXPECT_EQ(requests(), (Lines{"primary.banner.load{npa=1}", "primary.banner.show"}));
    nlohmann::json banner = sim().stateJson()["primary"]["banner"];
    EXPECT_EQ(banner["showing"], true);
    EXPECT_EQ(banner["position"], "top");
    EXPECT_EQ(banner["size"], nlohmann::json::array({300, 250}));
    offers.HideLoadingBanner();
    EXPECT_EQ(sim().stateJson()["primary"]["banner"]["showing"], false);
    EXPECT_TRUE(requests().empty()) << "hiding asks nothing of any network";
}

TEST_F(AdsFixture, WithoutNetworksEveryOfferDeclinesQuietly) {
    // Shut down before the start, so the manager comes up with no network to talk to.
    host->shutdown();
    startAndSettle();
    AdOffers& offers = ads();
    EXPECT_FALSE(offers.ShowRewardedVideo());
    EXPECT_FALSE(offers.ShowInterstitial());
    offers.ShowLoadingBanner();
    offers.HideLoadingBanner();
    EXPECT_EQ(ads().PrimaryBannerAd, nullptr);
    // An offer checks readiness before it shows, so the flag stays clear, unlike after a direct
    // call to showPrimaryInterstitialAd().
    EXPECT_FALSE(ads().ComeFromOtherAd);
    EXPECT_TRUE(log().empty());
}

}  // namespace
}  // namespace sr::game::test
