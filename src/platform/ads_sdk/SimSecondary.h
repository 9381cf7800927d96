#pragma once
// SimSecondary: the simulated secondary network behind the SecondaryAds
// interface: placements by name, each loaded or not, listeners called back
// on the secondary SDK's worker thread.

#include <map>
#include <memory>
#include <set>
#include <string>

#include <nlohmann/json_fwd.hpp>  // declarations only: the .cpp files that build JSON include the library

#include "platform/ads_sdk/SecondaryAds.h"
#include "platform/ads_sdk/SimCore.h"
#include "platform/ads_sdk/SimulatedNetwork.h"

namespace sr::ads_sdk {

class SimSecondary final : public SecondaryAds, public SimulatedNetwork {
public:
    explicit SimSecondary(std::shared_ptr<SimCore> core) : core_(std::move(core)) {}

    void initialize(const std::string& gameId, bool testMode, SecondaryInitListener* listener) override;
    bool isInitialized() const override;
    void load(const std::string& placementId, SecondaryLoadListener* listener) override;
    void show(const std::string& placementId, SecondaryShowListener* listener) override;
    void forgetListener(const SecondaryListenerBase& listener) override;

    AdSdk& sdk() override { return *this; }
    /// The "secondary" object of `ads state` (formats, options).
    nlohmann::json stateJson() const override;

private:
    struct ShowFailure {
        SecondaryShowError error;
        std::string message;
    };

    // Caller holds the core lock.
    std::optional<Format> placementFormatLocked(const std::string& placementId) const;
    bool listeningLocked(const void* listenerId) const { return forgotten_.count(listenerId) == 0; }
    void adoptListenerLocked(const void* listenerId) { forgotten_.erase(listenerId); }
    std::optional<ShowFailure> showFailureLocked(const std::string& placementId,
                                                 std::optional<Format> format);
    void openLocked(const std::string& placementId, Format format, SecondaryShowListener* listener,
                    const void* listenerId);

    std::shared_ptr<SimCore> core_;
    InitState init_ = InitState::NotStarted;
    SecondaryOptions options_;
    std::map<std::string, bool> loaded_;   ///< per placement
    std::set<const void*> forgotten_;      ///< listeners never to be called again
};

/// The identity of a listener object, whichever of its interfaces is at hand.
inline const void* listenerIdentity(const SecondaryListenerBase* listener) {
    return listener ? dynamic_cast<const void*>(listener) : nullptr;
}

}  // namespace sr::ads_sdk
