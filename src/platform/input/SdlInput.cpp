#include "platform/input/SdlInput.h"

#include <vector>

#include <SDL.h>

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/Widget.h"

namespace sr {
namespace {

bool g_captured = false;
bool g_lookDrag = false;           // right button held on a free mouse: dragging turns the camera
bool g_mouseOnStick = false;       // a free mouse holds an on-screen joystick
bool g_mouseOnUi = false;          // the left button went down on the UI and is not yet released
constexpr int kMousePointer = -1;  // the mouse's pointer id among the fingers
std::vector<SDL_GameController*> g_controllers;

Input::Key keyOf(SDL_Keycode k) {
    switch (k) {
        case SDLK_w: case SDLK_UP: return Input::Key::Forward;
        case SDLK_s: case SDLK_DOWN: return Input::Key::Back;
        case SDLK_a: case SDLK_LEFT: return Input::Key::Left;
        case SDLK_d: case SDLK_RIGHT: return Input::Key::Right;
        case SDLK_LSHIFT: case SDLK_RSHIFT: return Input::Key::Gallop;
        case SDLK_e: return Input::Key::Mount;
        case SDLK_b: return Input::Key::Binoculars;
        case SDLK_1: return Input::Key::Gun;
        case SDLK_2: return Input::Key::Bow;
        case SDLK_ESCAPE: return Input::Key::Pause;
        default: return Input::Key::Count;
    }
}

Input::Key padKeyOf(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_Y: return Input::Key::Mount;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return Input::Key::Binoculars;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return Input::Key::Gun;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return Input::Key::Bow;
        case SDL_CONTROLLER_BUTTON_START: return Input::Key::Pause;
        default: return Input::Key::Count;
    }
}

float axis(SDL_GameController* c, SDL_GameControllerAxis a) {
    return float(SDL_GameControllerGetAxis(c, a)) / 32767.0f;
}

void readSticks() {
    glm::vec2 left(0.0f), right(0.0f);
    bool fire = false;
    for (SDL_GameController* c : g_controllers) {
        left += glm::vec2(axis(c, SDL_CONTROLLER_AXIS_LEFTX), axis(c, SDL_CONTROLLER_AXIS_LEFTY));
        right += glm::vec2(axis(c, SDL_CONTROLLER_AXIS_RIGHTX), axis(c, SDL_CONTROLLER_AXIS_RIGHTY));
        fire = fire || axis(c, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) > 0.5f;
    }
    Input::setGamepadSticks(left, right);
    Input::setGamepadFire(fire);
}

void openController(int index) {
    if (!SDL_IsGameController(index)) return;
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
    for (SDL_GameController* open : g_controllers)
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(open)) == id) return;   // already ours
    SDL_GameController* c = SDL_GameControllerOpen(index);
    if (!c) {
        Log::write(std::string("Game controller not opened: ") + SDL_GetError());
        return;
    }
    g_controllers.push_back(c);
}

glm::vec2 fingerCanvas(const SDL_TouchFingerEvent& f) {
    return ui::Canvas::screenToCanvas(glm::vec2(f.x, f.y) * ui::Canvas::screenSize());
}

// A free (uncaptured) mouse plays like a finger and a trigger: a press on a
// joystick takes it, a left press on the open view is the trigger, a
// right-button drag turns the camera. A press on an ad, a panel or a button
// is the UI's (ui::UiSystem::takesPress): it never reaches the trigger, and
// neither does its release, even once the hunt has taken the mouse back.
bool freeMouseButton(const SDL_MouseButtonEvent& b, bool down) {
    glm::vec2 canvas = ui::Canvas::screenToCanvas({float(b.x), float(b.y)});
    if (b.button == SDL_BUTTON_RIGHT) {
        g_lookDrag = down;
        return true;
    }
    if (b.button != SDL_BUTTON_LEFT) return false;
    if (!down) {
        if (g_mouseOnStick) Input::pointerUp(kMousePointer);
        g_mouseOnStick = false;
        g_mouseOnUi = false;
        Input::setMouseButton(false);
        return false;   // the UI hears its release too
    }
    if (Input::mousePointerDown(kMousePointer, canvas)) {
        g_mouseOnStick = true;
        return true;
    }
    if (ui::UiSystem::takesPress(canvas)) {
        g_mouseOnUi = true;
        return false;   // the UI's click
    }
    Input::setMouseButton(true);
    return true;
}

// The captured mouse is the hunt's: the left button is the trigger, except
// the release of a press that went down on the UI before the capture.
bool capturedMouseButton(const SDL_MouseButtonEvent& b, bool down) {
    if (b.button != SDL_BUTTON_LEFT) return false;
    if (!down && g_mouseOnUi) {
        g_mouseOnUi = false;
        return true;
    }
    g_mouseOnUi = false;
    Input::setMouseButton(down);
    return true;
}

bool freeMouseMotion(const SDL_MouseMotionEvent& m) {
    if (g_mouseOnStick) {
        Input::pointerMove(kMousePointer, ui::Canvas::screenToCanvas({float(m.x), float(m.y)}));
        return true;
    }
    if (!g_lookDrag) return false;
    Input::addMouseMotion({float(m.xrel), float(m.yrel)});
    return true;
}

}  // namespace

bool SdlInput::handleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.key.repeat) return true;
            Input::Key k = keyOf(e.key.keysym.sym);
            if (k == Input::Key::Count) return false;
            Input::setKey(k, e.type == SDL_KEYDOWN);
            return true;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return false;   // fingers come as finger events
            if (!g_captured) return freeMouseMotion(e.motion);
            Input::addMouseMotion({float(e.motion.xrel), float(e.motion.yrel)});
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID) return false;
            if (!g_captured) return freeMouseButton(e.button, e.type == SDL_MOUSEBUTTONDOWN);
            return capturedMouseButton(e.button, e.type == SDL_MOUSEBUTTONDOWN);
        case SDL_FINGERDOWN:
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return false;   // the mouse comes as mouse events
            return Input::pointerDown(int(e.tfinger.fingerId), fingerCanvas(e.tfinger));
        case SDL_FINGERMOTION:
            if (e.tfinger.touchId != SDL_MOUSE_TOUCHID) Input::pointerMove(int(e.tfinger.fingerId), fingerCanvas(e.tfinger));
            return false;
        case SDL_FINGERUP:
            if (e.tfinger.touchId != SDL_MOUSE_TOUCHID) Input::pointerUp(int(e.tfinger.fingerId));
            return false;
        case SDL_CONTROLLERDEVICEADDED:
            openController(e.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            closeControllers();
            openControllers();
            readSticks();
            return true;
        case SDL_CONTROLLERAXISMOTION:
            readSticks();
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            Input::Key k = padKeyOf(e.cbutton.button);
            if (k == Input::Key::Count) return false;
            Input::setGamepadButton(k, e.type == SDL_CONTROLLERBUTTONDOWN);
            return true;
        }
        default: return false;
    }
}

void SdlInput::setMouseCaptured(bool captured) {
    if (captured == g_captured) return;
    g_captured = captured;
    if (SDL_SetRelativeMouseMode(captured ? SDL_TRUE : SDL_FALSE) != 0)
        Log::write(std::string("Mouse capture not changed: ") + SDL_GetError());
    if (!captured) Input::setMouseButton(false);
}

bool SdlInput::mouseCaptured() { return g_captured; }

void SdlInput::openControllers() {
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) openController(i);
}

void SdlInput::closeControllers() {
    for (SDL_GameController* c : g_controllers) SDL_GameControllerClose(c);
    g_controllers.clear();
}

}  // namespace sr
