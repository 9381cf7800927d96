/*
 * Keeps one keyboard-or-mouse name and one gamepad name per action, and turns SDL events from the
 * player's inputs into events from the standard ones. keys_ and pads_ run parallel to kActions,
 * all indexed by the action's number. remap finds the action holding an event's input name and
 * rewrites the event to that action's standard input, so code that reads the standard controls
 * need not know the player's choices. Capture waits for one press and hands its name to a
 * callback; it stores no binding itself, which is left to setKey and setPad.
 */
#include "platform/window/InputBindings.h"

#include <SDL.h>

#include "platform/window/InputNames.h"

namespace sr::window {
namespace {

// The hunt's standard controls (platform/input reads exactly these).
const ActionInfo kActions[kGameActionCount] = {
    {"forward", "Ride forward", "W", "", false},
    {"back", "Rein in", "S", "", false},
    {"left", "Turn left", "A", "", false},
    {"right", "Turn right", "D", "", false},
    {"gallop", "Gallop", "Left Shift", "", false},
    {"fire", "Fire / draw the bow", "Mouse Left", "Right Trigger", true},
    {"aim", "Aim (scope zoom)", "Mouse Right", "Left Trigger", true},
    {"gun", "Gun", "1", "Left Shoulder", true},
    {"bow", "Bow", "2", "Right Shoulder", true},
    {"mount", "Mount", "E", "Y", true},
    {"binoculars", "Binoculars", "B", "Right Stick", true},
    {"pause", "Pause", "Escape", "Start", true},
};

constexpr Sint16 kTriggerPressed = 16000;  ///< a trigger past half-way counts as a press

/// The keyboard-or-mouse name of a key or mouse-button event, or "".
std::string keyboardNameOf(const SDL_Event& e) {
    if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) {
        const KeyName* k = findKeyCode(e.key.keysym.sym);
        return k ? k->name : std::string();
    }
    // Mouse events SDL makes out of touches get no name, so remap passes them on unchanged even
    // when Mouse Left is bound elsewhere.
    if ((e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) && e.button.which != SDL_TOUCH_MOUSEID) {
        const MouseName* m = findMouseButton(e.button.button);
        return m ? m->name : std::string();
    }
    return {};
}

/// `e` turned into the same press or release of the input called `name`.
void rewriteKeyboard(const SDL_Event& e, const std::string& name, SDL_Event& out) {
    const bool down = e.type == SDL_KEYDOWN || e.type == SDL_MOUSEBUTTONDOWN;
    // `e` is still read after this clears `out`, so the two must be separate events.
    out = SDL_Event{};
    if (const KeyName* k = findKey(name)) {
        out.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        out.key.timestamp = e.common.timestamp;
        // The window id sits in a different union member for keys and for buttons, so it is read
        // through the one that matches the source event's type.
        out.key.windowID = e.type == SDL_KEYDOWN || e.type == SDL_KEYUP ? e.key.windowID : e.button.windowID;
        out.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        out.key.repeat = e.type == SDL_KEYDOWN || e.type == SDL_KEYUP ? e.key.repeat : 0;
        out.key.keysym.sym = k->keycode;
        out.key.keysym.scancode = static_cast<SDL_Scancode>(k->scancode);
    } else if (const MouseName* m = findMouse(name)) {
        out.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        out.button.timestamp = e.common.timestamp;
        out.button.windowID = e.type == SDL_KEYDOWN || e.type == SDL_KEYUP ? e.key.windowID : e.button.windowID;
        // Any id but SDL_TOUCH_MOUSEID will do: with that one the click would pass for a touch.
        out.button.which = 0;
        out.button.button = m->button;
        out.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        out.button.clicks = 1;
        // Only a mouse event has a position to carry over; for a click made from a key, x and y
        // keep the zeros set above.
        if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) {
            out.button.x = e.button.x;
            out.button.y = e.button.y;
        }
    }
}

}  // namespace

// The enum value is the row number, so the rows of kActions must stay in GameAction's order.
const ActionInfo& actionInfo(GameAction action) { return kActions[static_cast<int>(action)]; }

