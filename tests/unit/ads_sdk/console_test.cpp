// What the console reads and sets: the `ads state` shape and the knobs'
// validation (a bad `ads set` is an error and changes nothing).

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "AdsHarness.h"

namespace sr::ads_sdk::test {
namespace {

// The whole state is compared as one value, so an extra, missing or renamed key fails the test
// just as a wrong default does.
TEST(AdsConsole, StateBeforeAnythingHappensHasTheFullShape) {
    Harness h;
    nlohmann::json fullScreen{{"loaded", false}, {"showing", false}};
    nlohmann::json expected = {
        {"primary",
         {{"initialised", false},
          {"banner", {{"exists", false}, {"showing", false}, {"loaded", false}, {"position", nullptr}, {"size", nullptr}}},
          {"interstitial", fullScreen},
          {"rewarded", fullScreen},
          {"appOpen", {{"loaded", false}, {"showing", false}, {"ageHours", nullptr}}},
          {"options",
           {{"iosAppPauseOnBackground", false},
            {"tagForUnderAgeOfConsent", "unspecified"},
            {"appVolume", 1.0},
            {"appMuted", false},
            {"initCalls", 0}}}}},
        {"secondary",
         {{"initialised", false},
          {"interstitial", fullScreen},
          {"rewarded", fullScreen},
          {"options", {{"gameId", ""}, {"testMode", false}, {"initCalls", 0}}}}},
        {"onScreen", nullptr},
        {"requests", nlohmann::json::array()}};
    EXPECT_EQ(h.sim->stateJson(), expected);
}

// Most rows break one rule: a fill outside 0 to 1, a negative or huge latency, text that is not a
// number, a zero duration, or a path that names no knob. The secondary network has no banner or
// app-open knobs. An empty value is an error for a fill, though it switches on a flag such as
// primary.fail-init.
TEST(AdsConsole, BadKnobsAreErrorsAndChangeNothing) {
    struct Case { const char* path; const char* value; };
    const Case cases[] = {
        {"primary.interstitial.fill", "1.5"},   {"primary.interstitial.fill", "-0.1"},
        {"primary.interstitial.fill", "half"},  {"primary.interstitial.fill", ""},
        {"primary.interstitial.latency", "-1"}, {"primary.interstitial.latency", "nan"},
        {"primary.interstitial.latency", "1e9"},{"primary.interstitial.duration", "0"},
        {"primary.banner.fail-show", ""},       {"primary.interstitial.speed", "1"},
        {"secondary.banner.fill", "0"},         {"secondary.appOpen.fill", "0"},
        {"tertiary.interstitial.fill", "0"},    {"primary.fail-init", "maybe"},
        {"primary", "0"},                       {"primary.interstitial.fill.more", "0"},
        {"secondary.placements", "video=banner"}, {"secondary.placements", "=rewarded"},
        {"primary.placements", "video=interstitial"},
    };
    Harness h;
    for (const Case& c : cases) {
        // setKnob returns an error text when it refuses and nullopt when it accepts, so
        // has_value() here means refused.
        auto error = h.sim->setKnob(c.path, c.value);
        EXPECT_TRUE(error.has_value()) << c.path << " " << c.value;
        if (error) {
            EXPECT_FALSE(error->empty());
        }
    }
    // Still the defaults: initialisation works, loads fill after 0.5 s.
    SecondaryRecorder listener(h);
    // Both networks are exercised, because the refused settings were aimed at both.
    listener.init();
    h.initPrimary();
    auto ad = h.sim->primary().createInterstitial("u");
    ad->load(AdRequest{});
    h.sim->secondary().load("video", &listener);
    // At 60 frames a second, 29 frames are 0.483 s and the 30th reaches the default 0.5 s. A
    // stored latency of 1e9 would leave the ad unloaded here.
    h.frames(29);
    EXPECT_FALSE(ad->isLoaded());
    h.frame();
    EXPECT_TRUE(ad->isLoaded());
    EXPECT_TRUE(h.sim->stateJson()["secondary"]["interstitial"]["loaded"].get<bool>());
}

}  // namespace
}  // namespace sr::ads_sdk::test
