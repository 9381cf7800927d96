// A third ad network, "tertiary", added the way docs/ads.md's worked example
// says, and nothing else changed: its SDK interface, its simulation, its
// adapter and one more entry in the list of networks. It serves a rewarded
// video and an interstitial (no banner), stands in only after the primary and
// secondary networks both answer not ready, rewards through the same
// RewardEarned() event, shows in `ads state` under its name, takes its knobs
// under `ads set tertiary.FORMAT.fill` and so on, and is reached by the
// console as `get HalvornAds.IsTertiaryRewardedAdLoaded`.
#include <array>
#include <map>
#include <stdexcept>
#include <nlohmann/json.hpp>

#include "AdsFixture.h"
#include "ads/AdNetwork.h"
#include "ads/AdNetworks.h"
#include "ads/AdsInit.h"
#include "ads/PrimaryAdNetwork.h"
#include "ads/SecondaryAdNetwork.h"
#include "platform/ads_sdk/AdSdk.h"
#include "platform/ads_sdk/SimCore.h"
#include "platform/ads_sdk/SimulatedNetwork.h"
#include "platform/console/Console.h"
#include "platform/console/Registry.h"
#include "platform/console/Reply.h"

namespace sr::game::test {
namespace {

using ads_sdk::Format;

// [SECTION] 1. its SDK interface ----------------------------------------------------------
// (for the game, beside the others in platform/ads_sdk: TertiaryAds.h)

/// What the tertiary SDK tells the game, on its own thread.
class TertiaryListener {
public:
    virtual ~TertiaryListener() = default;
    virtual void OnTertiaryInitialized() = 0;
    virtual void OnTertiaryAdLoaded(Format format, bool filled) = 0;
    virtual void OnTertiaryShowFailed(Format format) = 0;
    virtual void OnTertiaryAdClosed(Format format, bool watchedToEnd) = 0;
};

/// Ads by format, one of each; every answer arrives on the SDK's thread.
class TertiaryAds : public ads_sdk::AdSdk {
public:
    virtual void initialize(TertiaryListener* listener) = 0;
    virtual void load(Format format) = 0;
    virtual void show(Format format) = 0;
    /// Never calls the listener again (before it is destroyed).
    virtual void forgetListener() = 0;
};

// [SECTION] 2. its simulation --------------------------------------------------------------
// (for the game, platform/ads_sdk/SimTertiary.h / .cpp, added by the entry's `simulate`)

class SimTertiary final : public TertiaryAds, public ads_sdk::SimulatedNetwork {
public:
    static constexpr const char* kName = "tertiary";

    /// Its knobs: the two formats it serves, rewarded videos longer.
    static ads_sdk::NetworkKnobs knobs() {
        ads_sdk::NetworkKnobs knobs;
        knobs.formats[Format::Interstitial] = {};
        knobs.formats[Format::Rewarded] = {};
        knobs.formats[Format::Rewarded].durationSeconds = 15.0;
        return knobs;
    }

    explicit SimTertiary(ads_sdk::NetworkSeat seat) : seat_(std::move(seat)) {}

    void initialize(TertiaryListener* listener) override {
        auto lock = core().lock();
        listener_ = listener;
        double latency = core().knobsLocked().network(kName).initLatencySeconds;
        toListener(latency, [this](TertiaryListener& l) {
            {
                auto lock = core().lock();
                initialised_ = !core().knobsLocked().network(kName).failInit;
                if (!initialised_) return;  // a failed start-up says nothing, as this SDK does
            }
            l.OnTertiaryInitialized();
        });
    }

    void load(Format format) override {
        auto lock = core().lock();
        core().recordLocked(std::string(kName) + "." + std::string(toString(format)) + ".load");
        bool filled = core().drawFillLocked(kName, format) && initialised_;
        toListener(core().knobsLocked().format(kName, format).latencySeconds, [this, format, filled](TertiaryListener& l) {
            {
                auto lock = core().lock();
                loaded_[format] = filled;
            }
            l.OnTertiaryAdLoaded(format, filled);
        });
    }

