/*
 * Puts one front on a simulated pair of ad networks that share a single core. The core holds the
 * ads, the ad on screen, the clocks and the lock; the calls here either pass straight through to
 * it or take its lock and read several things at once. The host drives time with tick(), and the
 * rest reports state as JSON, describes the overlay for the ad on screen, ends that ad and places
 * the banner.
 */
#include "platform/ads_sdk/AdSimulation.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/ads_sdk/SimCore.h"
#include "platform/ads_sdk/SimPrimary.h"
#include "platform/ads_sdk/SimSecondary.h"

namespace sr::ads_sdk {

namespace {

// Reads the time from the shared core, the same object that advanceWallClock() acts on, and keeps
// that core alive through its shared pointer.
class SimWallClock final : public WallClock {
public:
    explicit SimWallClock(std::shared_ptr<SimCore> core) : core_(std::move(core)) {}
    double utcNowSeconds() const override { return core_->utcNow(); }

private:
    std::shared_ptr<SimCore> core_;
};

// Gives the banner's top left corner and size, with y growing downwards. A 320 by 50 banner at
// Bottom on a 400 by 800 screen gets x 40 and y 750.
BannerRect anchor(AdPosition position, float widthDp, float heightDp, float screenW, float screenH) {
    float left = 0, centreX = (screenW - widthDp) / 2, right = screenW - widthDp;
    float top = 0, centreY = (screenH - heightDp) / 2, bottom = screenH - heightDp;
    switch (position) {
    case AdPosition::Top: return {centreX, top, widthDp, heightDp};
    case AdPosition::Bottom: return {centreX, bottom, widthDp, heightDp};
    case AdPosition::TopLeft: return {left, top, widthDp, heightDp};
    case AdPosition::TopRight: return {right, top, widthDp, heightDp};
    case AdPosition::BottomLeft: return {left, bottom, widthDp, heightDp};
    case AdPosition::BottomRight: return {right, bottom, widthDp, heightDp};
    case AdPosition::Center: return {centreX, centreY, widthDp, heightDp};
    }
    // Reached only by a value outside the named positions, which is placed like Top.
    return {centreX, top, widthDp, heightDp};
}

constexpr double kSecondsPerHour = 3600.0;

}  // namespace

// The other members are built from core_, so it has to be declared ahead of them in the class:
// members are initialised in declaration order, whatever the order written here.
AdSimulation::AdSimulation(std::uint64_t seed, Executor& mainThread)
    : core_(std::make_shared<SimCore>(seed, mainThread)),
      primary_(std::make_unique<SimPrimary>(core_)),
      secondary_(std::make_unique<SimSecondary>(core_)),
      wallClock_(std::make_unique<SimWallClock>(core_)) {}

AdSimulation::~AdSimulation() {
    // Joins the workers before the SDK objects their callbacks point at go.
    core_->stop();
}

PrimaryAds& AdSimulation::primary() { return *primary_; }
SecondaryAds& AdSimulation::secondary() { return *secondary_; }
const WallClock& AdSimulation::wallClock() const { return *wallClock_; }

void AdSimulation::setAppPausedHook(std::function<void(bool)> hook) {
    core_->setAppPausedHook(std::move(hook));
}

void AdSimulation::tick(double nowSeconds) { core_->dispatcher().tick(nowSeconds); }
double AdSimulation::now() const { return core_->dispatcher().now(); }

nlohmann::json AdSimulation::primaryStateJson() const {
    // The lock is held to the end, so all parts of this object describe the same moment. That is
    // why the calls below use the Locked forms.
    auto lock = core_->lock();
    const auto& onScreen = core_->onScreenLocked();
    auto showing = [&](Format format) {
        // There is one on-screen slot for both networks, so the format alone is not enough: the
        // same format shown by the other network must not count here.
        return onScreen && onScreen->network == Network::Primary && onScreen->format == format;
    };
    auto fullScreenState = [&](Format format) {
        auto live = core_->liveAdsLocked(format);
        // Several ads of one format can be alive at once, and one loaded ad among them is enough.
        bool loaded = std::any_of(live.begin(), live.end(), [](auto& ad) { return ad->slot.loaded; });
        return nlohmann::json{{"loaded", loaded}, {"showing", showing(format)}};
    };

    nlohmann::json banner{{"exists", false}, {"showing", false}, {"loaded", false},
                          {"position", nullptr}, {"size", nullptr}};
    auto banners = core_->liveAdsLocked(Format::Banner);
    if (!banners.empty()) {
        // Only the last live banner is reported. With none alive, the defaults above stand, with
        // null for position and size.
        const auto& latest = banners.back();
        BannerView* view = latest->banner();
        // The two numbers for the size become a JSON array such as [320, 50], since a pair in
        // braces turns into an object only when its first part is a string.
        banner = {{"exists", true},
                  {"showing", latest->slot.visible},
                  {"loaded", latest->slot.loaded},
                  {"position", std::string(toString(view->position()))},
                  {"size", {view->size().widthDp, view->size().heightDp}}};
    }

    nlohmann::json appOpen = fullScreenState(Format::AppOpen);
    appOpen["ageHours"] = nullptr;
    // -1 means no loaded app-open ad was found, and the age then stays null. Otherwise the latest
    // load counts: one made 7200 seconds ago gives 2.0 hours.
    double newestLoadUtc = -1.0;
    for (const auto& ad : core_->liveAdsLocked(Format::AppOpen)) {
        if (ad->slot.loaded) newestLoadUtc = std::max(newestLoadUtc, ad->slot.loadedAtUtcSeconds);
    }
    if (newestLoadUtc >= 0.0) {
        appOpen["ageHours"] = (core_->utcNowLocked() - newestLoadUtc) / kSecondsPerHour;
    }

    const PrimaryOptions& options = core_->primaryOptionsLocked();
    nlohmann::json optionsJson{
        {"iosAppPauseOnBackground", options.iosAppPauseOnBackground},
        {"tagForUnderAgeOfConsent",
         std::string(toString(options.requestConfiguration.tagForUnderAgeOfConsent))},
        {"appVolume", options.appVolume},
        {"appMuted", options.appMuted},
        {"initCalls", options.initCalls}};

    return {{"initialised", core_->primaryInitLocked() == InitState::Ready},
            {"banner", banner},
            {"interstitial", fullScreenState(Format::Interstitial)},
            {"rewarded", fullScreenState(Format::Rewarded)},
            {"appOpen", appOpen},
            {"options", optionsJson}};
}

nlohmann::json AdSimulation::stateJson() {
    nlohmann::json state;
    // The lock is taken and released inside this call, so the parts gathered here are read one
    // after another and need not describe the same moment.
    state["primary"] = primaryStateJson();
    state["secondary"] = secondary_->stateJson();
    auto onScreen = core_->onScreen();
    state["onScreen"] = onScreen ? nlohmann::json(std::string(toString(onScreen->network)) + "." +
                                                  std::string(toString(onScreen->format)))
                                 : nlohmann::json(nullptr);
    state["requests"] = takeRequests();
    return state;
}

std::optional<std::string> AdSimulation::setKnob(std::string_view path, std::string_view value) {
    return core_->setKnob(path, value);
}

std::optional<std::string> AdSimulation::finishOnScreen(bool complete) {
    return core_->finishOnScreen(complete);
}

void AdSimulation::advanceWallClock(double seconds) { core_->advanceWallClock(seconds); }

std::optional<OverlayInfo> AdSimulation::overlay() const {
    auto lock = core_->lock();
    const auto& onScreen = core_->onScreenLocked();
    if (!onScreen) return std::nullopt;
    OverlayInfo info;
    info.title = overlayTitle(Device::platform());
    info.network = std::string(toString(onScreen->network));
    info.format = std::string(toString(onScreen->format));
    info.placement = onScreen->placement;
    // Elapsed time uses the dispatcher's clock, not the wall clock. An ad of 30 seconds shown at
    // 100 has, at 112, 12 elapsed and 18 left, and counts as watched from 130 on. The clamps keep
    // both figures from going below zero.
    info.elapsedSeconds = std::max(0.0, core_->dispatcher().now() - onScreen->shownAtSeconds);
    info.countdownSeconds = std::max(0.0, onScreen->durationSeconds - info.elapsedSeconds);
    info.watchedToEnd = info.countdownSeconds <= 0.0;
    return info;
}

bool AdSimulation::adOnScreen() const { return core_->onScreen().has_value(); }

std::string AdSimulation::overlayTitle(RuntimePlatform platform) {
    return platform == RuntimePlatform::Desktop ? "Ad \u2014 click to close" : "Ad \u2014 tap to close";
}

std::optional<std::string> AdSimulation::closeFromOverlay() {
    // overlay() has released the core's lock by the time it returns, so finishOnScreen() is called
    // without it. Closing before the countdown ends finishes the ad as not complete.
    auto info = overlay();
    if (!info) return "no ad on screen";
    return finishOnScreen(info->watchedToEnd);
}

bool AdSimulation::clickOnScreen() { return core_->clickOnScreen(); }

std::optional<BannerRect> AdSimulation::bannerRect(float screenWidthDp, float screenHeightDp) const {
    auto lock = core_->lock();
    auto banners = core_->liveAdsLocked(Format::Banner);
    if (banners.empty()) return std::nullopt;
    const auto& latest = banners.back();
    // Only the last live banner is considered: when it is hidden or not loaded there is no
    // rectangle, even if an older banner is alive.
    if (!latest->slot.visible || !latest->slot.loaded) return std::nullopt;
    BannerView* view = latest->banner();
    // The result is in the same dp units as the screen size passed in, so a caller drawing in
    // pixels has to scale it.
    return anchor(view->position(), static_cast<float>(view->size().widthDp),
                  static_cast<float>(view->size().heightDp), screenWidthDp, screenHeightDp);
}

std::vector<std::string> AdSimulation::takeRequests() { return core_->takeRequests(); }
std::uint64_t AdSimulation::discardedCallbacks() const { return core_->discardedCallbacks(); }
std::size_t AdSimulation::pendingCallbacks() const { return core_->dispatcher().pending(); }

}  // namespace sr::ads_sdk
