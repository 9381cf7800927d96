// The options in a real hunt ("GamePlay" as the game builds it, headless, on
// the virtual clock), driven through the window's own event path: a rebound
// key takes effect for the game and for the UI, losing the window's focus or
// the controller pauses the hunt as its pause button does, and the field of
// view reaches the play camera only.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <vector>

#include "content/Scenes.h"
#include "content/scenes/OptionsContent.h"
#include "hunt/Gameplay.h"
#include "hunt/WanderingAI.h"
#include "menus/MainScene.h"
#include "options/ApplyOptions.h"
#include "options/HuntComfort.h"
#include "options/OptionsStore.h"
#include "options/TargetCompass.h"
#include "platform/anim/ModelView.h"
#include "platform/audio/AudioService.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/riding/Rider.h"
#include "platform/riding/RiderCamera.h"
#include "platform/settings/PrefsStore.h"
#include "platform/tween/Tween.h"
#include "platform/ui/UiSystem.h"
#include "platform/window/InputBindings.h"
#include "platform/window/InputFilter.h"
#include "platform/window/WindowInput.h"
#include "run/LevelCatalogue.h"

namespace sr::game {
namespace {

constexpr double kFrame = 1.0 / 60.0;

/// What the event sinks (the hunt's input layer) were handed.
std::vector<SDL_Event>& sunk() {
    static std::vector<SDL_Event> events;
    return events;
}

SDL_Event key(SDL_Keycode sym, bool down = true) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = sym;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    return e;
}

SDL_Event mouse(Uint8 button, bool down, glm::vec2 pixel = {640.0f, 360.0f}) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = static_cast<Sint32>(pixel.x);
    e.button.y = static_cast<Sint32>(pixel.y);
    return e;
}

SDL_Event padButton(Uint8 button) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = button;
    e.cbutton.state = SDL_PRESSED;
    return e;
}

SDL_Event windowEvent(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    return e;
}

struct HuntOptionsTest : ::testing::Test {
    std::unique_ptr<Engine> engine;
    std::unique_ptr<AudioService> audio;
    std::unique_ptr<window::WindowInput> input;

    void SetUp() override {
        Device::setHeadless(true);
        Prefs::install(PrefsStore::inMemory());
        OptionsStore::install(OptionsStore::inMemory());
        window::InputBindings::instance().resetToStandard();
        window::InputFilter::reset();
        *MainScene::levelInfo = LevelInfo();
        MainScene::levelInfo->MaxLevel(41);
        MainScene::levelInfo->HouseNum(1);
        engine = std::make_unique<Engine>();
        audio = std::make_unique<AudioService>(AudioOutput::Recorder);
        tween::install(*engine);
        Input::install(*engine);
        content::registerScenes(*engine);
        engine->addHook(FramePhase::SceneBuilt, [] { content::buildOptionsLayer(); });
        store().addListener([](const GameOptions& o) { applyBindings(o); });
        static bool sinkAdded = false;
        if (!sinkAdded) window::WindowInput::addSink([](const SDL_Event& e) { sunk().push_back(e); });
        sinkAdded = true;
        sunk().clear();
        input = std::make_unique<window::WindowInput>(*engine, glm::ivec2(1920, 1080));
    }
    void TearDown() override {
        input.reset();
        engine.reset();
        audio.reset();
        OptionsStore::install(nullptr);
        window::InputBindings::instance().resetToStandard();
        ui::Canvas::setScreenSize(ui::Canvas::kReference);
    }

