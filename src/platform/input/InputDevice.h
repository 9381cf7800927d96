#pragma once
// InputDevice: the kind of device the player used last (keyboard and mouse,
// gamepad, touch). The window notes every event here before anyone else
// sees it; button prompts, the controls hint, the aim assist and whether the
// touch controls are drawn all follow it.
//
// Mouse events SDL makes from a touch (which == SDL_TOUCH_MOUSEID) count as
// touch, and finger events it makes from a mouse (touchId ==
// SDL_MOUSE_TOUCHID) as the mouse. Gamepad sticks count only when pushed
// well past their resting drift. Main thread only.

#include <cstdint>

union SDL_Event;

namespace sr::input {

enum class InputDevice : std::uint8_t { KeyboardMouse, Gamepad, Touch };

class LastInputDevice {
public:
    static InputDevice get();
    static void set(InputDevice device);
    /// Follows one window event (the events that say nothing about a device leave it).
    static void note(const SDL_Event& event);
};

}  // namespace sr::input
