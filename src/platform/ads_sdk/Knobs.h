#pragma once
// Knobs: the simulation's test controls, per network and format (fill
// probability, load latency, forced show failure, video length) and per
// network (forced initialisation failure, initialisation latency), plus the
// secondary network's placements. Parsed from the console's
// `ads set PATH VALUE`; see docs/ads-sdk.md for the paths.

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ads_sdk/AdTypes.h"

namespace sr::ads_sdk {

struct FormatKnobs {
    double fill = 1.0;              ///< probability a load fills, 0..1
    double latencySeconds = 0.5;    ///< load request to callback
    bool failShow = false;          ///< every show fails to present
    double durationSeconds = 5.0;   ///< length of the full-screen video (countdown)
};

struct NetworkKnobs {
    bool failInit = false;
    double initLatencySeconds = 0.5;
    std::map<Format, FormatKnobs> formats;
};

struct Knobs {
    static constexpr double kMaxLatencySeconds = 3600.0;
    static constexpr double kMaxDurationSeconds = 3600.0;

    NetworkKnobs primary;
    NetworkKnobs secondary;
    /// Secondary placements and the format each serves.
    std::map<std::string, Format> secondaryPlacements;

    Knobs();  ///< the defaults: fill 1, latency 0.5 s, the game's placement names

    NetworkKnobs& network(Network network) { return network == Network::Primary ? primary : secondary; }
    const NetworkKnobs& network(Network network) const {
        return network == Network::Primary ? primary : secondary;
    }
    FormatKnobs& format(Network net, Format format) { return network(net).formats.at(format); }
    const FormatKnobs& format(Network net, Format format) const {
        return network(net).formats.at(format);
    }

    /// Applies `ads set PATH VALUE`. Returns an error message and changes
    /// nothing when the path or value is bad.
    std::optional<std::string> set(std::string_view path, std::string_view value);
};

}  // namespace sr::ads_sdk
