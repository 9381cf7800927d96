#pragma once
// AdSimulation: the two offline ad networks the game runs against.
//
// A primary network (banner, interstitial, rewarded, app-open) and a secondary
// network (placements by name) behave like phone ad SDKs: initialisation and
// loads complete on the SDKs' own worker threads after a latency, loads fill
// with a set probability, full-screen ads cover the game until the player
// ends them and make the host pause and resume the app, rewarded formats
// report the reward only when watched to the end. Nothing goes over a network
// and no personal data is used. A real SDK plugs in behind PrimaryAds and
// SecondaryAds; this class adds what only a simulation has: knobs, the
// request record, a movable wall clock and the console's view.
//
// Networks are known by name ("primary", "secondary"), in the order they
// joined: that order is the order of their sections in `ads state` and of
// the names in a knob error. A further network joins with addNetwork: its
// SDK, its state section and its knobs under its name (SimulatedNetwork.h).
//
// Determinism: outcomes are drawn from the simulation's own generator (seeded
// like the game) when a request is made, and callbacks are delivered by
// tick(), which the frame loop calls once per frame with the real-time clock;
// tick returns only when every callback due has run, one at a time in a fixed
// order, so the same seed and inputs give the same callbacks in the same frames.
//
// Threads: the primary and secondary SDKs (and each added network) have one
// worker thread each. What the phone tells the app (pause on open, resume on
// close) goes through the main-thread executor, in order with everything the
// callbacks post there.
// The destructor drops pending callbacks and joins the workers.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>  // declarations only: the .cpp files that build JSON include the library

#include "platform/ads_sdk/AdTypes.h"
#include "platform/ads_sdk/Knobs.h"
#include "platform/ads_sdk/PrimaryAds.h"
#include "platform/ads_sdk/SecondaryAds.h"
#include "platform/ads_sdk/SimulatedNetwork.h"
#include "platform/core/Executor.h"
#include "platform/device/Device.h"

namespace sr::ads_sdk {

class SimCore;
class SimPrimary;
class SimSecondary;

/// The full-screen ad covering the game, for the renderer's overlay panel.
struct OverlayInfo {
    std::string title;          ///< the close hint: overlayTitle() of the running platform
    std::string network;        ///< the network's name: "primary", "secondary", ...
    std::string format;         ///< "interstitial", "rewarded", "appOpen"
    std::string placement;      ///< ad unit id or placement name
    double elapsedSeconds = 0;  ///< since it opened (simulation clock)
    double countdownSeconds = 0;///< left of the video; 0 when watched to the end
    bool canClose = true;       ///< the close control is there from the first frame
    bool watchedToEnd = false;  ///< closing now completes (rewards) rather than skips
};

/// The banner's rectangle in density-independent pixels, origin top-left.
struct BannerRect {
    float xDp = 0, yDp = 0, widthDp = 0, heightDp = 0;
};

class AdSimulation {
public:
    /// `mainThread` is where host pause/resume and executeInUpdate actions go.
    explicit AdSimulation(std::uint64_t seed = 0, Executor& mainThread = Executor::main());
    ~AdSimulation();  ///< drops pending callbacks, joins the SDK threads
    AdSimulation(const AdSimulation&) = delete;
    AdSimulation& operator=(const AdSimulation&) = delete;

    PrimaryAds& primary();
    SecondaryAds& secondary();

    /// A further simulated network after those already here, under `name`
    /// (new: std::invalid_argument otherwise), serving the formats of `knobs` with those values as defaults,
    /// on a worker thread of its own. `make` builds it in its seat. Main
    /// thread, before the game is given the SDKs (the host's install).
    using MakeNetwork = std::function<std::unique_ptr<SimulatedNetwork>(NetworkSeat seat)>;
    SimulatedNetwork& addNetwork(std::string name, NetworkKnobs knobs, const MakeNetwork& make);
    template <class Simulated>
    Simulated& addNetwork(std::string name, NetworkKnobs knobs) {
        return static_cast<Simulated&>(addNetwork(std::move(name), std::move(knobs), [](NetworkSeat seat) {
            return std::make_unique<Simulated>(std::move(seat));
        }));
    }
    /// The networks' names, in the order they joined.
    std::vector<std::string> networkNames() const;
    /// The network under `name`; null when there is none.
    SimulatedNetwork* network(std::string_view name);
    /// The simulated UTC clock: starts 2024-06-01T00:00:00Z, runs with tick()
    /// time and jumps by advanceWallClock().
    const WallClock& wallClock() const;

    /// The host's pause hook (the engine's setAppPaused): called on the main
    /// thread with true when a full-screen ad opens and false when it closes.
    void setAppPausedHook(std::function<void(bool paused)> hook);

    /// Once per frame, main thread, before the executor is drained: moves the
    /// clock to `nowSeconds` (real time including paused time) and delivers
    /// every callback due. Not from inside an SDK callback.
    void tick(double nowSeconds);
    double now() const;  ///< the last tick's time, seconds

    // --- console ----------------------------------------------------------
    /// `ads state`: initialised, per format loaded/showing, banner, app-open
    /// age, options, the ad on screen and the requests since the last call
    /// (which this clears).
    nlohmann::json stateJson();
    /// `ads set PATH VALUE`: nullopt on success, else the error message.
    std::optional<std::string> setKnob(std::string_view path, std::string_view value);
    /// `ads finish complete|skip`: ends the ad on screen (error if none).
    std::optional<std::string> finishOnScreen(bool complete);
    /// `clock advance S`: moves the wall clock forward (negative is ignored).
    void advanceWallClock(double seconds);

    // --- renderer and window input -------------------------------------------
    std::optional<OverlayInfo> overlay() const;
    /// A full-screen ad is on screen: true from the show request on (the
    /// host's pause arrives a frame later), false once it is closed.
    bool adOnScreen() const;
    /// The overlay's title: "Ad — tap to close" on a phone, "Ad — click to
    /// close" on the desktop, where a mouse click, Esc or Enter closes it.
    static std::string overlayTitle(RuntimePlatform platform);
    /// The overlay's close control: completes when watched to the end, else skips.
    std::optional<std::string> closeFromOverlay();
    /// A tap on the ad itself: the click callback. False when nothing is on screen.
    bool clickOnScreen();
    /// Where the banner is drawn on a screen of the given size, while it is
    /// shown and loaded; nullopt otherwise.
    std::optional<BannerRect> bannerRect(float screenWidthDp, float screenHeightDp) const;

    // --- tests ---------------------------------------------------------------
    /// The request record since the last stateJson/takeRequests, oldest first.
    std::vector<std::string> takeRequests();
    /// Callbacks of dropped or superseded ad objects that were discarded.
    std::uint64_t discardedCallbacks() const;
    std::size_t pendingCallbacks() const;

private:
    struct Joined {
        std::string name;
        SimulatedNetwork* network;
    };

    std::shared_ptr<SimCore> core_;
    std::unique_ptr<SimPrimary> primary_;
    std::unique_ptr<SimSecondary> secondary_;
    std::vector<std::unique_ptr<SimulatedNetwork>> added_;  ///< networks that joined later
    std::vector<Joined> networks_;                          ///< every network, in joining order
    std::unique_ptr<WallClock> wallClock_;
};

}  // namespace sr::ads_sdk
