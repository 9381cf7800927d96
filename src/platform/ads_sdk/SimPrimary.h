#pragma once
// SimPrimary: the simulated primary network behind the PrimaryAds interface.
// Its ad objects share the SimCore; see AdSimulation for the knobs and clock.

#include <memory>

#include <nlohmann/json_fwd.hpp>  // declarations only: the .cpp files that build JSON include the library

#include "platform/ads_sdk/PrimaryAds.h"
#include "platform/ads_sdk/SimCore.h"
#include "platform/ads_sdk/SimulatedNetwork.h"

namespace sr::ads_sdk {

class SimPrimary final : public PrimaryAds, public SimulatedNetwork {
public:
    explicit SimPrimary(std::shared_ptr<SimCore> core) : core_(std::move(core)) {}

    void setiOSAppPauseOnBackground(bool pause) override;
    void setAppVolume(float volume) override;
    void setAppMuted(bool muted) override;
    void setRequestConfiguration(const RequestConfiguration& configuration) override;
    RequestConfiguration requestConfiguration() const override;

    void initialize(std::function<void(const InitializationStatus&)> onComplete) override;
    void executeInUpdate(std::function<void()> action) override;

    std::shared_ptr<BannerView> createBanner(std::string adUnitId, AdSize size,
                                             AdPosition position) override;
    std::shared_ptr<InterstitialAd> createInterstitial(std::string adUnitId) override;
    std::shared_ptr<RewardedAd> createRewarded(std::string adUnitId) override;
    // The create calls return their ad object directly; this one returns nothing, so onComplete is
    // the way its result reaches the caller.
    void loadAppOpenAd(std::string adUnitId, ScreenOrientation orientation,
                       const AdRequest& request, AppOpenLoadCallback onComplete) override;

    AdSdk& sdk() override { return *this; }
    /// The "primary" object of `ads state` (banner, formats, app-open age, options).
    nlohmann::json stateJson() const override;

private:
    // Shared ownership keeps the core alive at least as long as this object.
    std::shared_ptr<SimCore> core_;
};

}  // namespace sr::ads_sdk
