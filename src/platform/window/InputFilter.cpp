/*
 * Each event updates the last-used device, is offered to a pending capture, then goes through
 * rebinding; a captured or swallowed event stops there. Aim is read from the rewritten event, in a
 * flag that the setter and reset also write. The last device is kept by the input module, not
 * here.
 */
#include "platform/window/InputFilter.h"

#include <SDL.h>

#include <optional>

#include "platform/core/Log.h"
#include "platform/ui/UiSystem.h"
#include "platform/window/InputBindings.h"

namespace sr::window {
namespace {

constexpr Sint16 kTriggerHeld = 16000;  ///< past half-way

bool g_aimHeld = false;

/// Follows the aim button on the events the game sees (rebinding applied).
void noteAim(const SDL_Event& forwarded) {
    // The aim action's standard input is the right button and the left trigger.
    if ((forwarded.type == SDL_MOUSEBUTTONDOWN || forwarded.type == SDL_MOUSEBUTTONUP) &&
        forwarded.button.which != SDL_TOUCH_MOUSEID && forwarded.button.button == SDL_BUTTON_RIGHT)
        g_aimHeld = forwarded.type == SDL_MOUSEBUTTONDOWN;
    // The comparison is strict: a trigger at 16000 counts as released, at 16001 as held.
    if (forwarded.type == SDL_CONTROLLERAXISMOTION && forwarded.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT)
        g_aimHeld = forwarded.caxis.value > kTriggerHeld;
}

}  // namespace

InputFilter::Result InputFilter::process(const SDL_Event& in, SDL_Event& forwarded) {
    input::LastInputDevice::note(in);
    Result r;
    if (InputBindings::instance().offerToCapture(in)) {
        r.captured = true;
        r.forward = false;
        return r;
    }
    r.forward = InputBindings::instance().remap(in, forwarded);
    if (!r.forward) return r;
    // Runs only after a successful remap, since a swallowed event leaves nothing valid to read in
    // the output.
    noteAim(forwarded);
    if (in.type == SDL_CONTROLLERDEVICEREMOVED) autoPause("controller removed");
    return r;
}

bool InputFilter::aiming() { return g_aimHeld; }
void InputFilter::setAiming(bool held) { g_aimHeld = held; }

InputDevice InputFilter::lastDevice() { return input::LastInputDevice::get(); }
void InputFilter::setLastDevice(InputDevice device) { input::LastInputDevice::set(device); }

const char* InputFilter::deviceName(InputDevice device) {
    switch (device) {
        case InputDevice::Gamepad: return "gamepad";
        case InputDevice::Touch: return "touch";
        case InputDevice::KeyboardMouse: break;
    }
    return "keyboard";
}

bool InputFilter::autoPause(const std::string& why) {
    // Any result but a click means no pause, and nothing is logged.
    if (ui::UiSystem::press("Click_Paused", std::nullopt) != ui::PressResult::Clicked) return false;
    Log::write("Auto-pause: " + why);
    return true;
}

void InputFilter::reset() { g_aimHeld = false; }

}  // namespace sr::window
