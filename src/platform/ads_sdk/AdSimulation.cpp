/*
 * Puts one front on the simulated ad networks, which share a single core holding the clock, the
 * knobs, the lock and the ad on screen. Each network is registered by name in a list that serves
 * lookups, the name listing and the state report. Time enters through tick, which hands due
 * callbacks to the dispatcher's lanes. The overlay and banner queries read the core under its lock
 * and return plain copies, so the renderer keeps no pointer into it.
 */
#include "platform/ads_sdk/AdSimulation.h"

#include <algorithm>
#include <stdexcept>
#include <nlohmann/json.hpp>

#include "platform/ads_sdk/SimCore.h"
#include "platform/ads_sdk/SimPrimary.h"
#include "platform/ads_sdk/SimSecondary.h"

namespace sr::ads_sdk {

namespace {

class SimWallClock final : public WallClock {
public:
    explicit SimWallClock(std::shared_ptr<SimCore> core) : core_(std::move(core)) {}
    double utcNowSeconds() const override { return core_->utcNow(); }

private:
    std::shared_ptr<SimCore> core_;
};

// Turns an anchor into a top-left corner. A 320x50 banner at Bottom on an 800x400 screen has
// centreX (800 - 320) / 2 = 240 and bottom 400 - 50 = 350. Nothing is clamped, so a banner wider
// than the screen starts at a negative x.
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
    return {centreX, top, widthDp, heightDp};
}

}  // namespace

// The core is built first because the SDK objects and the wall clock each take a share of it.
AdSimulation::AdSimulation(std::uint64_t seed, Executor& mainThread)
    : core_(std::make_shared<SimCore>(seed, mainThread)),
      primary_(std::make_unique<SimPrimary>(core_)),
      secondary_(std::make_unique<SimSecondary>(core_)),
      wallClock_(std::make_unique<SimWallClock>(core_)) {
    networks_.push_back({std::string(toString(Network::Primary)), primary_.get()});
    networks_.push_back({std::string(toString(Network::Secondary)), secondary_.get()});
}

// The stop has to be explicit: core_ is declared first, so it is destroyed last, after the
// networks.
AdSimulation::~AdSimulation() {
    // Joins the workers before the SDK objects their callbacks point at go.
    core_->stop();
}

PrimaryAds& AdSimulation::primary() { return *primary_; }
SecondaryAds& AdSimulation::secondary() { return *secondary_; }
const WallClock& AdSimulation::wallClock() const { return *wallClock_; }

SimulatedNetwork& AdSimulation::addNetwork(std::string name, NetworkKnobs knobs, const MakeNetwork& make) {
    // Two networks under one name would share knobs and a state section.
    if (network(name)) throw std::invalid_argument("the ad network '" + name + "' is already there");
    Lane lane = core_->dispatcher().addWorker(name);
    {
        // The lock covers only the knob entry and is released before make runs, so a network's
        // constructor doesn't find it already held here.
        auto lock = core_->lock();
        core_->knobsLocked().addNetwork(name, std::move(knobs));
    }
    added_.push_back(make(NetworkSeat{core_, lane}));
    // The name is moved from only here, after its last other use. The raw pointer stays valid when
    // added_ grows, since that moves the owning pointers and not the networks.
    networks_.push_back({std::move(name), added_.back().get()});
    return *added_.back();
}

std::vector<std::string> AdSimulation::networkNames() const {
    std::vector<std::string> names;
    for (const Joined& joined : networks_) names.push_back(joined.name);
    return names;
}

SimulatedNetwork* AdSimulation::network(std::string_view name) {
    for (const Joined& joined : networks_) {
        if (joined.name == name) return joined.network;
    }
    return nullptr;
}

void AdSimulation::setAppPausedHook(std::function<void(bool)> hook) {
    core_->setAppPausedHook(std::move(hook));
}

// A time that is not later than the last one leaves the clock alone but still delivers what is
// due. A callback scheduled during a tick waits for the next one, even with no delay.
void AdSimulation::tick(double nowSeconds) { core_->dispatcher().tick(nowSeconds); }
double AdSimulation::now() const { return core_->dispatcher().now(); }

nlohmann::json AdSimulation::stateJson() {
    nlohmann::json state;
    for (const Joined& joined : networks_) state[joined.name] = joined.network->stateJson();
    auto onScreen = core_->onScreen();
    state["onScreen"] = onScreen ? nlohmann::json(onScreen->network + "." +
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

// The lock is held throughout because onScreen refers into the core. Reading the clock takes the
// dispatcher's mutex inside it, so the order is core first, then dispatcher.
std::optional<OverlayInfo> AdSimulation::overlay() const {
    auto lock = core_->lock();
    const auto& onScreen = core_->onScreenLocked();
    if (!onScreen) return std::nullopt;
    OverlayInfo info;
    info.title = overlayTitle(Device::platform());
    info.network = onScreen->network;
    info.format = std::string(toString(onScreen->format));
    info.placement = onScreen->placement;
    info.elapsedSeconds = std::max(0.0, core_->dispatcher().now() - onScreen->shownAtSeconds);
    // For a 15 s ad shown at 10, a clock of 18 gives 8 elapsed and 7 left; from 25 on nothing is
    // left and closing counts as complete.
    info.countdownSeconds = std::max(0.0, onScreen->durationSeconds - info.elapsedSeconds);
    info.watchedToEnd = info.countdownSeconds <= 0.0;
    return info;
}

bool AdSimulation::adOnScreen() const { return core_->onScreen().has_value(); }

std::string AdSimulation::overlayTitle(RuntimePlatform platform) {
    return platform == RuntimePlatform::Desktop ? "Ad \u2014 click to close" : "Ad \u2014 tap to close";
}

std::optional<std::string> AdSimulation::closeFromOverlay() {
    auto info = overlay();
    if (!info) return "no ad on screen";
    return finishOnScreen(info->watchedToEnd);
}

bool AdSimulation::clickOnScreen() { return core_->clickOnScreen(); }

// Only the last live banner is considered: if it is hidden or not loaded the result is empty, even
// when an earlier one is visible.
std::optional<BannerRect> AdSimulation::bannerRect(float screenWidthDp, float screenHeightDp) const {
    auto lock = core_->lock();
    auto banners = core_->liveAdsLocked(Format::Banner);
    if (banners.empty()) return std::nullopt;
    const auto& latest = banners.back();
    if (!latest->slot.visible || !latest->slot.loaded) return std::nullopt;
    BannerView* view = latest->banner();
    return anchor(view->position(), static_cast<float>(view->size().widthDp),
                  static_cast<float>(view->size().heightDp), screenWidthDp, screenHeightDp);
}

// Draws on the same record as stateJson, so whichever is called first gets the entries.
std::vector<std::string> AdSimulation::takeRequests() { return core_->takeRequests(); }
std::uint64_t AdSimulation::discardedCallbacks() const { return core_->discardedCallbacks(); }
// Counts callbacks still queued, due or not; one already handed to a lane has left the queue.
std::size_t AdSimulation::pendingCallbacks() const { return core_->dispatcher().pending(); }

}  // namespace sr::ads_sdk
