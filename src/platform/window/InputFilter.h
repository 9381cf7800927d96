#pragma once
// InputFilter: what the player's comfort options do to window events before
// the game sees them. WindowInput runs every event through `process` first.
//
//   capture      a pending "press a key" of the options screen takes the
//                next key, mouse or gamepad button (InputBindings)
//   rebinding    rebound inputs reach the event sinks as the standard input
//                of their action (InputBindings::remap)
//   aim          whether the aim (scope) button is held: the right button or
//                the left trigger, or what the player bound to aim
//   device       the device the player used last (keyboard and mouse,
//                gamepad, touch), for button prompts that match it
//   hot-plug     a controller removed asks for the auto-pause (the hunt's
//                pause panel), as losing the window's focus does
//
// The UI keeps seeing raw events: a rebound left button still clicks menus.
// Main thread only.

#include <cstdint>
#include <string>

#include "platform/input/InputDevice.h"

union SDL_Event;

namespace sr::window {

/// The device kinds, as platform/input tracks them (input::LastInputDevice).
using InputDevice = input::InputDevice;

class InputFilter {
public:
    struct Result {
        bool captured = false;   ///< taken by a capture: nobody else sees it
        bool forward = true;     ///< pass `event` to the event sinks
    };

    /// `forwarded` receives the event the sinks should see (valid when `forward`).
    static Result process(const SDL_Event& in, SDL_Event& forwarded);

    /// The aim (scope) button is held, as the rebound input reports it.
    static bool aiming();
    /// Holds or lets go of aim without a device (the console's `scope`).
    static void setAiming(bool held);

    static InputDevice lastDevice();
    static void setLastDevice(InputDevice device);
    /// "keyboard", "gamepad" or "touch".
    static const char* deviceName(InputDevice device);

    /// The game pauses by itself (focus lost, controller removed): the
    /// screen's pause button is pressed as the player would press it, when
    /// there is one to press (a hunt being played). Logs "Auto-pause: <why>".
    /// True when it paused.
    static bool autoPause(const std::string& why);

    /// Forgets held buttons (tests, focus changes).
    static void reset();
};

}  // namespace sr::window
