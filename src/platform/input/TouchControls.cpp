/*
 * Decides from the mode, the platform, the last device and any held stick whether touch controls
 * show, and translates modes to and from their names.
 */
#include "platform/input/TouchControls.h"

#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/input/InputDevice.h"

namespace sr::input {
namespace {
TouchControlsMode g_mode = TouchControlsMode::Auto;
}  // namespace

const char* touchControlsModeName(TouchControlsMode mode) {
    switch (mode) {
        case TouchControlsMode::Always: return "always";
        case TouchControlsMode::Never: return "never";
        case TouchControlsMode::Auto: break;
    }
    return "auto";
}

std::optional<TouchControlsMode> touchControlsModeByName(std::string_view name) {
    // Compares against touchControlsModeName, so the spelling lives in one place. Matching is
    // exact, and a new mode must join this list to be found by name.
    for (TouchControlsMode m : {TouchControlsMode::Auto, TouchControlsMode::Always, TouchControlsMode::Never})
        if (name == touchControlsModeName(m)) return m;
    return std::nullopt;
}

TouchControlsMode TouchControls::mode() { return g_mode; }
void TouchControls::setMode(TouchControlsMode mode) { g_mode = mode; }

bool TouchControls::shown() {
    switch (g_mode) {
        case TouchControlsMode::Always: return true;
        case TouchControlsMode::Never: return false;
        case TouchControlsMode::Auto: break;
    }
    // The held-stick test matters for the mouse: its motion makes the last device KeyboardMouse,
    // which would hide the stick while it is being dragged.
    return Device::platform() != RuntimePlatform::Desktop || LastInputDevice::get() == InputDevice::Touch ||
           Input::anyStickHeld();
}

}  // namespace sr::input
