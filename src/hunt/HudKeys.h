#pragma once
// HudKeys: on a desktop the hunt holds the mouse, so a click anywhere is a
// shot and the HUD's mission (!) and pause (II) buttons cannot be clicked
// while hunting. A small key cap under each names the input that acts for it
// instead: Tab or the gamepad's Back for the mission, the player's pause
// binding (Esc / Start unless rebound) for pause. It follows the last device
// used and the bindings as they are now, and shows only while its button is
// on screen; on the phones, or while the touch controls are up, the buttons
// are tapped and the caps stay away.
//
// A picture only, in the HUD's own layer: the buttons themselves (their
// objects, interactable flags and handlers) are untouched, and nothing here
// takes a click. Main thread only.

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

class HudKeys : public ComponentOf<HudKeys> {
public:
    // --- editor values (assigned by the scene) ---------------------------------------
    Ref<SceneObject> btn_mission;     ///< the HUD's mission button
    Ref<SceneObject> btn_pause;       ///< the HUD's pause button
    Ref<SceneObject> missionCap;      ///< the key cap under the mission button
    Ref<SceneObject> pauseCap;        ///< the key cap under the pause button
    Ref<ui::Text> txt_missionKey;     ///< its text
    Ref<ui::Text> txt_pauseKey;

    /// What the caps say for `device` ("" for touch: no caps).
    static std::string missionKey(input::InputDevice device);
    static std::string pauseKey(input::InputDevice device, const window::InputBindings& bindings);
    /// Whether the caps belong on screen at all: a desktop played with keys, mouse or a pad.
    static bool capsWanted();

    void onStart() override { follow(); }
    void onUpdate() override { follow(); }
    void onPause(bool paused) override {
        if (paused) follow();  // the auto-pause opens the panel as the app pauses
    }

private:
    void follow();
};

}  // namespace sr::game
