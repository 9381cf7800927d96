#include "ads/AdsHost.h"

#include "ads/AdNetworks.h"
#include "platform/core/Executor.h"
#include "platform/ui/UiSystem.h"
#include "run/RunState.h"

namespace sr::game {

namespace {
// The host whose cover check the UI holds: a host shutting down after another
// took over must leave the newer one's check in place.
AdsHost*& g_coverOwner = RunState::current().slot<AdsHost*>();   // the run's (run/RunState.h)
}

std::shared_ptr<AdsHost> AdsHost::attach(Engine& engine, Settings settings) {
    std::shared_ptr<AdsHost> host(new AdsHost(engine, settings));
    host->install();
    return host;
}

AdsHost::AdsHost(Engine& engine, Settings settings)
    : engine_(engine),
      settings_(settings),
      networks_(settings.networks.begin(), settings.networks.end()),
      simulation_(std::make_unique<ads_sdk::AdSimulation>(settings.seed, Executor::main())) {}

AdsHost::~AdsHost() { shutdown(); }

void AdsHost::install() {
    std::weak_ptr<AdsHost> weak = weak_from_this();
    installNetworks();
    simulation_->setAppPausedHook([weak](bool paused) {
        if (auto host = weak.lock()) host->setCovered(paused);
    });
    engine_.addHook(FramePhase::Input, [weak] {
        if (auto host = weak.lock()) host->tick();
    });
    engine_.addHook(FramePhase::Shutdown, [weak] {
        if (auto host = weak.lock()) host->shutdown();
    });
    // Covered from the show request on, not only once the pause arrives a
    // frame later: a second press in the same frame must not reach beneath.
    ui::UiSystem::setCoverCheck([weak] {
        auto host = weak.lock();
        return host && (host->adCoversGame() || (host->running() && host->simulation().adOnScreen()));
    });
    g_coverOwner = this;
}

void AdsHost::installNetworks() {
    std::vector<InstalledNetwork> installed;
    for (const AdNetworkEntry& entry : networks_) {
        if (entry.simulate) entry.simulate(*simulation_);
        ads_sdk::SimulatedNetwork* simulated = simulation_->network(entry.name);
        installed.push_back({entry, simulated ? &simulated->sdk() : nullptr});
    }
    AdNetworks::install(std::move(installed), simulation_->wallClock());
}

void AdsHost::tick() {
    if (!simulation_) return;
    if (settings_.fixedFrameSeconds > 0.0) {
        nowSeconds_ += settings_.fixedFrameSeconds;
    } else {
        nowSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
    }
    simulation_->tick(nowSeconds_);
}

void AdsHost::setInBackground(bool background) {
    background_ = background;
    applyPause();
}

void AdsHost::setCovered(bool covered) {
    covered_ = covered;
    applyPause();
}

void AdsHost::applyPause() {
    if (!simulation_) return;
    engine_.setAppPaused(background_ || covered_);
}

void AdsHost::shutdown() {
    if (!simulation_) return;
    if (g_coverOwner == this) {
        g_coverOwner = nullptr;
        ui::UiSystem::setCoverCheck(nullptr);
    }
    AdNetworks::uninstall();
    simulation_->setAppPausedHook(nullptr);
    simulation_.reset();  // drops pending callbacks, joins the SDK threads
}

}  // namespace sr::game
