#include "platform/window/WindowInput.h"

#include <SDL.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/Widget.h"
#include "platform/window/InputBindings.h"
#include "platform/window/InputFilter.h"

namespace sr::window {
namespace {

std::vector<WindowInput::Sink> g_sinks;
std::function<void(bool)> g_background;
std::function<void()> g_coverClick;
std::function<bool()> g_pointerCaptured;
std::function<void()> g_fullscreenToggle;

/// F11, or Alt+Enter: the desktop's two ways to go fullscreen and back.
bool isFullscreenToggle(const SDL_KeyboardEvent& k) {
    if (k.keysym.sym == SDLK_F11) return true;
    const bool enter = k.keysym.sym == SDLK_RETURN || k.keysym.sym == SDLK_KP_ENTER;
    return enter && (k.keysym.mod & KMOD_ALT) != 0;
}

bool pointerCaptured() { return g_pointerCaptured && g_pointerCaptured(); }

/// Event batches (frames) a return to the window may wait for the click that made it.
constexpr int kForegroundWait = 60;

/// A mouse event SDL made from a finger: the finger's events already carry
/// that touch to the UI, and acting on both would let one tap click twice.
bool fromTouch(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEMOTION: return e.motion.which == SDL_TOUCH_MOUSEID;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: return e.button.which == SDL_TOUCH_MOUSEID;
        case SDL_MOUSEWHEEL: return e.wheel.which == SDL_TOUCH_MOUSEID;
        default: return false;
    }
}

/// A full-screen ad is up: the press goes to its close control. False when
/// nothing covers the game.
bool clickCover() {
    if (!ui::UiSystem::covered()) return false;
    if (g_coverClick) g_coverClick();
    return true;
}
Ref<ui::Button> g_pressed;   // the button under the pointer when it went down
Ref<ui::Button> g_hovered;
Ref<ui::Button> g_focused;

std::vector<ui::Button*> focusableButtons() {
    std::vector<ui::Button*> out;
    for (ui::Widget* w : ui::UiSystem::drawOrder()) {
        auto* b = w->object().getComponent<ui::Button>();
        if (!b || !b->interactable || !b->isActiveAndEnabled()) continue;
        // Reachable only: a button hidden under a panel is not in the focus ring.
        if (ui::UiSystem::buttonAt(w->visibleRect().center()) == b) out.push_back(b);
    }
    return out;
}

ui::ScrollView* scrollViewAt(glm::vec2 canvasPoint) {
    for (auto* sv : Engine::current().findAll<ui::ScrollView>()) {
        auto* w = sv->object().getComponent<ui::Widget>();
        if (w && w->visibleRect().contains(canvasPoint)) return sv;
    }
    return nullptr;
}

void setLook(Ref<ui::Button>& slot, ui::Button* b, bool ui::Button::*flag) {
    if (slot.get() == b) return;
    if (auto* old = slot.get()) old->*flag = false;
    slot = Ref<ui::Button>(b);
    if (b) b->*flag = true;
}

}  // namespace

void WindowInput::addSink(Sink sink) { g_sinks.push_back(std::move(sink)); }
void WindowInput::setBackgroundHandler(std::function<void(bool)> handler) { g_background = std::move(handler); }
void WindowInput::setCoverClick(std::function<void()> handler) { g_coverClick = std::move(handler); }
void WindowInput::setPointerCapturedCheck(std::function<bool()> captured) { g_pointerCaptured = std::move(captured); }
void WindowInput::setFullscreenToggle(std::function<void()> toggle) { g_fullscreenToggle = std::move(toggle); }

WindowInput::WindowInput(Engine& engine, glm::ivec2 windowSize) : engine_(engine) {
    ui::Canvas::setScreenSize(glm::vec2(windowSize));
}