    static OptionsStore& store() { return *OptionsStore::current(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->frame(kFrame);
    }
    /// Level 1 from its first frame, objective read: the clock runs.
    void startHunt() {
        applyLevelRow(*levelRow(1), *MainScene::levelInfo);
        engine->loadSceneNow("GamePlay");
        frames(1);
        ASSERT_EQ(ui::UiSystem::press("Click_ObjectiveOK", std::nullopt), ui::PressResult::Clicked);
        frames(30);
        sunk().clear();
    }
    Gameplay& hunt() { return *engine->findAll<Gameplay>().at(0); }
    bool paused() { return hunt().Panel_Pause->activeSelf() && !hunt().timerIsRunning; }
    static float fovOf(const Ref<SceneObject>& camera) { return camera->getComponent<CameraLens>()->fovYDegrees; }
};

TEST_F(HuntOptionsTest, ARebindingTakesEffectForTheGameAndTheScreensButtons) {
    startHunt();
    ASSERT_FALSE(store().setText("bind.pause.key", "P"));
    ASSERT_FALSE(store().setText("bind.fire.key", "F"));

    // Esc has no action now: the hunt's input never hears it and the hunt goes on.
    input->handle(key(SDLK_ESCAPE));
    EXPECT_TRUE(sunk().empty());
    EXPECT_FALSE(hunt().Panel_Pause->activeSelf());

    // P pauses, and reaches the input layer as the standard pause key.
    input->handle(key(SDLK_p));
    EXPECT_TRUE(paused());
    ASSERT_EQ(sunk().size(), 1u);
    EXPECT_EQ(sunk()[0].key.keysym.sym, SDLK_ESCAPE);
    // Esc still leaves a panel, as the menus' way back.
    input->handle(key(SDLK_ESCAPE));
    EXPECT_FALSE(hunt().Panel_Pause->activeSelf());
    EXPECT_TRUE(hunt().timerIsRunning);

    // F fires: the input layer gets the left button; the left button itself fires nothing now...
    sunk().clear();
    input->handle(key(SDLK_f));
    input->handle(key(SDLK_f, false));
    ASSERT_EQ(sunk().size(), 2u);
    EXPECT_EQ(sunk()[0].type, SDL_MOUSEBUTTONDOWN);
    EXPECT_EQ(sunk()[0].button.button, SDL_BUTTON_LEFT);
    EXPECT_EQ(sunk()[1].type, SDL_MOUSEBUTTONUP);
    sunk().clear();
    // ...but still clicks the screen's buttons: the pause button at its place on screen.
    SceneObject* pauseButton = nullptr;
    for (ui::Button* b : engine->findAll<ui::Button>())
        if (b->onClick.handler == "Click_Paused") pauseButton = &b->object();
    ASSERT_NE(pauseButton, nullptr);
    glm::vec2 at = ui::Canvas::canvasToScreen(pauseButton->getComponent<ui::Widget>()->visibleRect().center());
    input->handle(mouse(SDL_BUTTON_LEFT, true, at));
    input->handle(mouse(SDL_BUTTON_LEFT, false, at));
    EXPECT_TRUE(sunk().empty());
    EXPECT_TRUE(paused());
    ASSERT_EQ(ui::UiSystem::press("Click_Resume", std::nullopt), ui::PressResult::Clicked);

    // The gamepad: Back chosen for pause pauses, and arrives as Start.
    ASSERT_FALSE(store().setText("bind.pause.pad", "Back"));
    input->handle(padButton(SDL_CONTROLLER_BUTTON_BACK));
    EXPECT_TRUE(paused());
    ASSERT_FALSE(sunk().empty());
    EXPECT_EQ(sunk().back().cbutton.button, SDL_CONTROLLER_BUTTON_START);

    // Back to the standard keys: Esc pauses again.
    ASSERT_EQ(ui::UiSystem::press("Click_Resume", std::nullopt), ui::PressResult::Clicked);
    store().replace(GameOptions());
    input->handle(key(SDLK_ESCAPE));
    EXPECT_TRUE(paused());
}

TEST_F(HuntOptionsTest, LosingTheWindowsFocusStopsTheClockLikeThePauseButton) {
    startHunt();
    Log::clear();
    input->handle(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_TRUE(paused());
    EXPECT_TRUE(engine->appPaused());
    const float left = hunt().timeRemaining;

    // The window loop's batches: the one with the focus, then the next.
    input->handle(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    input->eventsDone();
    input->eventsDone();
    EXPECT_FALSE(engine->appPaused());
    frames(120);
    // Back in the window the hunt stays paused until the player resumes, as after Pause.
    EXPECT_TRUE(paused());
    EXPECT_EQ(hunt().timeRemaining, left);
    bool logged = false;
    for (auto& l : Log::lines()) logged = logged || l == "Auto-pause: the window lost focus";
    EXPECT_TRUE(logged);

    ASSERT_EQ(ui::UiSystem::press("Click_Resume", std::nullopt), ui::PressResult::Clicked);
    frames(60);
    EXPECT_LT(hunt().timeRemaining, left);

    // A controller pulled out does the same.
    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    input->handle(removed);
    EXPECT_TRUE(paused());
}

TEST_F(HuntOptionsTest, LosingFocusOutsideAHuntOnlyPausesTheApp) {
    engine->loadSceneNow("MainScene");
    frames(1);
    input->handle(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_TRUE(engine->appPaused());
    input->handle(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    input->eventsDone();
    input->eventsDone();
    EXPECT_FALSE(engine->appPaused());
}

TEST_F(HuntOptionsTest, TheFieldOfViewReachesThePlayCameraOnly) {
    startHunt();
    Gameplay& g = hunt();
    const float killFov = fovOf(g.bullet_Camera);
    ASSERT_FALSE(store().setText("camera.fieldOfView", "80"));
    frames(1);
    EXPECT_FLOAT_EQ(fovOf(g.FreeCamera), 80.0f);
    EXPECT_FLOAT_EQ(fovOf(g.bullet_Camera), killFov);

    // The scope narrows the play camera by its zoom and grows the reticle by as much.
    auto* comfort = engine->findAll<HuntComfort>().at(0);
    const glm::vec2 reticle = comfort->reticle->getComponent<ui::Widget>()->size;
    window::InputFilter::setAiming(true);
    frames(60);
    EXPECT_FLOAT_EQ(comfort->zoom(), comfort->gunZoom);
    EXPECT_NEAR(std::tan(glm::radians(fovOf(g.FreeCamera)) / 2.0f),
                std::tan(glm::radians(80.0f) / 2.0f) / comfort->gunZoom, 1e-4f);
    EXPECT_EQ(comfort->reticle->getComponent<ui::Widget>()->size, reticle * comfort->gunZoom);
    EXPECT_FLOAT_EQ(fovOf(g.bullet_Camera), killFov);
    window::InputFilter::setAiming(false);
    frames(60);
    EXPECT_FLOAT_EQ(fovOf(g.FreeCamera), 80.0f);

    // A gun kill: the kill camera takes the screen with its own lens, and after
    // the camera return the shot-feedback label says where the bullet went.
    Rider* rider = g.Rider->getComponentInChildren<Rider>(true);
    ASSERT_NE(rider, nullptr);
    WanderingAI* target = nullptr;
    for (WanderingAI* ai : engine->findAll<WanderingAI>())
        if (!ai->isAnimalDead) target = ai;
    ASSERT_NE(target, nullptr);
    glm::vec3 lo, hi;
    ASSERT_TRUE(target->object().getComponent<Collider>()->bounds(&lo, &hi));
    g.FreeCamera->getComponent<RiderCamera>()->aimAt(0.5f * (lo + hi));
    ASSERT_EQ(rider->Fire(), Gun::TriggerResult::Fired);
    frames(1);
    ASSERT_TRUE(g.bullet_Camera->isLive());
    EXPECT_FLOAT_EQ(fovOf(g.bullet_Camera), killFov);
    for (int i = 0; i < 60 * 12 && !comfort->txt_shotFeedback->object().isLive(); ++i) frames(1);
    EXPECT_TRUE(g.FreeCamera->isLive());
    EXPECT_TRUE(comfort->txt_shotFeedback->object().isLive());
    EXPECT_EQ(comfort->txt_shotFeedback->text, comfort->lastShotRegion());
    EXPECT_NE(comfort->lastShotRegion(), "");
}

TEST_F(HuntOptionsTest, TheCompassPointsAtTheNearestLivingTargetAndHidesWithItsOptionAndTheKillCamera) {
    startHunt();
    frames(60 * 4);  // the spawner places the level's animals
    Gameplay& g = hunt();
    auto* compass = engine->findAll<TargetCompass>().at(0);
    ASSERT_TRUE(compass->strip->isLive());

    // The nearest marked, living animal of the level's species, reckoned here on the ground.
    auto nearest = [&]() -> WanderingAI* {
        const glm::vec3 at = g.Rider->transform().position();
        WanderingAI* best = nullptr;
        float bestMetres = 1e9f;
        for (WanderingAI* ai : engine->findAll<WanderingAI>()) {
            const auto& targets = MainScene::levelInfo->Target;
            if (ai->isAnimalDead || !ai->Green_Cirle->isLive()) continue;
            if (std::find(targets.begin(), targets.end(), ai->object().name()) == targets.end()) continue;
            const glm::vec3 d = ai->object().transform().position() - at;
            if (glm::length(glm::vec2(d.x, d.z)) < bestMetres) {
                bestMetres = glm::length(glm::vec2(d.x, d.z));
                best = ai;
            }
        }
        return best;
    };
    WanderingAI* first = nearest();
    ASSERT_NE(first, nullptr);
    frames(1);
    ASSERT_TRUE(compass->hasTarget());
    EXPECT_EQ(compass->target(), &first->object());
    const glm::vec3 to = first->object().transform().position() - g.Rider->transform().position();
    EXPECT_NEAR(compass->targetDistance(), glm::length(glm::vec2(to.x, to.z)), 0.05f);
    EXPECT_NEAR(compass->targetBearing(), bearingDegrees(glm::vec3(0.0f), to), 0.5f);
    EXPECT_EQ(compass->txt_range->text, std::to_string(std::lround(compass->targetDistance())) + " m");

    // Looking at it puts the pip in the strip's middle.
    glm::vec3 lo, hi;
    ASSERT_TRUE(first->object().getComponent<Collider>()->bounds(&lo, &hi));
    g.FreeCamera->getComponent<RiderCamera>()->aimAt(0.5f * (lo + hi));
    frames(1);
    EXPECT_NEAR(compass->pip->transform().localPosition().x, 0.0f, 0.05f * compass->halfWidth);
    EXPECT_EQ(compass->txt_pip->text, "\xE2\x96\xBC");

    // Down, it hands over to the next nearest.
    first->isAnimalDead = true;
    frames(1);
    WanderingAI* second = nearest();
    if (second) EXPECT_EQ(compass->target(), &second->object());
    else EXPECT_FALSE(compass->hasTarget());
    first->isAnimalDead = false;

    // The level's targets are asked each frame, not only when the animals are listed.
    const std::vector<std::string> targets = MainScene::levelInfo->Target;
    MainScene::levelInfo->Target = {};
    frames(1);
    EXPECT_FALSE(compass->hasTarget());
    MainScene::levelInfo->Target = targets;
    WanderingAI* back = nearest();
    frames(1);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(compass->target(), &back->object());

    // The option hides it; the kill camera's view hides it too.
    ASSERT_FALSE(store().setText("hud.compass", "false"));
    frames(1);
    EXPECT_FALSE(compass->strip->isLive());
    ASSERT_FALSE(store().setText("hud.compass", "true"));
    frames(1);
    EXPECT_TRUE(compass->strip->isLive());
    g.FreeCamera->setActive(false);
    frames(1);
    EXPECT_FALSE(compass->strip->isLive());
}

TEST_F(HuntOptionsTest, TheColourBlindHighlightPutsAShapeOverEveryTargetMarker) {
    startHunt();
    std::vector<MeshView*> cues;
    for (WanderingAI* ai : engine->findAll<WanderingAI>()) {
        SceneObject* ring = ai->Green_Cirle.get();
        ASSERT_NE(ring, nullptr);
        SceneObject* cue = ring->findChild("ColourCue");
        ASSERT_NE(cue, nullptr) << "a spawned copy has its own cue";
        cues.push_back(cue->getComponent<MeshView>());
    }
    ASSERT_FALSE(cues.empty());
    auto drawn = [&] {
        int n = 0;
        for (MeshView* v : cues) n += v->isActiveAndEnabled() ? 1 : 0;
        return n;
    };
    int marked = 0;
    for (WanderingAI* ai : engine->findAll<WanderingAI>()) marked += ai->Green_Cirle->isLive() ? 1 : 0;
    ASSERT_GT(marked, 0);
    EXPECT_EQ(drawn(), 0);
    ASSERT_FALSE(store().setText("access.colourBlind", "true"));
    frames(1);
    EXPECT_EQ(drawn(), marked);  // exactly the marked animals: the cue shows with its ring
    ASSERT_FALSE(store().setText("access.colourBlind", "false"));
    frames(1);
    EXPECT_EQ(drawn(), 0);
}

TEST(HuntComfortPieces, ShotRegionsHeadHeartAndBody) {
    // A body 2 m long at the origin facing +Z, its head up front.
    const glm::mat4 body(1.0f);
    const glm::vec3 head(0.0f, 0.6f, 1.1f);
    struct Case {
        glm::vec3 hit;
        const char* region;
    } cases[] = {
        {{0.0f, 0.8f, 1.3f}, "HEAD"},
        {{0.1f, -0.3f, 0.6f}, "HEART"},   // low in the chest
        {{0.0f, 0.3f, 0.6f}, "BODY"},     // the back above it
        {{0.0f, -0.3f, -0.7f}, "BODY"},   // the belly behind
        {{0.4f, 0.0f, 0.0f}, "BODY"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.region);
        EXPECT_EQ(shotRegion(c.hit, head, true, body, 1.0f), c.region);
    }
    EXPECT_EQ(shotRegion({0.0f, 0.8f, 1.3f}, head, false, body, 1.0f), "BODY");  // no head part: never HEAD
}

TEST(HuntComfortPieces, SteeringEasesAwayFromWhatLiesAheadOnly) {
    const std::vector<glm::vec3> rockAheadRight{{0.5f, 4.0f, 1.0f}};   // x, z, radius
    const std::vector<glm::vec3> rockBehind{{0.0f, -4.0f, 1.0f}};
    const std::vector<glm::vec3> rockFarAside{{6.0f, 4.0f, 1.0f}};
    const glm::vec3 at(0.0f);
    glm::vec2 ahead = steeringAssist({0.0f, 1.0f}, at, 0.0f, 8.0f, 0.7f, rockAheadRight);
    EXPECT_LT(ahead.x, -0.1f);   // a rock ahead on the right: turn left
    EXPECT_FLOAT_EQ(ahead.y, 1.0f);
    EXPECT_EQ(steeringAssist({0.0f, 1.0f}, at, 0.0f, 8.0f, 0.7f, rockBehind), glm::vec2(0.0f, 1.0f));
    EXPECT_EQ(steeringAssist({0.0f, 1.0f}, at, 0.0f, 8.0f, 0.7f, rockFarAside), glm::vec2(0.0f, 1.0f));
    EXPECT_EQ(steeringAssist({0.3f, 0.0f}, at, 0.0f, 8.0f, 0.7f, rockAheadRight), glm::vec2(0.3f, 0.0f));  // standing
    // Heading east (90°): the same rock now lies to the left, behind the turn.
    glm::vec2 east = steeringAssist({0.0f, 1.0f}, at, 90.0f, 8.0f, 0.7f, {{4.0f, 0.5f, 1.0f}});
    EXPECT_GT(east.x, 0.1f);
    // Never past a full turn.
    EXPECT_GE(steeringAssist({-1.0f, 1.0f}, at, 0.0f, 8.0f, 0.7f, rockAheadRight).x, -1.0f);
}

TEST(HuntComfortPieces, AimAssistSlowsOnlyNearAnAnimal) {
    EXPECT_FLOAT_EQ(aimAssistFactor(30.0f, 5.0f, 0.45f), 1.0f);
    EXPECT_FLOAT_EQ(aimAssistFactor(5.0f, 5.0f, 0.45f), 1.0f);
    EXPECT_FLOAT_EQ(aimAssistFactor(0.0f, 5.0f, 0.45f), 0.45f);
    EXPECT_NEAR(aimAssistFactor(2.5f, 5.0f, 0.45f), 0.725f, 1e-6f);
    EXPECT_FLOAT_EQ(aimAssistFactor(1.0f, 0.0f, 0.45f), 1.0f);  // no cone: no assist
}

}  // namespace
}  // namespace sr::game
