/*
 * Decides on each update whether the two key caps show and what they say. follow() reads the
 * platform, the last device and the bindings afresh and hands each result to showCap(), so no
 * state is kept here that could go stale.
 */
#include "hunt/HudKeys.h"

#include "platform/device/Device.h"
#include "platform/input/TouchControls.h"
#include "platform/window/InputBindings.h"

namespace sr::game {
namespace {

using input::InputDevice;

void showCap(SceneObject* cap, ui::Text* text, bool show, const std::string& key) {
    if (!cap) return;
    // An empty key hides the cap, which is how touch, with no key to name, ends up without one.
    show = show && !key.empty();
    if (cap->activeSelf() != show) cap->setActive(show);
    // The text is written only when it differs, since follow() runs each frame.
    if (show && text && text->text != key) text->text = key;
}

// A reference that is unset or whose object is gone counts as not on screen.
bool isLive(const Ref<SceneObject>& o) {
    const SceneObject* object = o.get();
    return object && object->isLive();
}

}  // namespace

std::string HudKeys::missionKey(InputDevice device) {
    switch (device) {
        case InputDevice::KeyboardMouse: return "Tab";
        case InputDevice::Gamepad: return "Back";
        case InputDevice::Touch: break;
    }
    return {};
}

std::string HudKeys::pauseKey(InputDevice device, const window::InputBindings& bindings) {
    switch (device) {
        case InputDevice::KeyboardMouse: return window::shortInputLabel(bindings.key(window::GameAction::Pause));
        case InputDevice::Gamepad: return window::shortInputLabel(bindings.pad(window::GameAction::Pause));
        case InputDevice::Touch: break;
    }
    return {};
}

bool HudKeys::capsWanted() {
    return Device::platform() == RuntimePlatform::Desktop && !input::TouchControls::shown();
}

void HudKeys::follow() {
    const bool wanted = capsWanted();
    const InputDevice device = input::LastInputDevice::get();
    showCap(missionCap.get(), txt_missionKey.get(), wanted && isLive(btn_mission), missionKey(device));
    showCap(pauseCap.get(), txt_pauseKey.get(), wanted && isLive(btn_pause),
            pauseKey(device, window::InputBindings::instance()));
}

}  // namespace sr::game