    void show(Format format) override {
        auto lock = core().lock();
        core().recordLocked(std::string(kName) + "." + std::string(toString(format)) + ".show");
        const ads_sdk::FormatKnobs& knobs = core().knobsLocked().format(kName, format);
        if (!loaded_[format] || core().onScreenLocked() || knobs.failShow) {
            loaded_[format] = false;
            toListener(0.0, [format](TertiaryListener& l) { l.OnTertiaryShowFailed(format); });
            return;
        }
        loaded_[format] = false;
        ads_sdk::OnScreenAd covering;
        covering.network = kName;
        covering.format = format;
        covering.placement = std::string(kName) + "-" + std::string(toString(format));
        covering.shownAtSeconds = core().dispatcher().now();
        covering.durationSeconds = knobs.durationSeconds;
        covering.finish = [this, format](bool complete) {
            toListener(0.0, [format, complete](TertiaryListener& l) { l.OnTertiaryAdClosed(format, complete); });
            core().scheduleHostPauseLocked(false);
        };
        core().openOnScreenLocked(std::move(covering));
    }

    void forgetListener() override {
        const void* target = nullptr;
        {
            auto lock = core().lock();
            target = listener_;
            listener_ = nullptr;
        }
        core().dispatcher().cancelTarget(target);
    }

    ads_sdk::AdSdk& sdk() override { return *this; }

    nlohmann::json stateJson() const override {
        auto lock = core().lock();
        const auto& onScreen = core().onScreenLocked();
        auto formatState = [&](Format format) {
            auto loaded = loaded_.find(format);
            bool showing = onScreen && onScreen->network == kName && onScreen->format == format;
            return nlohmann::json{{"loaded", loaded != loaded_.end() && loaded->second}, {"showing", showing}};
        };
        return {{"initialised", initialised_},
                {"interstitial", formatState(Format::Interstitial)},
                {"rewarded", formatState(Format::Rewarded)}};
    }

private:
    ads_sdk::SimCore& core() const { return *seat_.core; }

    /// Calls the listener on this network's thread after `delay`, unless it
    /// was forgotten by then. Core locked.
    void toListener(double delay, std::function<void(TertiaryListener&)> callback) {
        core().dispatcher().schedule(seat_.lane, delay, [this, callback = std::move(callback)] {
            TertiaryListener* listener = nullptr;
            {
                auto lock = core().lock();
                listener = listener_;
            }
            if (listener) callback(*listener);
        }, listener_);
    }

    ads_sdk::NetworkSeat seat_;
    // Guarded by the core's lock.
    TertiaryListener* listener_ = nullptr;
    bool initialised_ = false;
    std::map<Format, bool> loaded_;
};

// [SECTION] 3. its adapter -----------------------------------------------------------------
// (for the game, ads/TertiaryAdNetwork.h / .cpp)

/// The tertiary network in the manager's list: its own readiness flags, kept
/// by its SDK's callbacks on the main thread; asking never requests anything;
/// a failed load or an ended show loads that format again at once.
class TertiaryAdNetwork final : public AdNetwork, public TertiaryListener {
public:
    bool IsTertiaryInterstitialAdLoaded = false;
    bool IsTertiaryRewardedAdLoaded = false;

    void start(HalvornAds& ads) override {
        manager_ = &ads;
        if (TertiaryAds* sdk = this->sdk()) sdk->initialize(this);
    }
    void stop(HalvornAds& /*ads*/) override {
        if (TertiaryAds* sdk = this->sdk(); sdk && manager_) sdk->forgetListener();
    }

    bool isRewardedReady(HalvornAds& /*ads*/) override { return IsTertiaryRewardedAdLoaded; }
    void showRewarded(HalvornAds& ads) override { showIfLoaded(ads, Format::Rewarded); }
    bool isInterstitialReady(HalvornAds& /*ads*/) override { return IsTertiaryInterstitialAdLoaded; }
    void showInterstitial(HalvornAds& ads) override { showIfLoaded(ads, Format::Interstitial); }