std::optional<GameAction> actionById(std::string_view id) {
    for (int i = 0; i < kGameActionCount; ++i)
        if (id == kActions[i].id) return static_cast<GameAction>(i);
    return std::nullopt;
}

InputBindings& InputBindings::instance() {
    static InputBindings bindings;
    return bindings;
}

InputBindings::InputBindings() { resetToStandard(); }

void InputBindings::resetToStandard() {
    for (int i = 0; i < kGameActionCount; ++i) {
        keys_[i] = kActions[i].standardKey;
        pads_[i] = kActions[i].standardPad;
    }
}

bool InputBindings::isStandard() const {
    for (int i = 0; i < kGameActionCount; ++i)
        if (keys_[i] != kActions[i].standardKey || pads_[i] != kActions[i].standardPad) return false;
    return true;
}

// Swaps rather than refuses when the key is taken, so no two actions share a key and none is left
// without one. From the standard set, giving "S" to forward moves back to "W". An unknown name
// returns false and changes nothing.
bool InputBindings::setKey(GameAction action, std::string_view name) {
    auto canonical = canonicalKeyName(name);
    if (!canonical) return false;
    const int a = index(action);
    for (int i = 0; i < kGameActionCount; ++i)
        if (i != a && keys_[i] == *canonical) keys_[i] = keys_[a];  // the other action takes our old key
    // Written after the loop, which still needs the old key to hand over.
    keys_[a] = *canonical;
    return true;
}

bool InputBindings::setPad(GameAction action, std::string_view name) {
    auto canonical = canonicalPadName(name);
    const int a = index(action);
    // Rows marked not rebindable, such as forward and gallop, have no standard pad input and never
    // receive one here.
    if (!canonical || !kActions[a].padRebindable) return false;
    for (int i = 0; i < kGameActionCount; ++i)
        if (i != a && pads_[i] == *canonical) pads_[i] = pads_[a];
    pads_[a] = *canonical;
    return true;
}

// Bindings are stored as names, so the keycode is first turned into its table name; a key without
// one belongs to no action.
std::optional<GameAction> InputBindings::actionOfKey(std::int32_t sdlKeycode) const {
    const KeyName* k = findKeyCode(sdlKeycode);
    if (!k) return std::nullopt;
    for (int i = 0; i < kGameActionCount; ++i)
        if (keys_[i] == k->name) return static_cast<GameAction>(i);
    return std::nullopt;
}

std::optional<GameAction> InputBindings::actionOfMouseButton(std::uint8_t sdlButton) const {
    const MouseName* m = findMouseButton(sdlButton);
    if (!m) return std::nullopt;
    for (int i = 0; i < kGameActionCount; ++i)
        if (keys_[i] == m->name) return static_cast<GameAction>(i);
    return std::nullopt;
}

std::optional<GameAction> InputBindings::actionOfPadButton(std::uint8_t sdlButton) const {
    const PadName* p = findPadButton(sdlButton);
    if (!p) return std::nullopt;
    for (int i = 0; i < kGameActionCount; ++i)
        if (pads_[i] == p->name) return static_cast<GameAction>(i);
    return std::nullopt;
}

