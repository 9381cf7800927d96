// The ads' console commands: `ads state`, `ads set PATH [VALUE]`,
// `ads finish complete|skip`, `app pause|resume`, `clock advance S`. The host
// (ads/AdsHost.h) ticks the simulated SDKs each frame before the executor
// drains, turns their pause/resume and the app's into Engine::setAppPaused,
// blocks clicks under a full-screen ad and joins the SDK threads at shutdown;
// once it is shut down every command answers "no ad networks".
#include <string>
#include <vector>

#include "ads/AdsHost.h"
#include "ads/AdsInit.h"
#include "platform/console/Console.h"
#include "platform/console/Reply.h"

namespace sr::game {
namespace {

using console::Args;
using console::Json;
using console::Reply;

constexpr double kMaxClockAdvanceSeconds = 10.0 * 365.0 * 24.0 * 3600.0;  // ten years

/// `ads state` with its top-level fields in reading order: each network's
/// section in the order the networks joined, then the ad on screen and the
/// requests.
Json stateReply(game::AdsHost& host) {
    nlohmann::json state = host.simulation().stateJson();
    std::vector<std::string> keys = host.simulation().networkNames();
    keys.insert(keys.end(), {"onScreen", "requests"});
    Json out = Json::object();
    for (const std::string& key : keys) {
        if (state.contains(key)) out[key] = Json(state[key]);
    }
    for (auto& [key, value] : state.items()) {
        if (!out.contains(key)) out[key] = Json(value);
    }
    return out;
}

Reply adsCommand(game::AdsHost& host, const Args& a) {
    if (a.empty()) return Reply::failure("usage: ads state | set PATH [VALUE] | finish complete|skip");
    const std::string& sub = a[0];
    if (sub == "state") {
        if (a.size() != 1) return Reply::failure("usage: ads state");
        return Reply::success(stateReply(host));
    }
    if (sub == "set") {
        if (a.size() != 2 && a.size() != 3) return Reply::failure("usage: ads set PATH [VALUE]");
        const std::string value = a.size() == 3 ? a[2] : "";
        // Knob errors quote the path back; every knob name is printable
        // ASCII, so the filtered path names the same knob (or none) and the
        // reply never carries control bytes or broken UTF-8.
        if (auto error = host.simulation().setKnob(console::printable(a[1]), value)) return Reply::failure(*error);
        return Reply::success(nullptr);
    }
    if (sub == "finish") {
        if (a.size() != 2 || (a[1] != "complete" && a[1] != "skip"))
            return Reply::failure("usage: ads finish complete|skip");
        if (auto error = host.simulation().finishOnScreen(a[1] == "complete")) return Reply::failure(*error);
        return Reply::success(nullptr);
    }
    return Reply::failure("unknown ads command '" + console::printable(sub) + "'");
}

Reply appCommand(game::AdsHost& host, const Args& a) {
    if (a.size() != 1 || (a[0] != "pause" && a[0] != "resume")) return Reply::failure("usage: app pause|resume");
    host.setInBackground(a[0] == "pause");
    return Reply::success(nullptr);
}

Reply clockCommand(game::AdsHost& host, const Args& a) {
    if (a.size() != 2 || a[0] != "advance") return Reply::failure("usage: clock advance S");
    auto seconds = console::parseNumber(a[1]);
    if (!seconds || *seconds < 0 || *seconds > kMaxClockAdvanceSeconds)
        return Reply::failure("S must be a number of seconds from 0 to 315360000");
    host.simulation().advanceWallClock(*seconds);
    return Reply::success(*seconds);
}

}  // namespace

void registerAdsCommands(AdsHost& host, console::Console& c) {
    auto withHost = [&host](Reply (*command)(game::AdsHost&, const Args&)) {
        return [&host, command](const Args& a) { return host.running() ? command(host, a) : Reply::failure("no ad networks"); };
    };

    c.add("ads", "ads state | set PATH [VALUE] | finish complete|skip",
          "the ad networks: their state and requests, the simulation's knobs, end the ad on screen",
          withHost(adsCommand));
    c.add("app", "app pause|resume", "leave the app and come back, as on a phone", withHost(appCommand));
    c.add("clock", "clock advance S", "move the ads' simulated UTC wall clock forward by S seconds",
          withHost(clockCommand));
}

}  // namespace sr::game
