#pragma once
// TouchControls: whether the hunt's touch controls (the two on-screen sticks
// and the fire button) are on screen. They are a way of playing, not a rule
// of the hunt: the sticks' objects keep the active flags the hunt gives them
// (hidden until the rider is seated), and this decides, on top of that,
// whether they are drawn and whether a mouse may take them.
//
//   Auto     shown on the phone platforms (Device::platform()), and on the
//            desktop after a touch; hidden again once the last input came
//            from the keyboard, the mouse or a gamepad
//   Always   shown
//   Never    hidden, and no touch takes them
//
// In Auto a stick a finger or the mouse holds stays shown until it is let
// go. A touch shows them before it lands (Input::pointerDown notes the
// device first), so the first touch on a hidden stick already takes it; a
// mouse press on a hidden stick is a press on the open view. Main thread only.

#include <cstdint>
#include <optional>
#include <string_view>

namespace sr::input {

enum class TouchControlsMode : std::uint8_t { Auto, Always, Never };

/// "auto", "always", "never".
const char* touchControlsModeName(TouchControlsMode mode);
std::optional<TouchControlsMode> touchControlsModeByName(std::string_view name);

class TouchControls {
public:
    static TouchControlsMode mode();
    static void setMode(TouchControlsMode mode);
    /// Whether the touch controls are drawn and may take a mouse press now.
    static bool shown();
};

}  // namespace sr::input
