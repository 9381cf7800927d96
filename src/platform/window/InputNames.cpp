// The game's names for keys, mouse buttons and gamepad buttons, and the SDL
// codes behind them. Our own table rather than SDL's key names: it needs no
// video subsystem (headless runs and tests validate bindings too) and the
// names written in the options file never change with the keyboard layout.
#include "platform/window/InputNames.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

namespace sr::window {
namespace {

// The sizes are compared first because this form of std::equal takes no end for the second range
// and would read past a shorter one. So "F1" never matches "F10", while "page up" matches "Page
// Up". The casts matter because tolower is undefined for negative char values.
bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::vector<KeyName> buildKeys() {
    std::vector<KeyName> keys;
    // SDL numbers the letters consecutively in both code sets, so one offset serves both: "C" is 2
    // past A in keycodes and in scancodes.
    for (char c = 'A'; c <= 'Z'; ++c)
        keys.push_back({std::string(1, c), SDLK_a + (c - 'A'), SDL_SCANCODE_A + (c - 'A')});
    // Zero stands apart from the loop because SDL's two orders differ: its keycode comes before 1,
    // as in ASCII, but its scancode comes after 9.
    keys.push_back({"0", SDLK_0, SDL_SCANCODE_0});
    for (char c = '1'; c <= '9'; ++c)
        keys.push_back({std::string(1, c), SDLK_1 + (c - '1'), SDL_SCANCODE_1 + (c - '1')});
    // The offset starts at zero, so "F12" is F1 plus 11, the end of SDL's consecutive run for
    // these keys.
    for (int f = 1; f <= 12; ++f) keys.push_back({"F" + std::to_string(f), SDLK_F1 + (f - 1), SDL_SCANCODE_F1 + (f - 1)});
    // These keys have no common numeric run in SDL, so each pairs its two codes by hand. A keycode
    // follows the keyboard layout and a scancode the key's position, so neither can be derived
    // from the other.
    const KeyName named[] = {
        {"Space", SDLK_SPACE, SDL_SCANCODE_SPACE},
        {"Return", SDLK_RETURN, SDL_SCANCODE_RETURN},
        {"Escape", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE},
        {"Tab", SDLK_TAB, SDL_SCANCODE_TAB},
        {"Backspace", SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE},
        {"Left Shift", SDLK_LSHIFT, SDL_SCANCODE_LSHIFT},
        {"Right Shift", SDLK_RSHIFT, SDL_SCANCODE_RSHIFT},
        {"Left Ctrl", SDLK_LCTRL, SDL_SCANCODE_LCTRL},
        {"Right Ctrl", SDLK_RCTRL, SDL_SCANCODE_RCTRL},
        {"Left Alt", SDLK_LALT, SDL_SCANCODE_LALT},
        {"Right Alt", SDLK_RALT, SDL_SCANCODE_RALT},
        {"Up", SDLK_UP, SDL_SCANCODE_UP},
        {"Down", SDLK_DOWN, SDL_SCANCODE_DOWN},
        {"Left", SDLK_LEFT, SDL_SCANCODE_LEFT},
        {"Right", SDLK_RIGHT, SDL_SCANCODE_RIGHT},
        {"Insert", SDLK_INSERT, SDL_SCANCODE_INSERT},
        {"Delete", SDLK_DELETE, SDL_SCANCODE_DELETE},
        {"Home", SDLK_HOME, SDL_SCANCODE_HOME},
        {"End", SDLK_END, SDL_SCANCODE_END},
        {"Page Up", SDLK_PAGEUP, SDL_SCANCODE_PAGEUP},
        {"Page Down", SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN},
        {"-", SDLK_MINUS, SDL_SCANCODE_MINUS},
        {"=", SDLK_EQUALS, SDL_SCANCODE_EQUALS},
        {"[", SDLK_LEFTBRACKET, SDL_SCANCODE_LEFTBRACKET},
        {"]", SDLK_RIGHTBRACKET, SDL_SCANCODE_RIGHTBRACKET},
        {"\\", SDLK_BACKSLASH, SDL_SCANCODE_BACKSLASH},
        {";", SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON},
        {"'", SDLK_QUOTE, SDL_SCANCODE_APOSTROPHE},
        {",", SDLK_COMMA, SDL_SCANCODE_COMMA},
        {".", SDLK_PERIOD, SDL_SCANCODE_PERIOD},
        {"/", SDLK_SLASH, SDL_SCANCODE_SLASH},
        {"`", SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE},
    };
    keys.insert(keys.end(), std::begin(named), std::end(named));
    // On the keypad SDL places 0 after 9 in both code sets, so it can't join the loop, where
    // "Keypad 5" is 1 plus 4.
    keys.push_back({"Keypad 0", SDLK_KP_0, SDL_SCANCODE_KP_0});
    for (int k = 1; k <= 9; ++k)
        keys.push_back({"Keypad " + std::to_string(k), SDLK_KP_1 + (k - 1), SDL_SCANCODE_KP_1 + (k - 1)});
    return keys;
}

}  // namespace

// The table is built on the first call and never changed afterwards, so the pointers the find
// functions return into it stay valid as long as the table does.
const std::vector<KeyName>& keyNames() {
    static const std::vector<KeyName> keys = buildKeys();
    return keys;
}

const std::vector<MouseName>& mouseNames() {
    // The "Mouse" prefix keeps these names apart from the key names, which share one lookup in
    // canonicalKeyName: "Left" is the arrow key, "Mouse Left" the button.
    static const std::vector<MouseName> buttons = {
        {"Mouse Left", SDL_BUTTON_LEFT},   {"Mouse Right", SDL_BUTTON_RIGHT}, {"Mouse Middle", SDL_BUTTON_MIDDLE},
        {"Mouse X1", SDL_BUTTON_X1},       {"Mouse X2", SDL_BUTTON_X2},
    };
    return buttons;
}

const std::vector<PadName>& padNames() {
    // Each entry fills exactly one of the two codes and puts -1 in the other, because SDL reports
    // triggers as axes, not buttons. "A", "B", "X" and "Y" are also key names, so a name alone
    // doesn't tell which device it belongs to.
    static const std::vector<PadName> pads = {
        {"A", SDL_CONTROLLER_BUTTON_A, -1},
        {"B", SDL_CONTROLLER_BUTTON_B, -1},
        {"X", SDL_CONTROLLER_BUTTON_X, -1},
        {"Y", SDL_CONTROLLER_BUTTON_Y, -1},
        {"Back", SDL_CONTROLLER_BUTTON_BACK, -1},
        {"Start", SDL_CONTROLLER_BUTTON_START, -1},
        {"Left Stick", SDL_CONTROLLER_BUTTON_LEFTSTICK, -1},
        {"Right Stick", SDL_CONTROLLER_BUTTON_RIGHTSTICK, -1},
        {"Left Shoulder", SDL_CONTROLLER_BUTTON_LEFTSHOULDER, -1},
        {"Right Shoulder", SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, -1},
        {"D-pad Up", SDL_CONTROLLER_BUTTON_DPAD_UP, -1},
        {"D-pad Down", SDL_CONTROLLER_BUTTON_DPAD_DOWN, -1},
        {"D-pad Left", SDL_CONTROLLER_BUTTON_DPAD_LEFT, -1},
        {"D-pad Right", SDL_CONTROLLER_BUTTON_DPAD_RIGHT, -1},
        {"Left Trigger", -1, SDL_CONTROLLER_AXIS_TRIGGERLEFT},
        {"Right Trigger", -1, SDL_CONTROLLER_AXIS_TRIGGERRIGHT},
    };
    return pads;
}

// Returns null for an unknown name. An empty name is unknown too, since no entry has length zero.
const KeyName* findKey(std::string_view name) {
    for (const KeyName& k : keyNames())
        if (sameName(k.name, name)) return &k;
    return nullptr;
}

// Matches the keycode, not the scancode; a key outside the table gives null.
const KeyName* findKeyCode(std::int32_t keycode) {
    for (const KeyName& k : keyNames())
        if (k.keycode == keycode) return &k;
    return nullptr;
}

const MouseName* findMouse(std::string_view name) {
    for (const MouseName& m : mouseNames())
        if (sameName(m.name, name)) return &m;
    return nullptr;
}

const MouseName* findMouseButton(std::uint8_t button) {
    for (const MouseName& m : mouseNames())
        if (m.button == button) return &m;
    return nullptr;
}

const PadName* findPad(std::string_view name) {
    for (const PadName& p : padNames())
        if (sameName(p.name, name)) return &p;
    return nullptr;
}

// The unsigned argument widens to 0..255 in the comparison, so it can never equal the -1 of the
// trigger entries.
const PadName* findPadButton(std::uint8_t button) {
    for (const PadName& p : padNames())
        if (p.button == button) return &p;
    return nullptr;
}

// Only the two triggers carry an axis, so a stick axis gives null.
const PadName* findPadAxis(std::uint8_t axis) {
    for (const PadName& p : padNames())
        if (p.axis == axis) return &p;
    return nullptr;
}

// Tries keys first, then mouse buttons, and returns a copy in the table's spelling: "mouse left"
// becomes "Mouse Left". Gamepad-only names such as "Left Trigger" give nullopt.
std::optional<std::string> canonicalKeyName(std::string_view name) {
    if (const KeyName* k = findKey(name)) return k->name;
    if (const MouseName* m = findMouse(name)) return m->name;
    return std::nullopt;
}

// Looks in the gamepad table alone, so "a" becomes "A" but "Space" gives nullopt.
std::optional<std::string> canonicalPadName(std::string_view name) {
    if (const PadName* p = findPad(name)) return p->name;
    return std::nullopt;
}

// Unlike the lookups above, this compares case exactly, so it needs the canonical spelling:
// "Escape" gives "Esc", but "escape" comes back unchanged.
std::string shortInputLabel(std::string_view name) {
    // Keys, mouse and gamepad share this list; that works because none of its long names occurs on
    // two devices.
    static const std::pair<const char*, const char*> shorts[] = {
        {"Escape", "Esc"},          {"Return", "Enter"},        {"Left Shift", "Shift"},
        {"Right Shift", "R Shift"}, {"Left Ctrl", "Ctrl"},      {"Right Ctrl", "R Ctrl"},
        {"Left Alt", "Alt"},        {"Right Alt", "R Alt"},     {"Mouse Left", "LMB"},
        {"Mouse Right", "RMB"},     {"Mouse Middle", "MMB"},    {"Left Shoulder", "LB"},
        {"Right Shoulder", "RB"},   {"Left Trigger", "LT"},     {"Right Trigger", "RT"},
        {"Left Stick", "L Stick"},  {"Right Stick", "R Stick"}, {"Page Up", "PgUp"},
        {"Page Down", "PgDn"},
    };
    for (auto& [full, shortName] : shorts)
        if (name == full) return shortName;
    // Names without a short form, such as "F5" or "Space", serve as their own label.
    return std::string(name);
}

}  // namespace sr::window