bool WindowInput::handle(const SDL_Event& e) {
    // Rebinding, look sensitivity and capture first; the UI below keeps the raw event.
    if ((e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) && e.button.button == SDL_BUTTON_LEFT)
        leftHeld_ = e.type == SDL_MOUSEBUTTONDOWN;  // whoever hears it, captured or not
    SDL_Event forwarded;
    InputFilter::Result filtered = InputFilter::process(e, forwarded);
    if (filtered.captured) return true;
    if (filtered.forward)
        for (auto& s : g_sinks) s(forwarded);
    switch (e.type) {
        case SDL_QUIT: return false;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                ui::Canvas::setScreenSize({float(e.window.data1), float(e.window.data2)});
            else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) focusChanged(false);
            else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) focusChanged(true);
            break;
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
            if (pointerCaptured()) break;  // the hunt's mouse look has it
            if (fromTouch(e)) break;        // the finger's own events press and release
            if (e.type == SDL_MOUSEMOTION) pointerMoved({float(e.motion.x), float(e.motion.y)});
            else if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT)
                pointerDown({float(e.button.x), float(e.button.y)});
            else if (e.type == SDL_MOUSEBUTTONUP && e.button.button == SDL_BUTTON_LEFT)
                pointerUp({float(e.button.x), float(e.button.y)});
            else if (e.type == SDL_MOUSEWHEEL)
                if (auto* sv = scrollViewAt(ui::Canvas::screenToCanvas(lastPointer_)))
                    sv->scrollBy({float(e.wheel.y + e.wheel.x) * 120.0f, float(e.wheel.y) * 120.0f});
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;  // the mouse's own events click
            glm::vec2 px = glm::vec2(e.tfinger.x, e.tfinger.y) * ui::Canvas::screenSize();
            if (e.type == SDL_FINGERDOWN) pointerDown(px);
            else if (e.type == SDL_FINGERUP) pointerUp(px);
            else pointerMoved(px);
            break;
        }
        case SDL_KEYDOWN:
            if (isFullscreenToggle(e.key)) {
                if (g_fullscreenToggle && !e.key.repeat) g_fullscreenToggle();
                break;  // Alt+Enter is not also an Enter
            }
            keyDown(e.key.keysym.sym);
            break;
        case SDL_CONTROLLERDEVICEADDED: SDL_GameControllerOpen(e.cdevice.which); break;
        case SDL_CONTROLLERBUTTONDOWN: {
            const bool pause = InputBindings::instance().actionOfPadButton(e.cbutton.button) == GameAction::Pause;
            switch (e.cbutton.button) {
                case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
                case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: moveFocus(1); break;
                case SDL_CONTROLLER_BUTTON_DPAD_UP:
                case SDL_CONTROLLER_BUTTON_DPAD_LEFT: moveFocus(-1); break;
                case SDL_CONTROLLER_BUTTON_A: keyDown(SDLK_RETURN); break;
                case SDL_CONTROLLER_BUTTON_B:
                    if (!clickCover()) pressWayOut(pause);
                    break;
                case SDL_CONTROLLER_BUTTON_BACK:
                    if (pause) pressWayOut(true);
                    else if (!InputBindings::instance().actionOfPadButton(e.cbutton.button)) pressMission();
                    break;
                default:
                    if (pause) pressWayOut(true);  // Start, or the button chosen for pause
                    break;
            }
            break;
        }
        default: break;
    }
    return true;
}

void WindowInput::pointerMoved(glm::vec2 pixel) {
    glm::vec2 c = ui::Canvas::screenToCanvas(pixel);
    if (dragging_) {
        if (auto* sv = scrollViewAt(c)) sv->scrollBy(c - ui::Canvas::screenToCanvas(lastPointer_));
    }
    lastPointer_ = pixel;
    ui::Button* b = ui::UiSystem::buttonAt(c);
    setLook(g_hovered, b && b->interactable ? b : nullptr, &ui::Button::hovered);
}

void WindowInput::pointerDown(glm::vec2 pixel) {
    lastPointer_ = dragStart_ = pixel;
    ui::Button* b = ui::UiSystem::buttonAt(ui::Canvas::screenToCanvas(pixel));
    setLook(g_pressed, b && b->interactable ? b : nullptr, &ui::Button::pressed);
    dragging_ = scrollViewAt(ui::Canvas::screenToCanvas(pixel)) != nullptr;
}

void WindowInput::pointerUp(glm::vec2 pixel) {
    if (clickCover()) {
        setLook(g_pressed, nullptr, &ui::Button::pressed);
        dragging_ = false;
        return;
    }
    glm::vec2 c = ui::Canvas::screenToCanvas(pixel);
    bool dragged = glm::length(pixel - dragStart_) > 12.0f && dragging_;
    ui::Button* down = g_pressed.get();
    setLook(g_pressed, nullptr, &ui::Button::pressed);
    dragging_ = false;
    // A click is a press and a release on the same button (not the end of a scroll drag).
    if (down && !dragged && ui::UiSystem::buttonAt(c) == down) ui::UiSystem::clickAt(c);
}

