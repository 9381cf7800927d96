#pragma once
// SimulatedNetwork: one offline ad network inside the AdSimulation, under its
// name: the SDK the game talks to, and its section of `ads state`. The
// primary and secondary networks are there from the start; a further one is
// added with AdSimulation::addNetwork, which gives it a seat: the core all
// networks share (the lock, knobs, draws, clocks, request record, the ad on
// screen, the host's pause) and a worker thread of its own, where its
// callbacks run (schedule them on `seat.lane`).
//
// Its knobs are the generic ones under its name (`ads set NAME.FORMAT.fill`,
// `.latency`, `.fail-show`, `.duration`, `NAME.fail-init`, `NAME.latency`),
// read with the core locked: `core->knobsLocked().format(name, format)`.

#include <memory>

#include <nlohmann/json_fwd.hpp>  // declarations only: the .cpp files that build JSON include the library

#include "platform/ads_sdk/AdSdk.h"
#include "platform/ads_sdk/Dispatcher.h"

namespace sr::ads_sdk {

class SimCore;

/// Where a simulated network sits: the shared core and its own worker lane.
struct NetworkSeat {
    std::shared_ptr<SimCore> core;
    Lane lane = Lane::MainThread;
};

class SimulatedNetwork {
public:
    virtual ~SimulatedNetwork() = default;
    /// The SDK interface the game is given (installed under the network's name).
    virtual AdSdk& sdk() = 0;
    /// Its object in `ads state`: initialised, per format loaded/showing, options.
    virtual nlohmann::json stateJson() const = 0;
};

}  // namespace sr::ads_sdk