    // The SDK's callbacks: carried to the main thread before they touch a flag.
    void OnTertiaryInitialized() override {
        if (manager_->carriedToMainThread([this](HalvornAds&) { OnTertiaryInitialized(); })) return;
        load(Format::Interstitial);
        load(Format::Rewarded);
    }
    void OnTertiaryAdLoaded(Format format, bool filled) override {
        if (manager_->carriedToMainThread([=, this](HalvornAds&) { OnTertiaryAdLoaded(format, filled); })) return;
        loadedFlag(format) = filled;
        if (!filled) load(format);
    }
    void OnTertiaryShowFailed(Format format) override {
        if (manager_->carriedToMainThread([=, this](HalvornAds&) { OnTertiaryShowFailed(format); })) return;
        load(format);
    }
    void OnTertiaryAdClosed(Format format, bool watchedToEnd) override {
        if (manager_->carriedToMainThread([=, this](HalvornAds&) { OnTertiaryAdClosed(format, watchedToEnd); })) return;
        if (format == Format::Rewarded && watchedToEnd) manager_->RewardUser();
        load(format);
    }

    /// `get HalvornAds.IsTertiaryRewardedAdLoaded` and the interstitial's.
    static void registerMembers(console::Registry& r) {
        auto flag = [&r](const char* name, bool TertiaryAdNetwork::*field) {
            r.computed<HalvornAds>("HalvornAds", name, [field](HalvornAds& ads) {
                auto* network = ads.network<TertiaryAdNetwork>();
                return console::toValue(network && network->*field);
            });
        };
        flag("IsTertiaryInterstitialAdLoaded", &TertiaryAdNetwork::IsTertiaryInterstitialAdLoaded);
        flag("IsTertiaryRewardedAdLoaded", &TertiaryAdNetwork::IsTertiaryRewardedAdLoaded);
    }

private:
    static TertiaryAds* sdk() { return AdNetworks::sdkAs<TertiaryAds>(SimTertiary::kName); }
    bool& loadedFlag(Format format) {
        return format == Format::Rewarded ? IsTertiaryRewardedAdLoaded : IsTertiaryInterstitialAdLoaded;
    }
    void load(Format format) {
        loadedFlag(format) = false;
        if (TertiaryAds* sdk = this->sdk()) sdk->load(format);
    }
    void showIfLoaded(HalvornAds& ads, Format format) {
        if (!loadedFlag(format)) return;
        loadedFlag(format) = false;  // the show uses it up, whatever comes of it
        ads.ComeFromOtherAd = true;
        if (TertiaryAds* sdk = this->sdk()) sdk->show(format);
    }

    HalvornAds* manager_ = nullptr;  ///< set when started; the manager owns this adapter
};

// [SECTION] 4. one entry in the list -------------------------------------------------------
// (for the game, the third entry of kNetworksInOrder in ads/Offers.cpp)

void simulateTertiary(ads_sdk::AdSimulation& simulation) {
    simulation.addNetwork<SimTertiary>(SimTertiary::kName, SimTertiary::knobs());
}

const std::array<AdNetworkEntry, 3> kNetworksInOrder{{
    {.name = "primary", .makeAdapter = &makeAdapter<PrimaryAdNetwork>},
    {.name = "secondary", .makeAdapter = &makeAdapter<SecondaryAdNetwork>},
    {.name = SimTertiary::kName,
     .makeAdapter = &makeAdapter<TertiaryAdNetwork>,
     .simulate = &simulateTertiary,
     .registerMembers = &TertiaryAdNetwork::registerMembers},
}};

// [SECTION] the tests -----------------------------------------------------------------------

/// The ad manager's fixture with the three networks installed.
struct ThirdNetwork : AdsFixture {
    console::Console console;
    console::Registry registry;

    void SetUp() override {
        Executor::main().drain();
        Log::clear();
        host = AdsHost::attach(engine, {.seed = 7, .fixedFrameSeconds = kFrameSeconds, .networks = kNetworksInOrder});
        engine.registerScene("First", [](Scene&) {
            content::buildAdManager();
            SceneObject::create("RewardListener")->addComponent<RewardCounter>();
        });
        initAds(*host, console, registry);
    }

