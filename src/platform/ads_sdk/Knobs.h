#pragma once
// Knobs: the simulation's test controls, per network and format (fill
// probability, load latency, forced show failure, video length) and per
// network (forced initialisation failure, initialisation latency), plus the
// secondary network's placements. Networks are known by name, in the order
// they joined the simulation: the primary and secondary from the start, a
// further one when it is added (addNetwork). Parsed from the console's
// `ads set PATH VALUE`; see docs/ads-sdk.md for the paths.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

    /// Secondary placements and the format each serves.
    std::map<std::string, Format> secondaryPlacements;

    Knobs();  ///< the defaults: fill 1, latency 0.5 s, the game's placement names

    /// A further network's knobs, its formats at their defaults (`formats`
    /// names the formats it serves). Its name must be new.
    NetworkKnobs& addNetwork(std::string name, NetworkKnobs defaults);

    /// A network's knobs by name; std::out_of_range for a name not added.
    NetworkKnobs& network(std::string_view name);
    const NetworkKnobs& network(std::string_view name) const;
    bool hasNetwork(std::string_view name) const { return networks_.find(name) != networks_.end(); }
    NetworkKnobs& network(Network net) { return network(toString(net)); }
    const NetworkKnobs& network(Network net) const { return network(toString(net)); }
    FormatKnobs& format(Network net, Format format) { return network(net).formats.at(format); }
    const FormatKnobs& format(Network net, Format format) const {
        return network(net).formats.at(format);
    }
    FormatKnobs& format(std::string_view net, Format format) { return network(net).formats.at(format); }
    const FormatKnobs& format(std::string_view net, Format format) const {
        return network(net).formats.at(format);
    }

    /// Applies `ads set PATH VALUE`. Returns an error message and changes
    /// nothing when the path or value is bad.
    std::optional<std::string> set(std::string_view path, std::string_view value);

private:
    std::map<std::string, NetworkKnobs, std::less<>> networks_;
    std::vector<std::string> order_;  ///< the names, in the order the networks joined
};

}  // namespace sr::ads_sdk
