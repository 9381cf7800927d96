// The simulated secondary network: initialisation, placements, loads by fill
// and latency, forgotten listeners and the cost of reloading on failure.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "AdsHarness.h"

namespace sr::ads_sdk::test {
namespace {

using Lines = std::vector<std::string>;

// The primary network's boundary holds here too: not ready after 29 frames, ready on the 30th.
TEST(SecondarySdk, InitialisesOnItsThreadAndRecordsTheGameId) {
    Harness h;
    SecondaryRecorder listener(h);
    h.sim->secondary().initialize("1234567", true, &listener);
    h.frames(29);
    EXPECT_FALSE(h.sim->secondary().isInitialized());
    h.frame();
    EXPECT_EQ(h.journal.take(), Lines{"secondary.init.ok"});
    EXPECT_EQ(h.offMainThread.load(), 1);
    // The game id and the test mode appear in the state just as they were passed to initialize().
    auto state = h.sim->stateJson()["secondary"];
    EXPECT_TRUE(state["initialised"].get<bool>());
    EXPECT_EQ(state["options"], (nlohmann::json{{"gameId", "1234567"}, {"testMode", true}, {"initCalls", 1}}));
}

// The setting is read when the initialisation completes, not when it is requested, so it can still
// be changed after the call. Afterwards load and show each report their own error code.
TEST(SecondarySdk, FailedInitialisationLeavesEveryPlacementUnavailable) {
    Harness h;
    SecondaryRecorder listener(h);
    h.sim->secondary().initialize("1234567", false, &listener);
    ASSERT_EQ(h.sim->setKnob("secondary.fail-init", "true"), std::nullopt);  // before it completes
    h.advance(0.5);
    h.sim->secondary().load("video", &listener);
    h.advance(0.5);
    h.sim->secondary().show("video", &listener);
    // A refused show is reported on the next frame, while the failed load before it was given its
    // full latency.
    h.frame();
    EXPECT_EQ(h.journal.take(), (Lines{"secondary.init.failed:INTERNAL_ERROR",
                                       "secondary.loadFailed:video:INITIALIZE_FAILED",
                                       "secondary.showFailure:video:NOT_INITIALIZED"}));
    EXPECT_FALSE(h.sim->stateJson()["secondary"]["initialised"].get<bool>());
}

// Placement names are matched exactly, including case: "video" is known and "Video" is not. An
// unknown name fails through the listener like any other load.
TEST(SecondarySdk, TheGamesPlacementsLoadAndUnknownOnesFail) {
    Harness h;
    SecondaryRecorder listener(h);
    listener.init();
    h.journal.take();
    // All five have the same latency, so their results come back in the order of the calls.
    for (const char* placement : {"video", "rewardedVideo", "Interstitial_Android", "Rewarded_Android", "Video"}) {
        h.sim->secondary().load(placement, &listener);
    }
    h.advance(0.5);
    EXPECT_EQ(h.journal.take(), (Lines{"secondary.loaded:video", "secondary.loaded:rewardedVideo",
                                       "secondary.loaded:Interstitial_Android",
                                       "secondary.loaded:Rewarded_Android",
                                       "secondary.loadFailed:Video:INVALID_ARGUMENT"}));
    h.sim->secondary().show("Video", &listener);
    h.frame();
    EXPECT_EQ(h.journal.take(), Lines{"secondary.showFailure:Video:INVALID_ARGUMENT"});
    // Requests are recorded when they are made, so those for the unknown placement are listed too.
    EXPECT_EQ(h.sim->stateJson()["requests"],
              (nlohmann::json{"secondary.load:video", "secondary.load:rewardedVideo",
                              "secondary.load:Interstitial_Android", "secondary.load:Rewarded_Android",
                              "secondary.load:Video", "secondary.show:Video"}));

    // The placements are a knob.
    ASSERT_EQ(h.sim->setKnob("secondary.placements", "only=rewarded"), std::nullopt);
    // Setting the knob replaces the whole list, so "video", which loaded a moment ago, is now
    // unknown.
    h.sim->secondary().load("video", &listener);
    h.sim->secondary().load("only", &listener);
    h.advance(0.5);
    EXPECT_EQ(h.journal.take(), (Lines{"secondary.loadFailed:video:INVALID_ARGUMENT", "secondary.loaded:only"}));
}

// The placement decides the format and the format decides the knobs: "rewardedVideo" follows the
// rewarded ones and "video" the interstitial ones.
TEST(SecondarySdk, FillAndLatencyAreKnobsPerFormat) {
    Harness h;
    SecondaryRecorder listener(h);
    listener.init();
    h.journal.take();
    h.sim->setKnob("secondary.rewarded.fill", "0");
    h.sim->setKnob("secondary.interstitial.latency", "1");
    h.sim->secondary().load("rewardedVideo", &listener);
    h.sim->secondary().load("video", &listener);
    h.advance(0.5);
    EXPECT_EQ(h.journal.take(), Lines{"secondary.loadFailed:rewardedVideo:NO_FILL"});
    // With the 30 frames above this makes 59, or 0.983 s. The 60th frame reaches the latency of 1
    // s.
    h.frames(29);
    EXPECT_TRUE(h.journal.peek().empty());
    h.frame();
    EXPECT_EQ(h.journal.take(), Lines{"secondary.loaded:video"});
    auto state = h.sim->stateJson()["secondary"];
    EXPECT_TRUE(state["interstitial"]["loaded"].get<bool>());
    EXPECT_FALSE(state["rewarded"]["loaded"].get<bool>());
}

TEST(SecondarySdk, AForgottenListenerIsNeverCalledAgain) {
    Harness h;
    SecondaryRecorder listener(h);
    listener.init();
    h.journal.take();
    h.sim->secondary().load("video", &listener);
    h.sim->secondary().load("rewardedVideo", &listener);
    // The rewarded placement has to be loaded first, or its show would fail and never pause the
    // host.
    h.advance(0.5);
    // Leaves a load and a show waiting to report to the listener when it is forgotten.
    h.sim->secondary().load("video", &listener);
    h.sim->secondary().show("rewardedVideo", &listener);
    // No frame has run since show(), so this removes only older lines. The host.pause is still to
    // come and appears in the last check.
    h.journal.take();
    h.sim->secondary().forgetListener(listener);
    h.frame();
    h.sim->finishOnScreen(true);
    h.advance(1.0);
    // The host still resumes the app; the listener hears nothing.
    EXPECT_EQ(h.journal.take(), (Lines{"host.pause", "host.resume"}));
}

// A manager that reloads at once on every failure is paced by the latency:
// the failure always arrives on a later tick, never inside load().
class ReloadOnFailure : public SecondaryLoadListener {
public:
    explicit ReloadOnFailure(SecondaryAds& sdk) : sdk_(sdk) {}
    void OnSecondaryAdLoaded(const std::string&) override {}
    void OnSecondaryAdFailedToLoad(const std::string& placement, SecondaryLoadError, const std::string&) override {
        ++failures;
        // Asks again from within the failure callback. If load() reported a failure before
        // returning, this call would recurse without end.
        sdk_.load(placement, this);
    }
    int failures = 0;

private:
    SecondaryAds& sdk_;
};

TEST(SecondarySdk, ReloadingAtOnceOnFailureCostsOneRequestPerLatency) {
    struct Case { const char* latency; int expectedFailuresIn5s; };
    // In 5 s a latency of 0.5 s allows 5 / 0.5 = 10 failures. With no latency there is one per
    // frame, 5 * 60 = 300.
    for (Case c : {Case{"0.5", 10}, Case{"0", 300}}) {  // no latency: one per frame
        SCOPED_TRACE(c.latency);
        Harness h;
        SecondaryRecorder init(h);
        init.init();
        // A fill of 0 makes each load fail, so the loop of failure and reload never ends by
        // itself.
        h.sim->setKnob("secondary.interstitial.fill", "0");
        h.sim->setKnob("secondary.interstitial.latency", c.latency);
        ReloadOnFailure manager(h.sim->secondary());
        h.sim->secondary().load("video", &manager);
        h.advance(5.0);
        EXPECT_EQ(manager.failures, c.expectedFailuresIn5s);
        // The first load plus one reload per failure: 11 and 301 requests. The last one has not
        // been answered yet.
        EXPECT_EQ(h.sim->takeRequests().size(), static_cast<std::size_t>(c.expectedFailuresIn5s + 1));
    }
}

}  // namespace
}  // namespace sr::ads_sdk::test