// Returns false when the event should be dropped, true when `out` is to be used. Example: with
// forward moved to a key no action had, that key comes out as W, while W itself is dropped. Had
// the two swapped with back instead, W would come out as S.
bool InputBindings::remap(const SDL_Event& in, SDL_Event& out) const {
    // Copied first, so each path below that returns true without a rewrite passes the event on as
    // it came.
    out = in;
    if (const std::string name = keyboardNameOf(in); !name.empty()) {
        for (int i = 0; i < kGameActionCount; ++i) {
            if (keys_[i] != name) continue;
            if (name == kActions[i].standardKey) return true;  // on its own action: unchanged
            const bool toMouse = findMouse(kActions[i].standardKey) != nullptr;
            // Holding a key bound to fire or aim would otherwise turn its auto-repeat into a
            // string of new mouse presses.
            if (toMouse && in.type == SDL_KEYDOWN && in.key.repeat) return false;  // a click does not repeat
            rewriteKeyboard(in, kActions[i].standardKey, out);
            return true;
        }
        // A standard input the player moved away from its action says nothing now.
        for (int i = 0; i < kGameActionCount; ++i)
            if (name == kActions[i].standardKey) return false;
        return true;
    }
    if (in.type == SDL_CONTROLLERBUTTONDOWN || in.type == SDL_CONTROLLERBUTTONUP) {
        const PadName* p = findPadButton(in.cbutton.button);
        if (!p) return true;
        for (int i = 0; i < kGameActionCount; ++i) {
            if (pads_[i] != p->name) continue;
            const PadName* standard = findPad(kActions[i].standardPad);
            // A trigger is read from the stick state, not from events: a
            // button bound to fire or aim needs the input layer's help.
            if (standard && standard->button >= 0) out.cbutton.button = static_cast<Uint8>(standard->button);
            return true;
        }
        // Same rule as for keys: with mount moved from Y to a free button, Y is dropped, while a
        // button that is no action's standard passes through.
        for (int i = 0; i < kGameActionCount; ++i)
            if (p->name == kActions[i].standardPad) return false;
        return true;
    }
    return true;
}

// --- capture ------------------------------------------------------------------------------

void InputBindings::beginCapture(BindingDevice device, CaptureDone done) {
    // A capture still waiting gets its callback called with no name before the new one takes its
    // place.
    cancelCapture();
    captureDevice_ = device;
    capture_ = std::move(done);
}

void InputBindings::cancelCapture() {
    if (capture_) finishCapture(std::nullopt);
}

std::optional<BindingDevice> InputBindings::captureDevice() const {
    if (!capture_) return std::nullopt;
    return captureDevice_;
}

void InputBindings::finishCapture(std::optional<std::string> name) {
    // The callback is moved out and capture_ cleared before the call. Otherwise a callback that
    // begins another capture would find this one still active and cancel it, and clearing
    // afterwards would wipe the new one.
    CaptureDone done = std::move(capture_);
    capture_ = nullptr;
    if (done) done(std::move(name));  // may start the next capture
}

// Returns true when the event is used up by the capture. It needs the event as SDL sent it: after
// remap, a rebound key would be captured under its action's standard name.
bool InputBindings::offerToCapture(const SDL_Event& e) {
    if (!capture_) return false;
    switch (e.type) {
        case SDL_KEYDOWN:
            // Auto-repeat of a key already held is swallowed, so it is not taken as the player's
            // choice.
            if (e.key.repeat) return true;
            // Escape cancels for either device, so it cannot be picked through capture.
            if (e.key.keysym.sym == SDLK_ESCAPE) {
                finishCapture(std::nullopt);
                return true;
            }
            // A key without a table name, or any key during a gamepad capture, is swallowed and
            // the capture goes on waiting.
            if (captureDevice_ == BindingDevice::Keyboard)
                if (const KeyName* k = findKeyCode(e.key.keysym.sym)) finishCapture(k->name);
            return true;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID) return false;
            if (captureDevice_ == BindingDevice::Keyboard)
                if (const MouseName* m = findMouseButton(e.button.button)) finishCapture(m->name);
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
            if (captureDevice_ == BindingDevice::Gamepad)
                if (const PadName* p = findPadButton(e.cbutton.button)) finishCapture(p->name);
            return true;
        case SDL_CONTROLLERAXISMOTION:
            // Axis events stream in while a trigger travels: one at 9000 is swallowed and the wait
            // goes on, one at 20000 is taken if the axis has a name.
            if (captureDevice_ == BindingDevice::Gamepad && e.caxis.value > kTriggerPressed)
                if (const PadName* p = findPadAxis(e.caxis.axis)) finishCapture(p->name);
            return true;
        case SDL_KEYUP:
        case SDL_MOUSEBUTTONUP:
        case SDL_CONTROLLERBUTTONUP:
            return true;  // the release of the press that started the capture, or of the captured one
        default: return false;
    }
}

}  // namespace sr::window
