#pragma once
// The tables behind the input names of InputBindings.h: each name with its
// SDL code. Internal to platform/window.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/window/InputBindings.h"

namespace sr::window {

struct KeyName {
    std::string name;
    std::int32_t keycode;   ///< SDL_Keycode
    std::int32_t scancode;  ///< SDL_Scancode
};
struct MouseName {
    std::string name;
    std::uint8_t button;  ///< SDL_BUTTON_*
};
struct PadName {
    std::string name;
    int button;  ///< SDL_GameControllerButton, or -1 for a trigger
    int axis;    ///< SDL_GameControllerAxis of a trigger, or -1
};

const std::vector<KeyName>& keyNames();
const std::vector<MouseName>& mouseNames();
const std::vector<PadName>& padNames();

const KeyName* findKey(std::string_view name);
const KeyName* findKeyCode(std::int32_t keycode);
const MouseName* findMouse(std::string_view name);
const MouseName* findMouseButton(std::uint8_t button);
const PadName* findPad(std::string_view name);
const PadName* findPadButton(std::uint8_t button);
const PadName* findPadAxis(std::uint8_t axis);

}  // namespace sr::window