void WindowInput::keyDown(int key) {
    // Over an ad, Esc and Enter are its close control, as a click on it is.
    const bool closeKey = key == SDLK_ESCAPE || key == SDLK_RETURN || key == SDLK_KP_ENTER;
    if (closeKey && clickCover()) return;
    if (key == SDLK_TAB) {
        // While hunting (the mouse is the gun's) Tab is the mission button;
        // over a panel it moves the focus as in the menus.
        if (!pressMission()) moveFocus(1);
    }
    else if (key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_SPACE) {
        if (auto* b = g_focused.get(); b && b->interactable && b->isActiveAndEnabled()) {
            auto* w = b->object().getComponent<ui::Widget>();
            if (w) ui::UiSystem::clickAt(w->visibleRect().center());
        } else if (key != SDLK_SPACE) {
            pressConfirm();  // nothing focused: Enter is the screen's OK
        }
    } else if (InputBindings::instance().actionOfKey(key) == GameAction::Pause) {
        pressWayOut(true);  // Esc, or the key chosen for pause
    } else if (key == SDLK_ESCAPE) {
        pressWayOut(false);  // Esc stays the menus' way back when pause is on another key
    }
}

bool WindowInput::pressMission() {
    return ui::UiSystem::press("Click_Mission", std::nullopt) == ui::PressResult::Clicked;
}

void WindowInput::pressConfirm() {
    // The one screen with a single answer: the hunt's objective, read and OK'd.
    ui::UiSystem::press("Click_ObjectiveOK", std::nullopt);
}

void WindowInput::pressWayOut(bool pause) {
    // The screen's own way out: close the options, put the objective away,
    // pause in a hunt, back in the menus. Each is pressed through the hit
    // test, so only the one on top of the screen answers.
    const char* withPause[] = {"Click_OptionsBack", "Click_ObjectiveOK", "Click_Paused", "Click_Resume",
                               "Click_Back"};
    const char* backOnly[] = {"Click_OptionsBack", "Click_ObjectiveOK", "Click_Resume", "Click_Back"};
    if (pause) {
        for (const char* handler : withPause)
            if (ui::UiSystem::press(handler, std::nullopt) == ui::PressResult::Clicked) return;
        return;
    }
    for (const char* handler : backOnly)
        if (ui::UiSystem::press(handler, std::nullopt) == ui::PressResult::Clicked) return;
}

void WindowInput::moveFocus(int step) {
    auto buttons = focusableButtons();
    if (buttons.empty()) return;
    int index = -1;
    for (int i = 0; i < int(buttons.size()); ++i)
        if (buttons[i] == g_focused.get()) index = i;
    int n = int(buttons.size());
    int next = index < 0 ? (step > 0 ? 0 : n - 1) : ((index + step) % n + n) % n;
    setLook(g_focused, buttons[next], &ui::Button::focused);
}

void WindowInput::focusChanged(bool gained) {
    // A hunt being played opens its pause panel first, as the pause button
    // would: the clock stops and stays stopped after the player comes back.
    if (!gained) {
        InputFilter::reset();
        InputFilter::autoPause("the window lost focus");
        foregroundPending_ = 0;
        toBackground(true);
        return;
    }
    // Back: the click that brought the window to the front was aimed at the
    // screen as the player left it (RESUME on that pause panel). The game
    // comes back to the foreground, with what that brings (an app-open ad),
    // only once that click is done: a frame on, and no button held.
    foregroundPending_ = kForegroundWait;
}

void WindowInput::eventsDone() {
    if (foregroundPending_ == 0) return;
    --foregroundPending_;
    // At least one batch on (the press may come just after the focus), then
    // as soon as the button is up; a button held on and on waits no longer.
    const bool waited = foregroundPending_ < kForegroundWait - 1;
    if (foregroundPending_ > 0 && !(waited && !leftHeld_)) return;
    foregroundPending_ = 0;
    toBackground(false);
}

void WindowInput::toBackground(bool background) {
    // As a phone does when the player switches apps: pause, then resume.
    if (g_background) {
        g_background(background);
        return;
    }
    if (background && !engine_.appPaused()) {
        engine_.setAppPaused(true);
        pausedByFocus_ = true;
    } else if (!background && pausedByFocus_) {
        pausedByFocus_ = false;
        engine_.setAppPaused(false);
    }
}

}  // namespace sr::window
