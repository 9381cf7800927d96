/*
 * Supplies the tips for a loading screen and the mode flag that picks between them. A screen
 * builder asks hunterModeChosen(), which reads the stored options, and passes the answer to
 * loadingTips(). The two lists are function statics, so the returned reference stays valid after
 * the call.
 */
#include "content/scenes/LoadingTips.h"

#include <nlohmann/json.hpp>

#include "options/OptionsStore.h"

namespace sr::content {

const std::vector<std::string>& loadingTips(bool hunterMode) {
    // Keep at least one entry in each list: the loading scene shows tips.front() without checking
    // for an empty one.
    static const std::vector<std::string> classic = {
        "Tip: only the animals with the green ring count toward your objective.",
        "Tip: animals bolt when you ride too close - take your shot from afar.",
        "Tip: hold the right mouse button or the left trigger to zoom the scope.",
        "Tip: out of time or bullets? A short video gives you more.",
        "Tip: every counted kill earns 10 coins - spend them on new mounts.",
        "Tip: push the stick all the way, or hold Left Shift, to gallop.",
    };
    static const std::vector<std::string> hunter = {
        "Hunter tip: a gunshot alarms every animal in earshot - the bow is quieter.",
        "Hunter tip: walk your horse in; a gallop carries far across the plain.",
        "Hunter tip: the wind arrow shows where your scent drifts - stay downwind.",
        "Hunter tip: a rider who stands still is hard to see; a moving one is not.",
        "Hunter tip: when one animal flees or falls, its herd runs with it.",
        "Tip: only the animals with the green ring count toward your objective.",
        "Tip: hold the right mouse button or the left trigger to zoom the scope.",
    };
    return hunterMode ? hunter : classic;
}

bool hunterModeChosen() {
    const game::OptionsStore* store = game::OptionsStore::current();
    if (!store) return false;
    const auto mode = store->get("game.mode");
    // The type test comes first because get<std::string>() throws on a non-string value. The match
    // is exact, so "Hunter" counts as Classic.
    return mode && mode->is_string() && mode->get<std::string>() == "hunter";
}

}  // namespace sr::content
