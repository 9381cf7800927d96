/*
 * Holds the last-used device in one file-wide value: note() moves it as window events pass, set()
 * overrides it, get() reads it. Key and button releases match no case and leave it as it was.
 */
#include "platform/input/InputDevice.h"

#include <SDL.h>

#include <cstdlib>

namespace sr::input {
namespace {

constexpr int kStickPushed = 12000;  ///< of 32767: resting sticks drift a little; a real push says "gamepad"

InputDevice g_last = InputDevice::KeyboardMouse;

InputDevice mouseOrTouch(Uint32 which) {
    return which == SDL_TOUCH_MOUSEID ? InputDevice::Touch : InputDevice::KeyboardMouse;
}

}  // namespace

InputDevice LastInputDevice::get() { return g_last; }
void LastInputDevice::set(InputDevice device) { g_last = device; }

void LastInputDevice::note(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_MOUSEWHEEL: g_last = InputDevice::KeyboardMouse; break;
        case SDL_MOUSEBUTTONDOWN: g_last = mouseOrTouch(e.button.which); break;
        case SDL_MOUSEMOTION:
            // The pointer SDL moves along with a finger says nothing new.
            if (e.motion.which != SDL_TOUCH_MOUSEID) g_last = InputDevice::KeyboardMouse;
            break;
        case SDL_FINGERDOWN:
            g_last = e.tfinger.touchId == SDL_MOUSE_TOUCHID ? InputDevice::KeyboardMouse : InputDevice::Touch;
            break;
        case SDL_CONTROLLERBUTTONDOWN: g_last = InputDevice::Gamepad; break;
        case SDL_CONTROLLERAXISMOTION:
            // Either direction counts: −20000 passes as 20000 does, while exactly 12000 does not.
            // SDL reports triggers as axes too, so a trigger pulled past the same mark also says
            // gamepad.
            if (std::abs(int(e.caxis.value)) > kStickPushed) g_last = InputDevice::Gamepad;
            break;
        default: break;
    }
}

}  // namespace sr::input
