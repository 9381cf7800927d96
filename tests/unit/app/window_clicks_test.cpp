// Clicks through the window's own input path: SDL events handed to the
// window input (and from it to the hunt's input layer, as the window loop
// does), one game frame, then the loop's mouse-capture decision. A click
// that closes a video, an offer or a panel belongs to what it closes: the
// gun never fires from it, neither in the frame of the click nor after.
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/Game.h"
#include "app/WindowLoop.h"
#include "platform/console/Console.h"
#include "platform/input/Input.h"
#include "platform/input/InputDevice.h"
#include "platform/input/OnScreenJoystick.h"
#include "platform/input/SdlInput.h"
#include "platform/input/TouchControls.h"
#include "platform/scene_render/SceneRenderer.h"
#include "platform/device/Device.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/Widget.h"
#include "platform/window/Display.h"
#include "platform/window/WindowInput.h"

namespace sr::app {
namespace {

constexpr glm::vec2 kScreen{1920.0f, 1080.0f};
constexpr glm::vec2 kMiddle = kScreen * 0.5f;  // on the ad's card: the cover takes it

SDL_Event mouseButton(bool down, glm::vec2 pixel) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = static_cast<Sint32>(pixel.x);
    e.button.y = static_cast<Sint32>(pixel.y);
    return e;
}

SDL_Event finger(bool down, SDL_FingerID id, glm::vec2 pixel) {
    SDL_Event e{};
    e.type = down ? SDL_FINGERDOWN : SDL_FINGERUP;
    e.tfinger.fingerId = id;
    e.tfinger.x = pixel.x / kScreen.x;
    e.tfinger.y = pixel.y / kScreen.y;
    return e;
}

/// The copies SDL makes of each hand: a mouse event from a finger, a finger event from the mouse.
SDL_Event mouseFromTouch(SDL_Event e) {
    if (e.type == SDL_MOUSEMOTION) e.motion.which = SDL_TOUCH_MOUSEID;
    else e.button.which = SDL_TOUCH_MOUSEID;
    return e;
}
SDL_Event fingerFromMouse(SDL_Event e) {
    e.tfinger.touchId = SDL_MOUSE_TOUCHID;
    return e;
}
SDL_Event mouseMotion(glm::vec2 pixel) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = static_cast<Sint32>(pixel.x);
    e.motion.y = static_cast<Sint32>(pixel.y);
    return e;
}

SDL_Event keyDown(SDL_Keycode sym) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.state = SDL_PRESSED;
    return e;
}

SDL_Event keyDownWith(SDL_Keycode sym, Uint16 mod) {
    SDL_Event e = keyDown(sym);
    e.key.keysym.mod = mod;
    return e;
}

SDL_Event windowEvent(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    return e;
}

SDL_Event padDown(Uint8 button) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = button;
    e.cbutton.state = SDL_PRESSED;
    return e;
}

struct WindowClicksTest : ::testing::Test {
    std::filesystem::path dir;
    std::unique_ptr<Game> game;
    std::unique_ptr<window::WindowInput> input;

    void SetUp() override { startGame(); }
    /// A fresh install of the game, headless, with the window's input.
    void startGame() {
        input.reset();
        game.reset();
        SdlInput::setMouseCaptured(false);
        Input::reset();
        if (!dir.empty()) std::filesystem::remove_all(dir);
        dir = std::filesystem::temp_directory_path() / ("sr-clicks-" + std::to_string(::getpid()));
        Options options;
        options.headless = true;
        options.dataDir = dir;
        game = Game::start(options);
        ASSERT_TRUE(game);
        input = std::make_unique<window::WindowInput>(game->engine(), glm::ivec2(kScreen));
    }
    void TearDown() override {
        input::TouchControls::setMode(input::TouchControlsMode::Auto);
        input::LastInputDevice::set(input::InputDevice::KeyboardMouse);
        Device::setPlatform(RuntimePlatform::Desktop);
        input.reset();
        game.reset();
        SdlInput::setMouseCaptured(false);
        Input::reset();
        ui::Canvas::setScreenSize(ui::Canvas::kReference);
        std::filesystem::remove_all(dir);
    }

