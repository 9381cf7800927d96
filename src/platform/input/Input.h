#pragma once
// Input: the hunt's one input state, merged once a frame (the frame loop's
// input phase) from every source the player may use:
//
//   keyboard + mouse   W/S or Up/Down ride (Shift gallops), A/D or Left/Right
//                      turn, mouse looks (while captured), left button fires
//                      or draws/releases, 1/2 pick the gun/bow, E mounts, B raises
//                      or lowers the binoculars, Esc pauses
//   gamepad            left stick rides, right stick looks (a click of it:
//                      the binoculars), right trigger fires, Y mounts,
//                      shoulders pick weapons, Start pauses
//   touch              the two OnScreenJoystick widgets (riding and camera)
//                      and the fire button
//   headless           the console's hands: `ride`, `look`, `draw`, `release`
//
// Sources only record what they see (SdlInput translates window events);
// update() turns them into `state()`: sticks added and clipped to the unit
// circle, presses latched so a click shorter than a frame still counts.
//
// The UI comes first: a click or touch that lands on an ad, a panel or a
// button (ui::UiSystem's hit test) never reaches the trigger or a stick, and
// the trigger stays off until that button is released, so the click that
// closes a video or a panel never fires the gun. Main thread only.

#include <glm/glm.hpp>

#include "platform/input/InputState.h"

namespace sr {

class Engine;
class OnScreenJoystick;

class Input {
public:
    enum class Key { Forward, Back, Left, Right, Gallop, Mount, Gun, Bow, Pause, Binoculars, Count };

    static constexpr float kMouseDegreesPerPixel = 0.12f;
    static constexpr float kStickDegreesPerSecond = 140.0f;   ///< full deflection of a look stick
    static constexpr float kKeyThrottle = 0.6f;               ///< W alone asks for a trot; with Shift, a gallop
    static constexpr float kStickDeadZone = 0.12f;

    /// This frame's merged state.
    static const input::InputState& state();
    /// Merges the sources into state() (the input phase of each frame).
    static void update();
    /// Makes `engine`'s input phase call update().
    static void install(Engine& engine);
    /// Lets go of everything (focus lost, scene changed, tests).
    static void reset();

    // --- keyboard and mouse ------------------------------------------------------------
    static void setKey(Key key, bool down);
    static void addMouseMotion(glm::vec2 pixels);   ///< +x right, +y down, window pixels
    static void setMouseButton(bool down);

    // --- gamepad -----------------------------------------------------------------------
    /// Sticks in SDL's sense: −1..1, +y down.
    static void setGamepadSticks(glm::vec2 left, glm::vec2 right);
    static void setGamepadFire(bool down);
    static void setGamepadButton(Key key, bool down);

    // --- touch: pointers go to the on-screen joysticks ---------------------------------
    /// A finger at a canvas point: the last device becomes touch (which shows
    /// the touch controls, TouchControls.h), then a live joystick there takes
    /// it; true when one did.
    static bool pointerDown(int pointerId, glm::vec2 canvasPoint);
    /// The free mouse pressed at a canvas point: a live joystick there takes
    /// it only while the touch controls are shown.
    static bool mousePointerDown(int pointerId, glm::vec2 canvasPoint);
    /// A finger or the mouse holds a joystick.
    static bool anyStickHeld();
    static void pointerMove(int pointerId, glm::vec2 canvasPoint);
    static void pointerUp(int pointerId);
    static void setTouchFire(bool down);
    static void addJoystick(OnScreenJoystick& stick);
    static void removeJoystick(OnScreenJoystick& stick);

    // --- headless: the console's hands ------------------------------------------------------
    static void setHeadlessRide(glm::vec2 stick);
    static void setHeadlessFire(bool held);
    static void addHeadlessLook(glm::vec2 degrees);
    static void pressHeadless(Key key);
};

}  // namespace sr
