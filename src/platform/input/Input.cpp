/*
 * Collects raw key, mouse, gamepad, touch and console input in one shared record and merges it
 * once a frame into the state the game reads. The setters run between merges and just store
 * levels, add up motion or latch edges; update() turns these into one InputState, then clears
 * whatever belongs to a single frame. Calling update() twice in a frame would therefore lose
 * presses and mouse motion to the second call. Touches take another path: they go to the
 * registered joysticks, whose values update() polls.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/input/InputDevice.h"
#include "platform/input/OnScreenJoystick.h"
#include "platform/input/TouchControls.h"

namespace sr {
namespace {

constexpr std::size_t kKeys = std::size_t(Input::Key::Count);

// One on/off source. The level lasts until changed, while the latches remember edges until
// update() clears them, so a down and up between two merges leaves both latches set. Repeating the
// same level latches nothing.
struct Button {
    bool down = false;
    bool pressedLatch = false;   // went down since the last merge
    bool releasedLatch = false;
    void set(bool d) {
        if (d && !down) pressedLatch = true;
        if (!d && down) releasedLatch = true;
        down = d;
    }
    // Latches a press without holding the button down, so no matching release is needed.
    void press() { pressedLatch = true; }
};

struct Sources {
    std::array<Button, kKeys> keys;
    std::array<Button, kKeys> padButtons;
    std::array<Button, kKeys> headlessButtons;
    glm::vec2 mousePixels{0.0f};
    Button mouseFire, padFire, touchFire, headlessFire;
    glm::vec2 padLeft{0.0f}, padRight{0.0f};
    glm::vec2 headlessRide{0.0f};
    glm::vec2 headlessLook{0.0f};
    std::vector<OnScreenJoystick*> joysticks;
    // The merged trigger at the last update(), compared with the new one to find its edges.
    bool previousFire = false;
    input::InputState state;
};

Sources& sources() {
    static Sources s;
    return s;
}

glm::vec2 clipToCircle(glm::vec2 v) {
    float len = glm::length(v);
    return len > 1.0f ? v / len : v;
}

// Dividing by the length is sound here because shorter sticks, zero included, have already
// returned. A length of 0.56 gives (0.56 - 0.12) / 0.88 = 0.5; lengths above 1 are capped at 1.
glm::vec2 deadZone(glm::vec2 v) {
    float len = glm::length(v);
    if (len < Input::kStickDeadZone) return glm::vec2(0.0f);
    // Rescaled so the stick still reaches full deflection.
    return v / len * std::min(1.0f, (len - Input::kStickDeadZone) / (1.0f - Input::kStickDeadZone));
}

bool anyPressed(Sources& s, Input::Key k) {
    std::size_t i = std::size_t(k);
    return s.keys[i].pressedLatch || s.padButtons[i].pressedLatch || s.headlessButtons[i].pressedLatch;
}

bool keyDown(Sources& s, Input::Key k) { return s.keys[std::size_t(k)].down; }

// Opposite keys cancel out. Gallop affects forward alone: W gives 0.6, W with Shift 1, and S a
// full -1.
glm::vec2 keyboardRide(Sources& s) {
    float forward = (keyDown(s, Input::Key::Forward) ? 1.0f : 0.0f) - (keyDown(s, Input::Key::Back) ? 1.0f : 0.0f);
    if (forward > 0.0f && !keyDown(s, Input::Key::Gallop)) forward = Input::kKeyThrottle;
    float turn = (keyDown(s, Input::Key::Right) ? 1.0f : 0.0f) - (keyDown(s, Input::Key::Left) ? 1.0f : 0.0f);
    return {turn, forward};
}

}  // namespace

const input::InputState& Input::state() { return sources().state; }

void Input::update() {
    Sources& s = sources();
    input::InputState st;
    glm::vec2 touchRide(0.0f), touchLook(0.0f);
    bool fireButtonHeld = false;
    for (OnScreenJoystick* j : s.joysticks) {
        if (j->role == OnScreenJoystick::Role::Ride) touchRide += j->value();
        else if (j->role == OnScreenJoystick::Role::Look) touchLook += j->value();
        else fireButtonHeld = fireButtonHeld || j->held();
    }
    if (fireButtonHeld != s.touchFire.down) s.touchFire.set(fireButtonHeld);
    glm::vec2 padLeft = deadZone(s.padLeft), padRight = deadZone(s.padRight);
    // The pad's y is flipped because SDL counts down as positive, while touch sticks already count
    // up. W with D gives (1, 0.6), length about 1.17, which is clipped to about (0.86, 0.51).
    st.ride = clipToCircle(keyboardRide(s) + glm::vec2(padLeft.x, -padLeft.y) + touchRide + s.headlessRide);
    // Mouse and console look are amounts for this frame, not rates: 50 pixels down gives -6
    // degrees.
    st.look = glm::vec2(s.mousePixels.x, -s.mousePixels.y) * kMouseDegreesPerPixel + s.headlessLook;
    st.lookRate = (glm::vec2(padRight.x, -padRight.y) + touchLook) * kStickDegreesPerSecond;

    Button* fires[] = {&s.mouseFire, &s.padFire, &s.touchFire, &s.headlessFire};
    bool pressedLatch = false, releasedLatch = false;
    for (Button* b : fires) {
        st.fire = st.fire || b->down;
        pressedLatch = pressedLatch || b->pressedLatch;
        releasedLatch = releasedLatch || b->releasedLatch;
    }
    // A click that went down and up within one frame still presses and releases.
    st.firePressed = (st.fire && !s.previousFire) || pressedLatch;
    // No release is reported while another source still holds the trigger, or when it was let go
    // and pressed again before this merge.
    st.fireReleased = (!st.fire && (s.previousFire || pressedLatch)) || (releasedLatch && !st.fire);
    s.previousFire = st.fire;

    st.mountPressed = anyPressed(s, Key::Mount);
    st.pausePressed = anyPressed(s, Key::Pause);
    st.binocularsPressed = anyPressed(s, Key::Binoculars);
    if (anyPressed(s, Key::Gun)) st.weapon = input::WeaponChoice::Gun;
    // Checked after the gun, so the bow wins when both were pressed in one frame.
    if (anyPressed(s, Key::Bow)) st.weapon = input::WeaponChoice::Bow;

    // Latches and motion are cleared only after being read. Held levels, stick positions and the
    // console's ride stay, since their setters may not be called again while nothing changes.
    for (auto* set : {&s.keys, &s.padButtons, &s.headlessButtons})
        for (Button& b : *set) b.pressedLatch = b.releasedLatch = false;
    for (Button* b : fires) b->pressedLatch = b->releasedLatch = false;
    s.mousePixels = glm::vec2(0.0f);
    s.headlessLook = glm::vec2(0.0f);
    s.state = st;
}

void Input::install(Engine& engine) {
    engine.addHook(FramePhase::Input, [] { Input::update(); });
}

// The joystick list is carried over the wipe, so registered sticks need not register again. The
// trigger's history goes too, so a trigger held before the reset gives no fireReleased afterwards.
void Input::reset() {
    Sources& s = sources();
    std::vector<OnScreenJoystick*> sticks = s.joysticks;
    for (OnScreenJoystick* j : sticks) j->releaseAll();
    s = Sources{};
    s.joysticks = std::move(sticks);
}

// [SECTION] keyboard, mouse, gamepad -----------------------------------------------------------

void Input::setKey(Key key, bool down) {
    // Count stands for no key and would index one past the end of the array.
    if (key != Key::Count) sources().keys[std::size_t(key)].set(down);
}
void Input::addMouseMotion(glm::vec2 pixels) { sources().mousePixels += pixels; }
void Input::setMouseButton(bool down) { sources().mouseFire.set(down); }
void Input::setGamepadSticks(glm::vec2 left, glm::vec2 right) {
    sources().padLeft = left;
    sources().padRight = right;
}
void Input::setGamepadFire(bool down) { sources().padFire.set(down); }
void Input::setGamepadButton(Key key, bool down) {
    if (key != Key::Count) sources().padButtons[std::size_t(key)].set(down);
}

// [SECTION] touch --------------------------------------------------------------------------------

namespace {
bool pressSticks(int pointerId, glm::vec2 canvasPoint) {
    if (!input::TouchControls::shown()) return false;  // not on screen: nothing to take
    // Later joysticks are drawn on top: they get first go.
    auto& sticks = sources().joysticks;
    for (auto it = sticks.rbegin(); it != sticks.rend(); ++it)
        if ((*it)->press(pointerId, canvasPoint)) return true;
    return false;
}
}  // namespace

bool Input::pointerDown(int pointerId, glm::vec2 canvasPoint) {
    // Set before the sticks are tried, because pressSticks() refuses every touch while the
    // controls are hidden.
    input::LastInputDevice::set(input::InputDevice::Touch);
    return pressSticks(pointerId, canvasPoint);
}
bool Input::mousePointerDown(int pointerId, glm::vec2 canvasPoint) { return pressSticks(pointerId, canvasPoint); }
bool Input::anyStickHeld() {
    for (OnScreenJoystick* j : sources().joysticks)
        if (j->held()) return true;
    return false;
}
void Input::pointerMove(int pointerId, glm::vec2 canvasPoint) {
    for (OnScreenJoystick* j : sources().joysticks) j->drag(pointerId, canvasPoint);
}
void Input::pointerUp(int pointerId) {
    for (OnScreenJoystick* j : sources().joysticks) j->releasePointer(pointerId);
}
void Input::setTouchFire(bool down) { sources().touchFire.set(down); }
// The list holds plain pointers and owns nothing, so a stick must be removed before it is
// destroyed. Adding it twice has no effect and keeps its place in the press order.
void Input::addJoystick(OnScreenJoystick& stick) {
    auto& v = sources().joysticks;
    if (std::find(v.begin(), v.end(), &stick) == v.end()) v.push_back(&stick);
}
void Input::removeJoystick(OnScreenJoystick& stick) { std::erase(sources().joysticks, &stick); }

// [SECTION] headless ----------------------------------------------------------------------------------

void Input::setHeadlessRide(glm::vec2 stick) { sources().headlessRide = clipToCircle(stick); }
void Input::setHeadlessFire(bool held) { sources().headlessFire.set(held); }
void Input::addHeadlessLook(glm::vec2 degrees) { sources().headlessLook += degrees; }
void Input::pressHeadless(Key key) {
    if (key != Key::Count) sources().headlessButtons[std::size_t(key)].press();
}

}  // namespace sr