    std::string run(const std::string& line) {
        auto reply = game->console().handleLine(line);
        game->engine().flushDeferred();
        return reply.value_or("");
    }
    void script(std::initializer_list<const char*> lines) {
        for (const char* line : lines) ASSERT_EQ(run(line).rfind("ok", 0), 0u) << line;
    }
    /// One turn of the window loop: the events, a frame, the mouse capture.
    void loop(std::initializer_list<SDL_Event> events = {}) {
        for (const SDL_Event& e : events) input->handle(e);
        input->eventsDone();
        game->headlessFrame();
        SdlInput::setMouseCaptured(huntWantsMouse(game->engine()));
    }
    void loops(int n) {
        for (int i = 0; i < n; ++i) loop();
    }
    void click(glm::vec2 pixel) { loop({mouseButton(true, pixel), mouseButton(false, pixel)}); }
    /// Where a user clicks the live button bound to `handler`, in window pixels.
    static glm::vec2 buttonPixel(const std::string& handler, std::optional<int> argument = std::nullopt) {
        for (ui::Button* b : Engine::current().findAll<ui::Button>()) {
            if (b->onClick.handler != handler || !b->isActiveAndEnabled()) continue;
            if (argument && b->onClick.argument != *argument) continue;
            if (auto* w = b->object().getComponent<ui::Widget>())
                return ui::Canvas::canvasToScreen(w->visibleRect().center());
        }
        ADD_FAILURE() << "no live button " << handler;
        return kMiddle;
    }

    /// Level 1 (4 bullets) from the menus with the objective read.
    void startLevelOne() {
        script({"frames 1", "press Play", "wait-scene HourseSelection 5.2", "frames 1", "press Click_Play",
                "wait-scene LevelSelection 5.2", "frames 1", "press Click_Level 1", "wait-scene GamePlay 5.2",
                "frames 1"});
        click(buttonPixel("Click_ObjectiveOK"));
        loops(240);
    }
    /// Every bullet fired at the sky by real clicks: the bullet offer opens.
    void emptyTheGun() {
        script({"aim 0 300 200"});
        for (int i = 0; i < 4; ++i) {
            click(kMiddle);
            loops(30);
        }
        ASSERT_EQ(run("get Gameplay.txt_bulletCount.text"), "ok \"0\"");
        ASSERT_EQ(run("get Gameplay.Panel_Rewarded_Bullet.live"), "ok true");
    }
    static glm::vec2 fireButtonPixel() {
        for (OnScreenJoystick* j : Engine::current().findAll<OnScreenJoystick>())
            if (j->role == OnScreenJoystick::Role::Fire && j->isActiveAndEnabled())
                return ui::Canvas::canvasToScreen(j->object().getComponent<ui::Widget>()->visibleRect().center());
        ADD_FAILURE() << "no live fire button";
        return kMiddle;
    }
    /// Widgets the scene renderer drew in a frame of the hunt.
    int widgetsDrawn() {
        const std::string shot = (dir / "frame.png").string();
        EXPECT_EQ(run("screenshot " + shot + " --replace").rfind("ok", 0), 0u);
        return render::SceneRenderer::instance().lastStats().widgets;
    }
    bool gunshotHeard() { return run("sounds").find("\"gunshot\"") != std::string::npos; }
    std::string bullets() { return run("get Gameplay.txt_bulletCount.text"); }
};

