#pragma once
// SdlInput: window events (SDL2) into the input sources of Input.h.
//
//   keys           W A S D / arrows, Shift, E, 1, 2, Esc
//   mouse          captured for the hunt (setMouseCaptured): motion looks, the
//                  left button is the trigger. Free: a press on an on-screen
//                  joystick takes it while the touch controls are shown
//                  (TouchControls.h), a left press on the open view (no widget
//                  under it) is the trigger, a right-button drag looks; the
//                  rest belongs to the UI. A press on an ad, a panel or a
//                  button never pulls the trigger, nor does its release (the
//                  trigger stays off until that button is up again)
//   touch          finger down/move/up → the on-screen joysticks (canvas units);
//                  the mouse events SDL makes from a finger and the finger
//                  events it makes from the mouse are left out, so one hand
//                  is heard once
//   game controller sticks, right trigger, Y, shoulders, Start; controllers
//                  are opened as they are plugged in (the app starts SDL's
//                  controller subsystem lazily: it alone costs 0.4 s)
//
// Returns whether the event was taken, so the app passes the rest to the UI.

union SDL_Event;

namespace sr {

class SdlInput {
public:
    static bool handleEvent(const SDL_Event& event);
    static void setMouseCaptured(bool captured);
    static bool mouseCaptured();
    /// Opens every controller already plugged in (after the subsystem started).
    static void openControllers();
    static void closeControllers();
};

}  // namespace sr
