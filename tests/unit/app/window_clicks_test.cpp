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
#include <string>

#include "app/Game.h"
#include "app/WindowLoop.h"
#include "platform/console/Console.h"
#include "platform/input/Input.h"
#include "platform/input/OnScreenJoystick.h"
#include "platform/input/SdlInput.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/Widget.h"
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

SDL_Event keyDown(SDL_Keycode sym) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.state = SDL_PRESSED;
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
        game->headlessFrame();
        SdlInput::setMouseCaptured(huntWantsMouse(game->engine()));
    }
    void loops(int n) {
        for (int i = 0; i < n; ++i) loop();
    }
    void click(glm::vec2 pixel) { loop({mouseButton(true, pixel), mouseButton(false, pixel)}); }
    /// Where a user clicks the live button bound to `handler`, in window pixels.
    static glm::vec2 buttonPixel(const std::string& handler) {
        for (ui::Button* b : Engine::current().findAll<ui::Button>()) {
            if (b->onClick.handler != handler || !b->isActiveAndEnabled()) continue;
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

}  // namespace
}  // namespace sr::app
