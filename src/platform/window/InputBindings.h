#pragma once
// InputBindings: which key, mouse button or gamepad button the player uses
// for each of the hunt's actions, and the small layer that makes a rebinding
// take effect without the hunt's input code knowing about it.
//
// The hunt's input (platform/input) reads the standard controls: W A S D,
// Shift, the left mouse button, 1, 2, E, B, Esc; Y, the shoulders, a click
// of the right stick and Start on a gamepad. WindowInput passes every window event through `remap` before
// the event sinks see it: an input bound to an action is rewritten into that
// action's standard input, and a standard input the player has moved away
// from its action is swallowed. So binding "Fire" to F makes F arrive as a
// left click, and the left button no longer fires (the UI still gets every
// raw click). Inputs no action uses (the arrow keys, which also ride) pass
// unchanged.
//
// Input names are the game's own, stable, written in the options file:
// keys "A".."Z", "0".."9", "F1".."F12", "Space", "Return", "Escape", "Tab",
// "Backspace", "Left Shift", "Right Shift", "Left Ctrl", "Right Ctrl",
// "Left Alt", "Right Alt", "Up", "Down", "Left", "Right", "Insert",
// "Delete", "Home", "End", "Page Up", "Page Down", "Keypad 0".."Keypad 9",
// the punctuation keys by their character; mouse "Mouse Left",
// "Mouse Right", "Mouse Middle", "Mouse X1", "Mouse X2"; gamepad "A", "B",
// "X", "Y", "Back", "Start", "Left Stick", "Right Stick", "Left Shoulder",
// "Right Shoulder", "D-pad Up", "D-pad Down", "D-pad Left", "D-pad Right",
// "Left Trigger", "Right Trigger". Names match case-insensitively and are
// kept in this spelling.
//
// Capture: the options screen asks for "the next key" (`beginCapture`);
// WindowInput hands the next key, mouse button or gamepad button to it
// instead of the game. Esc cancels a keyboard capture.
//
// Main thread only.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

union SDL_Event;

namespace sr::window {

// In the order the options screen's Keys page lists them (Binoculars came
// last but sits with the other buttons).
enum class GameAction : std::uint8_t { Forward, Back, Left, Right, Gallop, Fire, Aim, Gun, Bow, Mount, Binoculars, Pause, Count };
inline constexpr int kGameActionCount = static_cast<int>(GameAction::Count);

enum class BindingDevice : std::uint8_t { Keyboard, Gamepad };

struct ActionInfo {
    const char* id;           ///< "fire": the options file's and the console's name
    const char* label;        ///< "Fire / draw the bow": what the options screen shows
    const char* standardKey;  ///< the key or mouse button the hunt's input reads
    const char* standardPad;  ///< the gamepad button it reads; "Left Stick" for the riding stick
    bool padRebindable;       ///< false for the riding directions (an analog stick)
};

const ActionInfo& actionInfo(GameAction action);
/// The action with this id ("fire"), if any.
std::optional<GameAction> actionById(std::string_view id);

/// The canonical spelling of a keyboard or mouse input name, or nullopt.
std::optional<std::string> canonicalKeyName(std::string_view name);
/// The canonical spelling of a gamepad button name, or nullopt.
std::optional<std::string> canonicalPadName(std::string_view name);
/// A short form for prompts and the options screen ("LB", "RT", "Esc", "LMB").
std::string shortInputLabel(std::string_view canonicalName);

class InputBindings {
public:
    static InputBindings& instance();

    /// The player's input for an action (canonical names).
    const std::string& key(GameAction action) const { return keys_[index(action)]; }
    const std::string& pad(GameAction action) const { return pads_[index(action)]; }
    /// Binds a canonical name (see canonicalKeyName); an action already
    /// holding that input takes this action's old one, so no input is
    /// bound twice. False (nothing changes) for an unknown name or, on the
    /// gamepad, an action on the stick.
    bool setKey(GameAction action, std::string_view name);
    bool setPad(GameAction action, std::string_view name);
    /// Every action back on its standard input.
    void resetToStandard();
    bool isStandard() const;

    // --- the remapping layer (WindowInput) -----------------------------------------------
    /// What the event sinks should see for `in`: false when the event is
    /// swallowed; otherwise `out` holds the event to pass on (a copy of `in`,
    /// or rewritten for a rebound input). Non-input events pass unchanged.
    bool remap(const SDL_Event& in, SDL_Event& out) const;
    /// The action a raw key (SDL keycode) or gamepad button is bound to, if any.
    std::optional<GameAction> actionOfKey(std::int32_t sdlKeycode) const;
    std::optional<GameAction> actionOfMouseButton(std::uint8_t sdlButton) const;
    std::optional<GameAction> actionOfPadButton(std::uint8_t sdlButton) const;

    // --- capture (the options screen's "press a key") -----------------------------------
    /// The name of the captured input, or nullopt when cancelled.
    using CaptureDone = std::function<void(std::optional<std::string>)>;
    void beginCapture(BindingDevice device, CaptureDone done);
    void cancelCapture();
    bool capturing() const { return static_cast<bool>(capture_); }
    std::optional<BindingDevice> captureDevice() const;
    /// Offers a raw event to a pending capture; true when it was taken.
    bool offerToCapture(const SDL_Event& e);

private:
    InputBindings();
    static int index(GameAction a) { return static_cast<int>(a); }
    void finishCapture(std::optional<std::string> name);

    std::array<std::string, kGameActionCount> keys_;
    std::array<std::string, kGameActionCount> pads_;
    CaptureDone capture_;
    BindingDevice captureDevice_ = BindingDevice::Keyboard;
};

}  // namespace sr::window