    /// The primary and secondary networks never fill `format`.
    void othersEmpty(const std::string& format) {
        knob("primary." + format + ".fill", "0");
        knob("secondary." + format + ".fill", "0");
    }
    std::string line(const std::string& command) { return console.handleLine(command).value_or(""); }
    TertiaryAdNetwork& tertiary() { return *ads().network<TertiaryAdNetwork>(); }
};

TEST_F(ThirdNetwork, StartsAfterTheOtherTwoAndLoadsBothFormats) {
    startAndSettle();
    ASSERT_EQ(ads().networksInOrder().size(), 3u);
    EXPECT_TRUE(tertiary().IsTertiaryRewardedAdLoaded);
    EXPECT_TRUE(tertiary().IsTertiaryInterstitialAdLoaded);
    // The first two networks start as they always have; the third after them.
    Lines asked = requests();
    ASSERT_GE(asked.size(), 2u);
    EXPECT_EQ(Lines(asked.end() - 2, asked.end()), (Lines{"tertiary.interstitial.load", "tertiary.rewarded.load"}));
}

struct FallbackCase {
    const char* label;
    bool primaryFills;
    bool secondaryFills;
    const char* onScreen;
    Lines asked;  ///< the offer's own requests, in order
};

void PrintTo(const FallbackCase& c, std::ostream* os) { *os << c.label; }

class ThirdNetworkFallback : public ThirdNetwork, public ::testing::WithParamInterface<FallbackCase> {};

TEST_P(ThirdNetworkFallback, IsAskedOnlyWhenBothOthersAreNotReady) {
    const FallbackCase& c = GetParam();
    knob("primary.rewarded.fill", c.primaryFills ? "1" : "0");
    knob("secondary.rewarded.fill", c.secondaryFills ? "1" : "0");
    startAndSettle();
    requests();

    EXPECT_TRUE(ads().ShowRewardedVideo());
    EXPECT_EQ(requests(), c.asked);
    frames(1);
    EXPECT_EQ(nlohmann::json::parse(line("ads state").substr(3))["onScreen"], c.onScreen);
    // The tertiary's rewarded is still there for a later offer unless it showed.
    EXPECT_EQ(tertiary().IsTertiaryRewardedAdLoaded, std::string(c.onScreen) != "tertiary.rewarded");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ThirdNetworkFallback,
    ::testing::Values(
        FallbackCase{"primary ready", true, true, "primary.rewarded", {"primary.rewarded.show"}},
        FallbackCase{"secondary ready", false, true, "secondary.rewarded",
                     {"primary.rewarded.load{npa=1}", "secondary.show:rewardedVideo"}},
        FallbackCase{"neither ready", false, false, "tertiary.rewarded",
                     {"primary.rewarded.load{npa=1}", "tertiary.rewarded.show"}}),
    [](const auto& info) {
        std::string name = info.param.label;
        for (char& ch : name) if (ch == ' ') ch = '_';
        return name;
    });

TEST_F(ThirdNetwork, ItsRewardedVideoRewardsThroughTheSameEventOnlyWhenWatchedToTheEnd) {
    othersEmpty("rewarded");
    startAndSettle();

    ASSERT_TRUE(ads().ShowRewardedVideo());
    EXPECT_TRUE(ads().ComeFromOtherAd);
    frames(2);
    finish(false);  // closed early
    frames(3);
    EXPECT_EQ(rewards(), 0);
    EXPECT_FALSE(ads().ComeFromOtherAd);  // the resume hook took the return from our own ad

    waitSeconds(0.6);  // loaded again after the show
    ASSERT_TRUE(ads().ShowRewardedVideo());
    frames(2);
    finish(true);
    frames(3);
    EXPECT_EQ(rewards(), 1);
    EXPECT_EQ(countPrefix(log(), "user rewarded..."), 1);
    EXPECT_FALSE(onScreen());
}

TEST_F(ThirdNetwork, ItsInterstitialStandsInAndNeverRewards) {
    othersEmpty("interstitial");
    startAndSettle();
    requests();

    ASSERT_TRUE(ads().ShowInterstitial());
    frames(2);
    EXPECT_EQ(sim().overlay()->network, "tertiary");
    finish(true);
    frames(3);
    EXPECT_EQ(rewards(), 0);
    Lines asked = requests();
    EXPECT_NE(std::find(asked.begin(), asked.end(), "tertiary.interstitial.show"), asked.end());
}

TEST_F(ThirdNetwork, HasNoBannerSoTheLoadingBannerStaysThePrimarys) {
    startAndSettle();
    requests();
    ads().ShowLoadingBanner();
    EXPECT_EQ(requests(), (Lines{"primary.banner.load{npa=1}", "primary.banner.show"}));
    ads().HideLoadingBanner();  // every network is asked; the tertiary has nothing to hide
    EXPECT_EQ(requests(), Lines{});
}

TEST_F(ThirdNetwork, ShowsInAdsStateUnderItsNameAfterTheOtherTwo) {
    startAndSettle();
    nlohmann::ordered_json state = nlohmann::ordered_json::parse(line("ads state").substr(3));
    std::vector<std::string> keys;
    for (auto& [key, value] : state.items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"primary", "secondary", "tertiary", "onScreen", "requests"}));
    EXPECT_EQ(state["tertiary"], nlohmann::ordered_json::parse(
                                     R"({"initialised":true,"interstitial":{"loaded":true,"showing":false},)"
                                     R"("rewarded":{"loaded":true,"showing":false}})"));
}