TEST_F(WindowClicksTest, ClosingAWatchedVideoNeverFiresTheGun) {
    struct Case {
        const char* name;
        bool timeOffer;  // else the bullet offer
        SDL_Event closing;
    };
    const Case cases[] = {
        {"bullet offer, click", false, mouseButton(false, kMiddle)},
        {"time offer, click", true, mouseButton(false, kMiddle)},
        {"bullet offer, Esc", false, keyDown(SDLK_ESCAPE)},
        {"time offer, Enter", true, keyDown(SDLK_RETURN)},
        {"bullet offer, gamepad A", false, padDown(SDL_CONTROLLER_BUTTON_A)},
        {"time offer, gamepad B", true, padDown(SDL_CONTROLLER_BUTTON_B)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startGame();
        startLevelOne();
        emptyTheGun();
        if (c.timeOffer) {
            script({"press Click_Cross_Bullet", "press Click_Restart", "wait 3", "ads finish skip",
                    "wait-scene GamePlay 6", "frames 1"});
            click(buttonPixel("Click_ObjectiveOK"));
            loops(121 * 60);
            ASSERT_EQ(run("get Gameplay.Panel_Rewarded_Timeout.live"), "ok true");
        }
        click(buttonPixel(c.timeOffer ? "click_Rewarded_Time" : "click_Rewarded_Bullet"));
        ASSERT_NE(run("ads state").find("\"onScreen\":\"primary.rewarded\""), std::string::npos);
        loops(16 * 60);  // watched to the end
        run("sounds");
        const bool mouse = c.closing.type == SDL_MOUSEBUTTONUP;
        if (mouse) loop({mouseButton(true, kMiddle), c.closing});
        else loop({c.closing});
        EXPECT_EQ(run("ads state").find("\"onScreen\":null") != std::string::npos, true);
        loops(30);
        EXPECT_EQ(run("get Gameplay.CanFire"), "ok true");  // the hunt goes on
        EXPECT_EQ(bullets(), "ok \"4\"");
        EXPECT_FALSE(gunshotHeard());
        EXPECT_EQ(run("get Gameplay.Panel_Pause.live"), "ok false");  // Esc closed the ad, not the hunt
        // The hunt's mouse again: the next click on the open view is a shot.
        click(kMiddle);
        loops(2);
        EXPECT_EQ(bullets(), "ok \"3\"");
    }
}

TEST_F(WindowClicksTest, TheClickThatClosesAnOfferOrAPanelNeverFires) {
    startLevelOne();
    EXPECT_FALSE(gunshotHeard());  // the objective's OK
    // Esc pauses (the hunt holds the mouse); the pause panel's Resume, right over the open view.
    loop({keyDown(SDLK_ESCAPE)});
    ASSERT_EQ(run("get Gameplay.Panel_Pause.live"), "ok true");
    click(buttonPixel("Click_Resume"));
    loops(30);
    EXPECT_EQ(bullets(), "ok \"4\"");
    EXPECT_FALSE(gunshotHeard());

    emptyTheGun();
    run("sounds");
    // The cross declines the offer; the press on it, held across frames, is no trigger either.
    glm::vec2 cross = buttonPixel("Click_Cross_Bullet");
    loop({mouseButton(true, cross)});
    loops(3);
    loop({mouseButton(false, cross)});
    loops(30);
    EXPECT_EQ(run("get Gameplay.Panel_Failed.live"), "ok true");
    const std::string heard = run("sounds");
    EXPECT_EQ(heard.find("\"gunshot\""), std::string::npos) << heard;
    EXPECT_EQ(heard.find("\"gun_empty\""), std::string::npos) << heard;
}

TEST_F(WindowClicksTest, TheAdCoversTheGameInTheFrameItIsAskedFor) {
    startLevelOne();
    loops(121 * 60);
    ASSERT_EQ(run("get Gameplay.Panel_Rewarded_Timeout.live"), "ok true");
    // Both in one frame: the video opens over the offer at once.
    EXPECT_EQ(run("press click_Rewarded_Time"), "ok null");
    EXPECT_EQ(run("press Click_Cross_Time"), "error: no such button");
    EXPECT_TRUE(ui::UiSystem::covered());
    // And a real click on the cross in that frame reaches the ad, not the cross.
    script({"ads finish skip", "frames 2", "press click_Rewarded_Time"});
    loop({mouseButton(true, buttonPixel("Click_Cross_Time")), mouseButton(false, buttonPixel("Click_Cross_Time"))});
    loops(2);
    EXPECT_EQ(run("get Gameplay.Panel_Failed.live"), "ok false");
    EXPECT_EQ(run("get Gameplay.Panel_Rewarded_Timeout.live"), "ok true");
}

TEST_F(WindowClicksTest, ATouchOnAPanelOverTheFireButtonNeverHoldsTheTrigger) {
    startLevelOne();
    script({"weapon bow"});
    loops(30);
    const glm::vec2 fire = fireButtonPixel();
    // Paused: the panel's dimmer lies over the fire button. A thumb resting
    // there while the other taps Resume must not draw the bow once the hunt runs.
    loop({keyDown(SDLK_ESCAPE)});
    ASSERT_EQ(run("get Gameplay.Panel_Pause.live"), "ok true");
    loop({finger(true, 1, fire)});
    loops(5);
    const glm::vec2 resume = buttonPixel("Click_Resume");
    loop({finger(true, 2, resume), finger(false, 2, resume)});
    ASSERT_EQ(run("get Gameplay.Panel_Pause.live"), "ok false");
    run("sounds");
    loops(90);
    loop({finger(false, 1, fire)});
    loops(30);
    EXPECT_EQ(bullets(), "ok \"4\"");
    const std::string heard = run("sounds");
    EXPECT_EQ(heard.find("\"bow_draw\""), std::string::npos) << heard;

    // On the open view the same thumb draws and looses an arrow.
    loop({finger(true, 1, fire)});
    loops(60);
    loop({finger(false, 1, fire)});
    loops(5);
    EXPECT_EQ(bullets(), "ok \"3\"");
}

TEST_F(WindowClicksTest, OneTapOrOneClickReachesAButtonExactlyOnce) {
    // Master volume's < on the options screen: each click is a step of 10 %.
    script({"frames 1", "press Setting", "press Click_Options", "frames 1"});
    glm::vec2 at = kMiddle;
    for (ui::Button* b : Engine::current().findAll<ui::Button>())
        if (b->onClick.handler == "Click_OptionPrev" && b->onClick.argument == 0 && b->isActiveAndEnabled())
            at = ui::Canvas::canvasToScreen(b->object().getComponent<ui::Widget>()->visibleRect().center());
    ASSERT_NE(at, kMiddle);
    struct Case {
        const char* name;
        std::vector<SDL_Event> events;
    };
    const Case cases[] = {
        {"a tap as SDL sends it: its mouse copy first",
         {mouseFromTouch(mouseMotion(at)), mouseFromTouch(mouseButton(true, at)), finger(true, 5, at),
          mouseFromTouch(mouseButton(false, at)), finger(false, 5, at)}},
        {"a tap whose mouse copy comes after it",
         {finger(true, 5, at), finger(false, 5, at), mouseFromTouch(mouseButton(true, at)),
          mouseFromTouch(mouseButton(false, at))}},
        {"a click with SDL's finger copy",
         {mouseButton(true, at), fingerFromMouse(finger(true, 0, at)), mouseButton(false, at),
          fingerFromMouse(finger(false, 0, at))}},
        {"a click whose finger copy comes first",
         {fingerFromMouse(finger(true, 0, at)), fingerFromMouse(finger(false, 0, at)), mouseButton(true, at),
          mouseButton(false, at)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(run("options set sound.master 1"), "ok 1.0");
        for (const SDL_Event& e : c.events) input->handle(e);
        loop();
        EXPECT_EQ(run("options get sound.master"), "ok 0.9");
    }
}

TEST_F(WindowClicksTest, TouchControlsShowAfterATouchAndHideForMouseKeyboardAndGamepad) {
    startLevelOne();
    const int withoutSticks = widgetsDrawn();
    struct Step {
        const char* name;
        std::vector<SDL_Event> events;
        bool shown;
        const char* hint;  // in the pause panel's line
    };
    const Step steps[] = {
        {"a touch on the open view", {finger(true, 3, {960, 700}), finger(false, 3, {960, 700})}, true, "red button"},
        {"a key", {keyDown(SDLK_w)}, false, "Ride W A S D"},
        {"another touch", {finger(true, 3, {960, 700}), finger(false, 3, {960, 700})}, true, "red button"},
        {"the mouse moved", {mouseMotion({400, 400})}, false, "Look mouse"},
        {"a touch again", {finger(true, 3, {960, 700}), finger(false, 3, {960, 700})}, true, "red button"},
        {"a gamepad button", {padDown(SDL_CONTROLLER_BUTTON_X)}, false, "Look R Stick"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        for (const SDL_Event& e : s.events) input->handle(e);
        loop();
        EXPECT_EQ(input::TouchControls::shown(), s.shown);
        // Two sticks with their knobs, the fire button with its crosshair; the
        // key caps under the mission and pause buttons (box and text each)
        // step aside for the touch controls, and show again without them.
        constexpr int kSticks = 6, kKeyCaps = 4;
        EXPECT_EQ(widgetsDrawn(), withoutSticks + (s.shown ? kSticks - kKeyCaps : 0));
        EXPECT_EQ(run("get HudKeys.missionCap.live"), s.shown ? "ok false" : "ok true");
        // The hunt's own state of the sticks never moves.
        EXPECT_EQ(run("get Gameplay.joystick_Camera.active"), "ok true");
        EXPECT_EQ(run("get Gameplay.joystick_Movement.active"), "ok true");
        // The pause panel's hint speaks of the same device (paused from the console: no device).
        ASSERT_EQ(run("press Click_Paused"), "ok null");
        loop();
        EXPECT_NE(run("get ControlsHint.txt_pauseHint.text").find(s.hint), std::string::npos);
        ASSERT_EQ(run("press Click_Resume"), "ok null");
    }
    // The phones show them whatever the last device; the option can force either way.
    Device::setPlatform(RuntimePlatform::Android);
    EXPECT_TRUE(input::TouchControls::shown());
    ASSERT_EQ(run("options set hud.touchControls never"), "ok \"never\"");
    EXPECT_FALSE(input::TouchControls::shown());
    Device::setPlatform(RuntimePlatform::Desktop);
    const int hidden = widgetsDrawn();
    ASSERT_EQ(run("options set hud.touchControls always"), "ok \"always\"");
    EXPECT_EQ(widgetsDrawn(), hidden + 6);
}

TEST_F(WindowClicksTest, AHiddenStickTakesNoMouseClickAndATouchTakesItAtOnce) {
    startLevelOne();
    const glm::vec2 fire = fireButtonPixel();
    // The free mouse (as over a panel or the kill camera) on the hidden fire button.
    SdlInput::setMouseCaptured(false);
    input->handle(mouseButton(true, fire));
    EXPECT_FALSE(Input::anyStickHeld());
    input->handle(mouseButton(false, fire));
    ASSERT_EQ(run("options set hud.touchControls always"), "ok \"always\"");
    input->handle(mouseButton(true, fire));
    EXPECT_TRUE(Input::anyStickHeld());  // shown, the mouse may hold it as a finger would
    input->handle(mouseButton(false, fire));
    EXPECT_FALSE(Input::anyStickHeld());
    // Hidden again; the first touch on the hidden button shows it and holds it.
    ASSERT_EQ(run("options set hud.touchControls auto"), "ok \"auto\"");
    input->handle(keyDown(SDLK_w));
    ASSERT_FALSE(input::TouchControls::shown());
    input->handle(finger(true, 1, fire));
    EXPECT_TRUE(Input::anyStickHeld());
    input->handle(keyDown(SDLK_w));
    EXPECT_TRUE(input::TouchControls::shown());  // a held stick stays on screen
    input->handle(finger(false, 1, fire));
    EXPECT_FALSE(input::TouchControls::shown());
}

TEST_F(WindowClicksTest, EnterEscOrTheGamepadPutTheObjectiveAway) {
    struct Case {
        const char* name;
        SDL_Event key;
    };
    const Case cases[] = {
        {"Enter", keyDown(SDLK_RETURN)},
        {"keypad Enter", keyDown(SDLK_KP_ENTER)},
        {"Esc", keyDown(SDLK_ESCAPE)},
        {"gamepad A", padDown(SDL_CONTROLLER_BUTTON_A)},
        {"gamepad B", padDown(SDL_CONTROLLER_BUTTON_B)},
    };
    script({"frames 1", "press Play", "wait-scene HourseSelection 5.2", "frames 1", "press Click_Play",
            "wait-scene LevelSelection 5.2", "frames 1", "press Click_Level 1", "wait-scene GamePlay 5.2",
            "frames 1"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(run("get Gameplay.Panel_Objective.live"), "ok true");
        loop({c.key});
        EXPECT_EQ(run("get Gameplay.Panel_Objective.live"), "ok false");
        EXPECT_EQ(run("get Gameplay.timerIsRunning"), "ok true");
        EXPECT_EQ(run("get Gameplay.Panel_Pause.live"), "ok false");  // put away, not paused
        ASSERT_EQ(run("press Click_Mission"), "ok null");  // the mission button brings it back
        loop();
    }
    // Over the pause panel, Esc resumes as before; Enter with nothing focused does nothing there.
    ASSERT_EQ(run("press Click_ObjectiveOK"), "ok null");
    ASSERT_EQ(run("press Click_Paused"), "ok null");
    loop({keyDown(SDLK_RETURN)});
    EXPECT_EQ(run("get Gameplay.Panel_Pause.live"), "ok true");
    loop({keyDown(SDLK_ESCAPE)});
    EXPECT_EQ(run("get Gameplay.Panel_Pause.live"), "ok false");
}

/// The real window's path: an (offscreen) SDL window whose size changes
/// under the game, its events pumped by the display as the window loop does.
TEST_F(WindowClicksTest, LayoutAndClicksFollowTheWindowsRealSize) {
    window::Display& display = game->display();
    render::WindowDesc desc;
    desc.offscreen = true;
    desc.hidden = true;
    desc.vsync = false;
    ASSERT_TRUE(display.open(desc)) << "no offscreen display";
    // The click that gives the window its focus back is a click (X11 drops it otherwise).
    EXPECT_TRUE(SDL_GetHintBoolean(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, SDL_FALSE));
    script({"frames 1", "press Setting", "press Click_Options", "frames 1"});
    auto frame = [&](std::initializer_list<SDL_Event> events = {}) {
        for (SDL_Event e : events) SDL_PushEvent(&e);
        display.pumpEvents(*input);
        game->headlessFrame();
        display.draw(game->engine());
    };
    auto windowSize = [&] { return glm::vec2(display.context().windowSize()); };
    struct Size {
        int w, h;
    };
    // 16:9, 3:2 and a tall window; the tab clicked is a different one each time.
    const Size sizes[] = {{1280, 720}, {900, 600}, {500, 700}};
    int tab = 1;
    for (const Size& size : sizes) {
        SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
        SDL_SetWindowSize(display.context().window(), size.w, size.h);
        frame();
        ASSERT_EQ(windowSize(), glm::vec2(size.w, size.h));
        EXPECT_EQ(ui::Canvas::screenSize(), windowSize());  // laid out and hit-tested at the real size
        const glm::vec2 at = buttonPixel("Click_OptionsTab", tab);
        frame({mouseButton(true, at), mouseButton(false, at)});
        EXPECT_EQ(run("get OptionsScreen.page"), "ok " + std::to_string(tab));
        ++tab;
    }
    // F11 and Alt+Enter switch fullscreen (headless, the options keep their
    // hands off the display: the switch is the display's own here), and the
    // layout follows again at once.
    int toggles = 0;
    window::WindowInput::setFullscreenToggle([&] {
        ++toggles;
        display.setFullscreen(!display.fullscreen());
    });
    frame({keyDown(SDLK_F11)});
    EXPECT_EQ(toggles, 1);
    EXPECT_EQ(ui::Canvas::screenSize(), windowSize());
    const glm::vec2 at = buttonPixel("Click_OptionsTab", 0);
    frame({mouseButton(true, at), mouseButton(false, at)});
    EXPECT_EQ(run("get OptionsScreen.page"), "ok 0");
    SDL_Event repeat = keyDown(SDLK_F11);
    repeat.key.repeat = 1;
    frame({keyDownWith(SDLK_RETURN, KMOD_LALT), repeat});
    EXPECT_EQ(toggles, 2);
    EXPECT_FALSE(display.fullscreen());
    EXPECT_EQ(ui::Canvas::screenSize(), windowSize());
    EXPECT_EQ(run("get OptionsScreen.Panel_Options.live"), "ok true");  // Alt+Enter is no Enter on the screen
    window::WindowInput::setFullscreenToggle(nullptr);
    display.close();
}

TEST_F(WindowClicksTest, TheClickThatBringsTheWindowBackActs) {
    struct Case {
        const char* name;
        int heldFrames;  // between press and release
    };
    const Case cases[] = {{"a quick click, one batch with the focus", -1}, {"a click held for a few frames", 6}};
    startLevelOne();
    loops(20 * 60);  // the app-open ad has loaded by now: coming back shows it
    ASSERT_NE(run("ads state").find("\"appOpen\":{\"ageHours\":0"), std::string::npos) << run("ads state");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loop({windowEvent(SDL_WINDOWEVENT_FOCUS_LOST)});
        ASSERT_EQ(run("get Gameplay.Panel_Pause.live"), "ok true");
        const glm::vec2 resume = buttonPixel("Click_Resume");
        // The press that gives the window its focus back lands on RESUME.
        if (c.heldFrames < 0) {
            loop({windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), mouseButton(true, resume), mouseButton(false, resume)});
        } else {
            loop({windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), mouseButton(true, resume)});
            loops(c.heldFrames);
            EXPECT_EQ(run("ads state").find("\"onScreen\":null") != std::string::npos, true);  // not yet
            loop({mouseButton(false, resume)});
        }
        EXPECT_EQ(run("get Gameplay.Panel_Pause.live"), "ok false");
        // Then the return to the game, with its app-open ad, which the next click closes.
        loops(3);
        EXPECT_NE(run("ads state").find("\"onScreen\":\"primary.appOpen\""), std::string::npos);
        click(kMiddle);
        loops(3);
        EXPECT_NE(run("ads state").find("\"onScreen\":null"), std::string::npos);
        EXPECT_EQ(run("get Gameplay.timerIsRunning"), "ok true");
        EXPECT_EQ(bullets(), "ok \"4\"");
        loops(20 * 60);
    }
}

TEST_F(WindowClicksTest, TheHudsButtonsNameTheKeysThatActForThem) {
    startLevelOne();
    EXPECT_EQ(run("get HudKeys.txt_missionKey.text"), "ok \"Tab\"");
    EXPECT_EQ(run("get HudKeys.txt_pauseKey.text"), "ok \"Esc\"");
    // Tab is the mission button while hunting; Enter puts the objective away again.
    loop({keyDown(SDLK_TAB)});
    EXPECT_EQ(run("get Gameplay.Panel_Objective.live"), "ok true");
    EXPECT_EQ(run("get Gameplay.timerIsRunning"), "ok false");
    loop({keyDown(SDLK_RETURN)});
    EXPECT_EQ(run("get Gameplay.Panel_Objective.live"), "ok false");
    // The player's own pause key is the one named.
    ASSERT_EQ(run("options set bind.pause.key P"), "ok \"P\"");
    loop();
    EXPECT_EQ(run("get HudKeys.txt_pauseKey.text"), "ok \"P\"");
    // A gamepad: Back for the mission, the pause button's own.
    loop({padDown(SDL_CONTROLLER_BUTTON_X)});
    EXPECT_EQ(run("get HudKeys.txt_missionKey.text"), "ok \"Back\"");
    EXPECT_EQ(run("get HudKeys.txt_pauseKey.text"), "ok \"Start\"");
    loop({padDown(SDL_CONTROLLER_BUTTON_BACK)});
    EXPECT_EQ(run("get Gameplay.Panel_Objective.live"), "ok true");
    loop({padDown(SDL_CONTROLLER_BUTTON_B)});
    EXPECT_EQ(run("get Gameplay.Panel_Objective.live"), "ok false");
    // The buttons themselves are as they were: live and clickable by a free pointer.
    EXPECT_EQ(run("press Click_Paused"), "ok null");
    EXPECT_EQ(run("press Click_Resume"), "ok null");
    // On a phone the buttons are tapped: no caps.
    Device::setPlatform(RuntimePlatform::Android);
    loop();
    EXPECT_EQ(run("get HudKeys.missionCap.live"), "ok false");
    EXPECT_EQ(run("get HudKeys.pauseCap.live"), "ok false");
}

}  // namespace
}  // namespace sr::app
