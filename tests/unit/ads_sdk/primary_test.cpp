// The simulated primary network: initialisation, loads by fill and latency,
// dropped ad objects, the banner, app-open freshness and the request record.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "AdsHarness.h"

namespace sr::ads_sdk::test {
namespace {

using Lines = std::vector<std::string>;

// The anonymous namespace gives this file its own copy, so it does not clash at link time with the
// function of the same name in fullscreen_test.cpp. The request record shows its extra as {npa=1}.
AdRequest npaRequest() { return AdRequest{}.addExtra("npa", "1"); }

// Checks both sides of the 0.5 s boundary, one frame before it and on it, so a latency that is one
// frame off in either direction fails.
TEST(PrimarySdk, InitialisationCompletesOnAnSdkThreadAfterItsLatency) {
    Harness h;
    h.sim->primary().initialize([&](const InitializationStatus& s) {
        h.note(s.succeeded ? "init.ok" : "init.failed");
    });
    h.frames(29);  // 0.483 s
    EXPECT_TRUE(h.journal.peek().empty());
    EXPECT_FALSE(h.sim->stateJson()["primary"]["initialised"].get<bool>());
    h.frame();  // 0.5 s
    EXPECT_EQ(h.journal.take(), Lines{"init.ok"});
    // The count goes up for a callback that ran on a thread other than the main one. A value of 1
    // says that the single init callback did.
    EXPECT_EQ(h.offMainThread.load(), 1);
    auto state = h.sim->stateJson()["primary"];
    EXPECT_TRUE(state["initialised"].get<bool>());
    EXPECT_EQ(state["options"]["initCalls"], 1);
}

TEST(PrimarySdk, ExecuteInUpdateRunsOnTheMainThreadAtTheNextDrain) {
    Harness h;
    // A default-constructed id belongs to no thread, so the comparison at the end also fails if
    // the queued function never ran.
    std::thread::id ranOn;
    // The outer callback runs on an SDK thread. The function it queues must wait for the main
    // thread's drain, which advance() reaches within the same half second.
    h.sim->primary().initialize([&](const InitializationStatus&) {
        h.sim->primary().executeInUpdate([&] { ranOn = std::this_thread::get_id(); });
    });
    h.advance(0.5);
    EXPECT_EQ(ranOn, h.mainThread);
}

// A failed initialisation does not make the network unusable to call. Ads can still be created and
// loaded, and the error comes back through the load's own failure callback.
TEST(PrimarySdk, FailedInitialisationReportsFailureAndLoadsThenFail) {
    Harness h;
    // The empty value switches the flag on. It must be set before initPrimary(), which runs the
    // initialisation to its result.
    ASSERT_EQ(h.sim->setKnob("primary.fail-init", ""), std::nullopt);
    h.initPrimary();
    EXPECT_EQ(h.journal.take(), Lines{"primary.init.failed"});
    EXPECT_FALSE(h.sim->stateJson()["primary"]["initialised"].get<bool>());

    auto ad = h.sim->primary().createInterstitial("unit-i");
    h.watchLoads(*ad, "i");
    ad->load(npaRequest());
    h.advance(0.5);
    EXPECT_EQ(h.journal.take(), Lines{"i.loadFailed:Internal error: the SDK is not initialised."});
    EXPECT_FALSE(ad->isLoaded());
}

// Each format fills or not by its own knob; a failed load reports its message.
TEST(PrimarySdk, LoadsFillByTheirFormatsFillKnob) {
    // Fill is used only at its two ends, 1 for a sure load and 0 for a sure failure, so no row
    // depends on the random generator.
    struct Case { const char* format; const char* fill; bool loads; };
    for (Case c : {Case{"interstitial", "1", true}, Case{"interstitial", "0", false},
                   Case{"rewarded", "1", true}, Case{"rewarded", "0", false},
                   Case{"banner", "1", true}, Case{"banner", "0", false},
                   Case{"appOpen", "1", true}, Case{"appOpen", "0", false}}) {
        SCOPED_TRACE(std::string(c.format) + " fill " + c.fill);
        Harness h;
        h.initPrimary();
        h.journal.take();
        ASSERT_EQ(h.sim->setKnob(std::string("primary.") + c.format + ".fill", c.fill), std::nullopt);
        std::string format = c.format;
        // The formats have no common type here, so the ad is held as shared_ptr<void>, which still
        // destroys it by its real type. It must be held past its branch: a dropped ad loses its
        // load callback.
        std::shared_ptr<void> keep;
        std::function<bool()> isLoaded;
        if (format == "interstitial" || format == "rewarded") {
            // Interstitial and rewarded ads share this base, which is enough to watch and load
            // either one.
            std::shared_ptr<LoadableFullScreenAd> ad;
            if (format == "interstitial") ad = h.sim->primary().createInterstitial("u");
            else ad = h.sim->primary().createRewarded("u");
            h.watchLoads(*ad, "ad");
            ad->load(npaRequest());
            isLoaded = [ad] { return ad->isLoaded(); };
            keep = ad;
        } else if (format == "banner") {
            auto banner = h.sim->primary().createBanner("u", AdSize::mediumRectangle(), AdPosition::Top);
            banner->loaded.subscribe([&] { h.note("ad.loaded"); });
            banner->failedToLoad.subscribe([&](const LoadError& e) { h.note("ad.loadFailed:" + e.message); });
            banner->load(npaRequest());
            isLoaded = [banner] { return banner->isLoaded(); };
            keep = banner;
        } else {
            // A slot shared by the load callback, which fills it later, and by isLoaded, which
            // reads it. A plain local would be gone by then, as this branch ends before the load
            // does.
            auto held = std::make_shared<std::shared_ptr<AppOpenAd>>();
            h.sim->primary().loadAppOpenAd("u", ScreenOrientation::Landscape, AdRequest{},
                                           [&h, held](std::shared_ptr<AppOpenAd> ad, std::optional<LoadError> e) {
                *held = ad;
                h.note(e ? "ad.loadFailed:" + e->message : "ad.loaded");
            });
            // After a failed load the slot holds a null pointer, so it is tested before the ad is
            // asked.
            isLoaded = [held] { return *held && (*held)->isLoaded(); };
        }
        h.advance(0.5);
        EXPECT_EQ(h.journal.take(), Lines{c.loads ? "ad.loaded" : "ad.loadFailed:No fill."});
        EXPECT_EQ(isLoaded(), c.loads);
        EXPECT_EQ(h.offMainThread.load(), 2);  // the init and the load
    }
}

// Each call builds its own harness from the seed, so runs share no random state. The result is a
// string of 64 characters, 1 for a filled load and 0 for one without fill.
TEST(PrimarySdk, PartialFillIsTheSameUnderTheSameSeed) {
    auto outcomes = [](std::uint64_t seed) {
        Harness h(seed);
        h.initPrimary();
        h.sim->setKnob("primary.interstitial.fill", "0.5");
        std::string pattern;
        auto ad = h.sim->primary().createInterstitial("u");
        for (int i = 0; i < 64; ++i) {
            ad->load(npaRequest());
            // Each load is finished before the next begins. A new load on the same object
            // supersedes the one in flight, and the pattern would lose results.
            h.advance(0.5);
            pattern += ad->isLoaded() ? '1' : '0';
        }
        return pattern;
    };
    std::string first = outcomes(7);
    EXPECT_EQ(first, outcomes(7));
    EXPECT_NE(first, outcomes(8));
    // With a fill of 0.5, 32 fills are expected with a standard deviation of 4, so both limits lie
    // four deviations away. The seed is fixed, so the count is the same on each run.
    auto fills = std::count(first.begin(), first.end(), '1');
    EXPECT_GT(fills, 16);  // about half of 64
    EXPECT_LT(fills, 48);
}

// Two seconds are 120 frames: after 119 the clock stands at 1.983 s and the ad must still be
// loading.
TEST(PrimarySdk, LoadLatencyIsKeptOnTheVirtualClock) {
    Harness h;
    h.initPrimary();
    ASSERT_EQ(h.sim->setKnob("primary.rewarded.latency", "2"), std::nullopt);
    auto ad = h.sim->primary().createRewarded("u");
    h.watchRewarded(*ad, "r");
    ad->load(npaRequest());
    h.frames(119);
    EXPECT_FALSE(ad->isLoaded());
    h.frame();  // exactly 2 s after the request
    EXPECT_TRUE(ad->isLoaded());
    EXPECT_EQ(h.journal.take(), (Lines{"primary.init.ok", "r.loaded"}));

    // No latency still reports on the next tick, never inside load().
    h.sim->setKnob("primary.rewarded.latency", "0");
    // The ad is still loaded from before, and loading it again is allowed and reported anew.
    ad->load(npaRequest());
    EXPECT_TRUE(h.journal.peek().empty());
    h.frame();
    EXPECT_EQ(h.journal.take(), Lines{"r.loaded"});
}

// A manager that drops an ad object mid-load (a new interstitial request
// replaces the loading one) must never hear from it again.
TEST(PrimarySdk, LateCallbacksOfDroppedOrSupersededAdsAreDiscarded) {
    Harness h;
    h.initPrimary();
    h.journal.take();

    // Three ways to make a load stale follow: the object is released, the object is destroyed
    // while still held, and a newer load replaces the old one.
    auto dropped = h.sim->primary().createInterstitial("u");
    h.watchLoads(*dropped, "dropped");
    dropped->load(npaRequest());
    auto destroyed = h.sim->primary().createRewarded("u");
    h.watchRewarded(*destroyed, "destroyed");
    destroyed->load(npaRequest());
    auto reloaded = h.sim->primary().createInterstitial("u");
    h.watchLoads(*reloaded, "reloaded");
    reloaded->load(npaRequest());
    h.frames(10);
    reloaded->load(npaRequest());  // supersedes the first load
    dropped.reset();
    destroyed->destroy();

    // The newer load began at frame 10 and ends at frame 40, so these 60 frames cover it as well
    // as the three stale ones.
    h.advance(1.0);
    EXPECT_EQ(h.journal.take(), Lines{"reloaded.loaded"});
    // One discarded callback each for the dropped ad, the destroyed ad and the first load of the
    // reloaded ad. Counting them shows that they did come due and were held back.
    EXPECT_EQ(h.sim->discardedCallbacks(), 3u);
    EXPECT_FALSE(destroyed->isLoaded());
    destroyed->show();  // a destroyed ad does nothing, says nothing
    h.advance(0.5);
    EXPECT_TRUE(h.journal.peek().empty());
}

// The banner has a rectangle only while it is both shown and loaded. The test reaches that state
// by showing first and loading second.
TEST(PrimarySdk, BannerIsAMediumRectangleAtTheTopWhileShown) {
    Harness h;
    h.initPrimary();
    auto banner = h.sim->primary().createBanner("unit-b", AdSize::mediumRectangle(), AdPosition::Top);
    banner->load(npaRequest());
    banner->show();
    EXPECT_EQ(h.sim->bannerRect(1280, 720), std::nullopt);  // shown, still loading
    h.advance(0.5);
    auto rect = h.sim->bannerRect(1280, 720);
    ASSERT_TRUE(rect.has_value());
    // Centred across the screen: (1280 - 300) / 2 = 490. The top position puts y at 0.
    EXPECT_FLOAT_EQ(rect->xDp, 490);
    EXPECT_FLOAT_EQ(rect->yDp, 0);
    EXPECT_FLOAT_EQ(rect->widthDp, 300);
    EXPECT_FLOAT_EQ(rect->heightDp, 250);
    auto state = h.sim->stateJson()["primary"]["banner"];
    // A braced pair that starts with a string becomes a key and its value, while {300, 250}
    // becomes an array of width and height.
    EXPECT_EQ(state, (nlohmann::json{{"exists", true}, {"showing", true}, {"loaded", true},
                                      {"position", "top"}, {"size", {300, 250}}}));

    // Hiding keeps the loaded ad, so the show() below brings the rectangle back at once, without a
    // new load or a frame.
    banner->hide();
    EXPECT_EQ(h.sim->bannerRect(1280, 720), std::nullopt);
    EXPECT_FALSE(h.sim->stateJson()["primary"]["banner"]["showing"].get<bool>());
    banner->show();
    EXPECT_TRUE(h.sim->bannerRect(1280, 720).has_value());
    // The test still holds the pointer, so it is destroy(), not the last release, that removes the
    // banner from the state.
    banner->destroy();
    EXPECT_EQ(h.sim->bannerRect(1280, 720), std::nullopt);
    EXPECT_FALSE(h.sim->stateJson()["primary"]["banner"]["exists"].get<bool>());
}

TEST(PrimarySdk, AppOpenAgeFollowsTheWallClockOfItsLoad) {
    Harness h;
    h.initPrimary();
    std::shared_ptr<AppOpenAd> appOpen;
    // Taken inside the callback, so it marks the moment the load finished and not the moment it
    // was requested.
    double loadedAtUtc = 0;
    h.sim->primary().loadAppOpenAd("unit-a", ScreenOrientation::Landscape, AdRequest{},
                                   [&](std::shared_ptr<AppOpenAd> ad, std::optional<LoadError> error) {
        // In a lambda this leaves only the callback, not the test, which is why the pointer is
        // checked again after the advance.
        ASSERT_FALSE(error.has_value());
        appOpen = std::move(ad);
        loadedAtUtc = h.sim->wallClock().utcNowSeconds();
    });
    // The load is under way but has delivered no ad, so there is no age yet.
    EXPECT_TRUE(h.sim->stateJson()["primary"]["appOpen"]["ageHours"].is_null());
    h.advance(0.5);
    ASSERT_NE(appOpen, nullptr);
    EXPECT_TRUE(appOpen->isLoaded());

    // 3 * 3600 + 59 * 60 = 14340 s, which the state reports as 14340 / 3600 = 3.983 hours. The ad
    // still counts as loaded at that age.
    h.sim->advanceWallClock(3 * 3600 + 59 * 60);
    EXPECT_NEAR(h.sim->wallClock().utcNowSeconds() - loadedAtUtc, 3 * 3600 + 59 * 60, 1e-6);
    auto appOpenState = h.sim->stateJson()["primary"]["appOpen"];
    EXPECT_TRUE(appOpenState["loaded"].get<bool>());
    EXPECT_NEAR(appOpenState["ageHours"].get<double>(), 3.0 + 59.0 / 60.0, 1e-6);
    h.sim->advanceWallClock(-100);  // the clock never goes back
    EXPECT_NEAR(h.sim->wallClock().utcNowSeconds() - loadedAtUtc, 3 * 3600 + 59 * 60, 1e-6);

    appOpen.reset();  // nobody holds it: no age to report
    EXPECT_TRUE(h.sim->stateJson()["primary"]["appOpen"]["ageHours"].is_null());
}

// The record keeps loads and shows in call order. The initialisation and the two option calls
// before it do not appear in the list.
TEST(PrimarySdk, RecordsRequestsWithTheirExtrasAndTheOptionsGiven) {
    Harness h;
    h.sim->primary().setiOSAppPauseOnBackground(true);
    h.sim->primary().setRequestConfiguration({TagForUnderAgeOfConsent::False});
    h.initPrimary();
    auto interstitial = h.sim->primary().createInterstitial("u");
    interstitial->load(npaRequest());
    auto rewarded = h.sim->primary().createRewarded("u");
    // The extra "a" is added last but recorded first, as {a=b,npa=1}: the record lists extras by
    // key and not in the order they were added.
    rewarded->load(AdRequest{}.addExtra("npa", "1").addExtra("a", "b"));
    // A null callback is accepted, and the load is recorded like the others. A request without
    // extras is written without braces.
    h.sim->primary().loadAppOpenAd("u", ScreenOrientation::Landscape, AdRequest{}, nullptr);
    auto banner = h.sim->primary().createBanner("u", AdSize::mediumRectangle(), AdPosition::Top);
    banner->load(npaRequest());
    banner->show();
    h.advance(0.5);
    interstitial->show();

    // One copy serves the checks on requests and options, because reading the state empties the
    // request list.
    auto state = h.sim->stateJson();
    EXPECT_EQ(state["requests"], (nlohmann::json{"primary.interstitial.load{npa=1}",
                                                 "primary.rewarded.load{a=b,npa=1}",
                                                 "primary.appOpen.load",
                                                 "primary.banner.load{npa=1}",
                                                 "primary.banner.show",
                                                 "primary.interstitial.show"}));
    EXPECT_EQ(state["primary"]["options"]["iosAppPauseOnBackground"], true);
    EXPECT_EQ(state["primary"]["options"]["tagForUnderAgeOfConsent"], "false");
    EXPECT_EQ(h.sim->stateJson()["requests"], nlohmann::json::array());  // read clears
}

}  // namespace
}  // namespace sr::ads_sdk::test
