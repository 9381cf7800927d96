#pragma once
// WindowInput: the window's events turned into what the game understands.
//
// - Mouse and touch on the UI: a press on a button and a release over the same
//   button clicks it (through ui::UiSystem, the path the console's `press` uses);
//   hover and pressed looks follow the pointer; the wheel and drags scroll a
//   scroll view. SDL doubles each hand (mouse events made from a finger,
//   finger events made from the mouse); the UI hears only the real device's
//   own events, so one tap or one click reaches a button exactly once.
// - Keyboard and gamepad on the UI: Tab / D-pad move the focus between live
//   buttons, Enter / A clicks the focused one (with none focused, they and
//   Esc / B put the hunt's objective panel away); while hunting, Tab and the
//   gamepad's Back press the mission button; the pause input (Esc / Start,
//   or what the player bound) presses the screen's pause or back button when
//   it has one; Esc and B always go back (close the options, leave a menu).
// - A full-screen ad (ui::UiSystem::covered): a click or tap anywhere, Esc,
//   Enter, gamepad A or B act on its close control (setCoverClick) and
//   nothing beneath hears them.
// - The window: F11 and Alt+Enter switch fullscreen (setFullscreenToggle);
//   resizes rescale the canvas; losing focus opens the hunt's
//   pause panel (InputFilter::autoPause) and pauses the app as a phone does
//   (pause/resume callbacks), regaining it resumes once the click that
//   brought the window back has done its work (eventsDone); close quits.
// - Every event first goes through InputFilter (rebinding, the aim button,
//   the options screen's key capture), then to the event sinks (the hunt's
//   riding input) as the filter rewrote it.

#include <functional>

#include <glm/glm.hpp>

union SDL_Event;

namespace sr {
class Engine;
}

namespace sr::window {

class WindowInput {
public:
    using Sink = std::function<void(const SDL_Event&)>;
    /// Adds a consumer of raw window events (the platform input layer).
    static void addSink(Sink sink);
    /// Who hears that the player left the window (true) or came back (false);
    /// by default the engine's app pause. The ad host takes it over, because
    /// an ad on screen keeps the game paused after the player returns.
    static void setBackgroundHandler(std::function<void(bool background)> handler);
    /// While this says the pointer is captured (the hunt's mouse look), the
    /// pointer does not click or hover the UI.
    static void setPointerCapturedCheck(std::function<bool()> captured);
    /// A click, Esc, Enter or gamepad A/B while a full-screen cover (an ad) is
    /// up goes here instead of the UI.
    static void setCoverClick(std::function<void()> handler);
    /// What F11 and Alt+Enter do: the options' fullscreen switch flipped.
    static void setFullscreenToggle(std::function<void()> toggle);

    WindowInput(Engine& engine, glm::ivec2 windowSize);
    /// Handles one event; false when the window should close.
    bool handle(const SDL_Event& e);
    /// After each frame's events (Display::pumpEvents): a return to the
    /// window is passed on once the click that made it is over.
    void eventsDone();

private:
    void pointerMoved(glm::vec2 pixel);
    void pointerDown(glm::vec2 pixel);
    void pointerUp(glm::vec2 pixel);
    void keyDown(int key);
    /// Enter with nothing focused: the objective panel's OK, when it is up.
    void pressConfirm();
    /// Tab or the gamepad's Back: the hunt's mission button, when it can be pressed.
    bool pressMission();
    /// Presses the screen's way out: the options' back, then (with `pause`)
    /// the hunt's pause, then resume, then back.
    void pressWayOut(bool pause);
    void moveFocus(int step);
    void focusChanged(bool gained);
    void toBackground(bool background);

    Engine& engine_;
    bool pausedByFocus_ = false;
    int foregroundPending_ = 0;  ///< event batches left before the return to the window is passed on
    bool leftHeld_ = false;  ///< the left mouse button is down
    bool dragging_ = false;
    glm::vec2 dragStart_{0.0f}, lastPointer_{0.0f};
};

}  // namespace sr::window
