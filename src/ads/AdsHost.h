#pragma once
// AdsHost: the ad networks as one run of the app hosts them. It owns the
// offline simulation of the SDKs, adds the simulated SDK of each network of
// its list that the simulation lacks, installs the list with its SDKs for the
// ad manager (AdNetworks) and wires them into the frame loop:
//   - each frame, before the executor is drained (FramePhase::Input), the
//     simulation's clock moves on and every SDK callback due is delivered;
//     the clock is real time and keeps running while the game is paused;
//   - the SDKs' "app paused / resumed" (a full-screen ad opening / closing)
//     and the player leaving / returning to the app (`app pause|resume`)
//     together decide Engine::setAppPaused: the game is paused while either
//     holds, and resumes (onPause(false)) only when both are over, as on a
//     phone where the game stays behind an ad until the ad is closed;
//   - while a full-screen ad is on screen nothing beneath can be clicked
//     (ui::UiSystem::setCoverCheck);
//   - at shutdown (FramePhase::Shutdown, before the scenes are torn down) the
//     networks are uninstalled, pending callbacks dropped and the SDK threads
//     joined.
// The engine's hooks hold the host weakly; keep the returned pointer for as
// long as the engine runs frames (the app's Game owns it and hands it to the
// console and the renderer).

#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "ads/AdNetwork.h"
#include "platform/ads_sdk/AdSimulation.h"
#include "platform/core/Engine.h"

namespace sr::game {

class AdsHost : public std::enable_shared_from_this<AdsHost> {
public:
    struct Settings {
        std::uint64_t seed = 0;  ///< the simulation's draws (fill, values), like --seed
        /// Real seconds per frame on a virtual clock (headless: 1/60 s); 0 reads the steady clock.
        double fixedFrameSeconds = 0.0;
        /// The networks, most preferred first: the game's, unless a test brings its own.
        std::span<const AdNetworkEntry> networks = gameAdNetworks();
    };

    static std::shared_ptr<AdsHost> attach(Engine& engine, Settings settings);
    ~AdsHost();
    AdsHost(const AdsHost&) = delete;
    AdsHost& operator=(const AdsHost&) = delete;

    ads_sdk::AdSimulation& simulation() { return *simulation_; }
    /// The networks it installed, most preferred first.
    std::span<const AdNetworkEntry> networks() const { return networks_; }
    bool running() const { return simulation_ != nullptr; }

    /// The player leaves the app (true) or comes back (false).
    void setInBackground(bool background);
    bool inBackground() const { return background_; }
    /// A full-screen ad covers the game (the SDKs' pause/resume).
    bool adCoversGame() const { return covered_; }

    /// Uninstalls the networks, drops what is pending and joins the SDK
    /// threads. Idempotent; the engine's Shutdown hook calls it.
    void shutdown();

private:
    AdsHost(Engine& engine, Settings settings);
    void install();
    /// Each network of the list with its simulated SDK, into AdNetworks.
    void installNetworks();
    void tick();
    void setCovered(bool covered);
    void applyPause();

    Engine& engine_;
    Settings settings_;
    std::vector<AdNetworkEntry> networks_;
    std::unique_ptr<ads_sdk::AdSimulation> simulation_;
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
    double nowSeconds_ = 0.0;  ///< real time of the last tick
    bool background_ = false;
    bool covered_ = false;
};

}  // namespace sr::game