TEST_F(ThirdNetwork, TakesItsKnobsUnderItsName) {
    EXPECT_EQ(line("ads set tertiary.rewarded.fill 0"), "ok null");
    EXPECT_EQ(line("ads set tertiary.fail-init"), "ok null");
    EXPECT_EQ(line("ads set tertiary.banner.fill 0"), "error: unknown format 'banner' for tertiary");
    EXPECT_EQ(line("ads set fourth.rewarded.fill 0"),
              "error: unknown network 'fourth' (primary, secondary, tertiary)");
    EXPECT_EQ(line("ads set tertiary.placements video=interstitial"), "error: unknown knob 'tertiary.placements'");
    // A second network under a taken name would share its knobs: refused.
    EXPECT_THROW(sim().addNetwork<SimTertiary>(SimTertiary::kName, SimTertiary::knobs()), std::invalid_argument);

    EXPECT_EQ(line("ads set tertiary.fail-init false"), "ok null");
    startAndSettle();
    EXPECT_FALSE(tertiary().IsTertiaryRewardedAdLoaded);  // no fill
    EXPECT_TRUE(tertiary().IsTertiaryInterstitialAdLoaded);
    EXPECT_TRUE(ads().IsSecondaryRewardedAdLoaded);  // the others' knobs are their own
}

TEST_F(ThirdNetwork, AFailedStartUpLeavesItNeverReady) {
    knob("tertiary.fail-init");
    othersEmpty("rewarded");
    startAndSettle();
    EXPECT_FALSE(ads().ShowRewardedVideo());
    EXPECT_EQ(nlohmann::json::parse(line("ads state").substr(3))["tertiary"]["initialised"], false);
}

TEST_F(ThirdNetwork, TheConsoleReadsItsOwnState) {
    startAndSettle();
    console::Reply loaded = registry.get("HalvornAds.IsTertiaryRewardedAdLoaded");
    ASSERT_TRUE(loaded.ok) << loaded.message;
    EXPECT_EQ(loaded.value, true);
    // The manager's own members are as they were.
    EXPECT_EQ(registry.get("HalvornAds.IsSecondaryRewardedAdLoaded").value, true);
}

TEST_F(ThirdNetwork, WithoutItsSdkTheManagerStaysIdle) {
    // The list names three networks; a host whose simulation lacks the third
    // installs it without an SDK, and the manager starts none of them.
    host->shutdown();
    const std::array<AdNetworkEntry, 3> withoutSimulation{
        {kNetworksInOrder[0], kNetworksInOrder[1], {.name = "tertiary", .makeAdapter = &makeAdapter<TertiaryAdNetwork>}}};
    host = AdsHost::attach(engine, {.seed = 7, .fixedFrameSeconds = kFrameSeconds, .networks = withoutSimulation});
    startAndSettle();
    EXPECT_EQ(requests(), Lines{});
    EXPECT_FALSE(ads().ShowRewardedVideo());
}

}  // namespace
}  // namespace sr::game::test
