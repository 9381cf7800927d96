#pragma once
// ControlsHint: a short line of the controls for the device the player is
// using, so the scope, the gallop and the rest can be found without the
// manual. The first hunt of a player opens with it under the objective; it
// stays for a few seconds of play once the objective is closed, and the pause
// panel always carries the same hint. It follows the last device used
// (keyboard and mouse, gamepad, touch) and the player's own bindings
// (Options can rebind every action), as they are now.
//
// It is a picture only: no button, nothing that takes a click (the objective's
// OK and every panel's buttons are hit-tested as without it), and it changes
// no rule of the hunt. Whether this is the player's first hunt is remembered
// outside the hunt (the scene content hands in `firstHunt` and `markShown`).
// Main thread only.

#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/input/InputDevice.h"
#include "platform/ui/Graphic.h"

namespace sr::window {
class InputBindings;
}

namespace sr::game {

class ControlsHint : public ComponentOf<ControlsHint> {
public:
    // --- editor values (assigned by the scene) ---------------------------------------
    Ref<SceneObject> box;               ///< the first hunt's hint, shown over the HUD
    Ref<ui::Text> txt_hint;             ///< its text
    Ref<ui::Text> txt_pauseHint;        ///< the pause panel's hint
    Ref<SceneObject> Panel_Objective;   ///< while shown, the first hint waits
    Ref<SceneObject> Panel_Pause;       ///< while shown, its own hint replaces the first
    float huntSeconds = 12.0f;          ///< real seconds of play the first hint stays after the objective
    std::function<bool()> firstHunt;    ///< true while the player has never been shown the hint
    std::function<void()> markShown;    ///< remembers that the hint was shown
    std::function<bool()> pauseHintCovered;  ///< true while a screen over the pause panel (options) is up

    /// The hint for `device` with the player's bindings: two lines, each
    /// "Action input" pairs ("Scope hold RMB"): moving first, then the rest.
    static std::string hintText(input::InputDevice device, const window::InputBindings& bindings);

    /// The first hint is up (shown, or waiting under the pause panel).
    bool firstHintPending() const { return pending_; }

    void onStart() override;
    void onUpdate() override;
    void onPause(bool paused) override;

private:
    /// Shows the first hint, or the pause panel's, as the panels stand now.
    void followPanels();
    void refreshText(ui::Text* text);

    bool pending_ = false;
    float playedSeconds_ = 0.0f;
};

}  // namespace sr::game
