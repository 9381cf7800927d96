#include "options/ApplyOptions.h"

#include "platform/input/TouchControls.h"
#include "platform/window/InputBindings.h"

namespace sr::game {

void applyBindings(const GameOptions& o) {
    auto& bindings = window::InputBindings::instance();
    bindings.resetToStandard();
    // In action order: the options never hold an input twice, so no swap disturbs an earlier action.
    for (int a = 0; a < window::kGameActionCount; ++a) {
        const auto action = static_cast<window::GameAction>(a);
        bindings.setKey(action, o.bindings[std::size_t(a)].key);
        if (window::actionInfo(action).padRebindable) bindings.setPad(action, o.bindings[std::size_t(a)].pad);
    }
}

void applyTouchControls(const GameOptions& o) { input::TouchControls::setMode(o.touchControls); }

}  // namespace sr::game
