/*
 * Parses and stores the simulation's settings. Text such as a path and a value enters through set,
 * which splits the path at its dots, finds the network and then the format, and passes the value
 * to a small setter that checks it before writing. Errors travel back as message strings and
 * success as nullopt, so a rejected value leaves the old setting in place. The constructor
 * registers the two built-in networks through addNetwork, and a network's formats map decides
 * which formats can be looked up or set.
 */
#include "platform/ads_sdk/Knobs.h"

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace sr::ads_sdk {

namespace {

// Keeps empty pieces, so "a..b" gives "a", "" and "b", and an empty text gives one empty piece.
// Callers rely on that to read parts[0] unchecked. The views point into the caller's text and must
// not outlive it.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

// The whole text must be the number: "0.5" passes, while "5s", " 5" and an empty text fail.
// from_chars also accepts "inf" and "nan", which the finite check turns away so that later range
// comparisons are meaningful.
std::optional<double> parseNumber(std::string_view text) {
    double value = 0.0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

/// A flag knob: an empty value means "on", as in `ads set primary.fail-init`.
std::optional<bool> parseFlag(std::string_view text) {
    if (text.empty() || text == "true" || text == "1" || text == "on") return true;
    if (text == "false" || text == "0" || text == "off") return false;
    return std::nullopt;
}

std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
}

// Compares against toString, so the accepted spellings are exactly the names the rest of the
// simulation prints.
std::optional<Format> parseFormat(std::string_view text) {
    for (Format f : {Format::Banner, Format::Interstitial, Format::Rewarded, Format::AppOpen}) {
        if (text == toString(f)) return f;
    }
    return std::nullopt;
}

// Writes the target only once the value has passed. Zero and max are both inclusive unless
// allowZero is false: with max 3600, "3600" is accepted, and "0" is then refused with "from above
// 0 to 3600".
std::optional<std::string> setSeconds(double& target, std::string_view value, double max,
                                      bool allowZero, std::string_view what) {
    auto seconds = parseNumber(value);
    if (!seconds || *seconds < 0.0 || *seconds > max || (!allowZero && *seconds == 0.0)) {
        return std::string(what) + " must be a number of seconds from " + (allowZero ? "0" : "above 0") +
               " to " + std::to_string(static_cast<int>(max));
    }
    target = *seconds;
    return std::nullopt;
}

std::optional<std::string> setFlag(bool& target, std::string_view value) {
    auto flag = parseFlag(value);
    if (!flag) return "expected true or false";
    target = *flag;
    return std::nullopt;
}

/// "video=interstitial,rewardedVideo=rewarded"
std::optional<std::string> setPlacements(std::map<std::string, Format>& target,
                                         std::string_view value) {
    // Collected in a local map first, so a bad entry late in the list leaves the current
    // placements untouched.
    std::map<std::string, Format> placements;
    for (std::string_view entry : split(value, ',')) {
        auto parts = split(entry, '=');
        auto format = parts.size() == 2 ? parseFormat(parts[1]) : std::nullopt;
        // An empty value or a trailing comma yields an empty entry and is refused, so the list
        // can't be cleared this way. "a=b=c" splits into three parts and is refused too.
        if (parts[0].empty() || !format ||
            (*format != Format::Interstitial && *format != Format::Rewarded)) {
            return "placements are NAME=interstitial|rewarded, separated by commas";
        }
        // A name given twice keeps its last format.
        placements[std::string(parts[0])] = *format;
    }
    // Replaces the whole set rather than merging: placements not named in the value are gone.
    target = std::move(placements);
    return std::nullopt;
}

std::optional<std::string> setFormatKnob(FormatKnobs& knobs, Format format, std::string_view name,
                                         std::string_view value) {
    if (name == "fill") {
        auto p = parseNumber(value);
        if (!p || *p < 0.0 || *p > 1.0) return "fill must be a number from 0 to 1";
        knobs.fill = *p;
        return std::nullopt;
    }
    if (name == "latency") {
        return setSeconds(knobs.latencySeconds, value, Knobs::kMaxLatencySeconds, true, "latency");
    }
    // Must come before the general handling of these two knobs below, which would otherwise accept
    // them for a banner.
    if (format == Format::Banner && (name == "fail-show" || name == "duration")) {
        return "the banner is not a full-screen format";
    }
    if (name == "fail-show") return setFlag(knobs.failShow, value);
    if (name == "duration") {
        return setSeconds(knobs.durationSeconds, value, Knobs::kMaxDurationSeconds, false, "duration");
    }
    return "unknown knob '" + std::string(name) + "' (fill, latency, fail-show, duration)";
}

}  // namespace

Knobs::Knobs() {
    NetworkKnobs primary;
    for (Format f : {Format::Banner, Format::Interstitial, Format::Rewarded, Format::AppOpen}) {
        primary.formats[f] = FormatKnobs{};
    }
    NetworkKnobs secondary;
    // Only these two formats get an entry, so set reports banner and app-open as unknown for this
    // network, and format() throws for them.
    secondary.formats[Format::Interstitial] = FormatKnobs{};
    secondary.formats[Format::Rewarded] = FormatKnobs{};
    // Rewarded videos run longer than the skippable formats.
    primary.formats[Format::Rewarded].durationSeconds = 15.0;
    secondary.formats[Format::Rewarded].durationSeconds = 15.0;
    addNetwork(std::string(toString(Network::Primary)), std::move(primary));
    addNetwork(std::string(toString(Network::Secondary)), std::move(secondary));
    secondaryPlacements = {{"video", Format::Interstitial},
                           {"Interstitial_Android", Format::Interstitial},
                           {"rewardedVideo", Format::Rewarded},
                           {"Rewarded_Android", Format::Rewarded}};
}

NetworkKnobs& Knobs::network(std::string_view name) {
    auto found = networks_.find(name);
    if (found == networks_.end()) throw std::out_of_range("no ad network '" + std::string(name) + "'");
    return found->second;
}

const NetworkKnobs& Knobs::network(std::string_view name) const {
    // The cast lets both overloads share one lookup. The non-const one only searches and never
    // inserts, so nothing is modified here.
    return const_cast<Knobs&>(*this).network(name);
}

NetworkKnobs& Knobs::addNetwork(std::string name, NetworkKnobs defaults) {
    // A name already present keeps its place in the order and has its knobs replaced below. The
    // copy into order_ must precede the move of the name.
    if (!networks_.contains(name)) order_.push_back(name);
    return networks_.insert_or_assign(std::move(name), std::move(defaults)).first->second;
}

std::optional<std::string> Knobs::set(std::string_view path, std::string_view value) {
    // An empty path still gives one empty part, which ends as an unknown network.
    auto parts = split(path, '.');
    auto net = networks_.find(parts[0]);
    if (net == networks_.end()) return "unknown network '" + std::string(parts[0]) + "' (" + joined(order_) + ")";
    NetworkKnobs& knobs = net->second;
    // Two parts address the network itself, three address one of its formats. "latency" exists at
    // both levels: here it is the initialisation delay, with a format in between it is the load
    // delay.
    if (parts.size() == 2) {
        if (parts[1] == "fail-init") return setFlag(knobs.failInit, value);
        if (parts[1] == "latency") {
            return setSeconds(knobs.initLatencySeconds, value, kMaxLatencySeconds, true, "latency");
        }
        if (parts[1] == "placements" && net->first == toString(Network::Secondary)) {
            return setPlacements(secondaryPlacements, value);
        }
        return "unknown knob '" + std::string(path) + "'";
    }
    if (parts.size() != 3) return "knob paths are NET.FORMAT.KNOB or NET.KNOB";
    auto format = parseFormat(parts[1]);
    // The count check is what lets the at() below succeed without throwing.
    if (!format || knobs.formats.count(*format) == 0) {
        return "unknown format '" + std::string(parts[1]) + "' for " + std::string(parts[0]);
    }
    return setFormatKnob(knobs.formats.at(*format), *format, parts[2], value);
}

}  // namespace sr::ads_sdk
