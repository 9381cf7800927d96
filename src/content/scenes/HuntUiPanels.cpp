// The panels over the hunt: the objective briefing, pause, the two rewarded
// offers, level failed and level completed. Each is a full-screen dimmer
// that takes the clicks meant for the HUD, with a window in the middle.
// Drawing order decides which panel is on top when two are open: the bullet
// offer lies above the time offer (the clock can run out while the bullet
// offer waits, and that offer is then answered first), and the failed and
// completed panels above both (the last arrow can open the bullet offer and
// then complete the level).
#include "content/scenes/HuntUi.h"
#include "content/scenes/OptionsContent.h"

namespace sr::content::hunt_ui {
namespace {

using namespace menu;
using game::Gameplay;

constexpr glm::vec4 kRed = hex(0xC8442E);

struct Window {
    Ref<SceneObject> panel;
    Ref<SceneObject> window;
};

/// A hidden-or-shown modal: the dimmer named `name` with a "window" child.
Window modal(SceneObject& canvas, const char* name, glm::vec2 windowSize, const char* title, glm::vec4 titleColor,
             float titleSize = 76.0f) {
    Window w;
    w.panel = modalDimmer(canvas, name);
    w.window = image(*w.panel, "window", {0.0f, -10.0f}, windowSize, {palette::kPanelLight, "panel", 40.0f, true});
    ui::Text* heading = label(*w.window, "Title", title, {0.0f, windowSize.y * 0.5f - 80.0f},
                              {windowSize.x - 200.0f, 100.0f}, titleSize, titleColor, true);
    heading->outline = true;
    return w;
}

ui::Button& wideButton(SceneObject& window, const char* name, glm::vec2 position, glm::vec4 color,
                       const char* caption, float width = 420.0f) {
    return *button(window, name, position, {width, 112.0f}, {color, "button", 40.0f, true}, caption, 52.0f);
}

void buildObjective(SceneObject& canvas, Gameplay& gameplay) {
    Window w = modal(canvas, "Panel_Objective", {1080.0f, 660.0f}, "MISSION", palette::kOrange);
    // Typed out letter by letter; one objective per line, read from the left.
    ui::Text* summary = label(*w.window, "txt_summery", "", {0.0f, 30.0f}, {920.0f, 320.0f}, 54.0f,
                              palette::kInk, false, ui::TextAlign::Left);
    gameplay.txt_summery = Ref<ui::Text>(summary);
    bind(wideButton(*w.window, "btn_ok", {0.0f, -235.0f}, palette::kGreen, "OK", 340.0f), "Click_ObjectiveOK",
         gameplay, &Gameplay::Click_ObjectiveOK);
    gameplay.Panel_Objective = w.panel;  // the one panel shown when the hunt opens
}

void buildPause(SceneObject& canvas, Gameplay& gameplay) {
    // Four buttons under the title, the last a clear margin above the window's edge.
    Window w = modal(canvas, "Panel_Pause", {760.0f, 740.0f}, "PAUSED", palette::kOrange);
    bind(wideButton(*w.window, "btn_resume", {0.0f, 125.0f}, palette::kGreen, "RESUME"), "Click_Resume", gameplay,
         &Gameplay::Click_Resume);
    bind(wideButton(*w.window, "btn_restart", {0.0f, -10.0f}, palette::kOrange, "RESTART"), "Click_Restart",
         gameplay, &Gameplay::Click_Restart);
    bind(wideButton(*w.window, "btn_home", {0.0f, -145.0f}, palette::kBrown, "HOME"), "Click_Home", gameplay,
         &Gameplay::Click_Home);
    addOptionsButton(*w.window, {0.0f, -265.0f}, {420.0f, 90.0f});
    w.panel->setActive(false);
    gameplay.Panel_Pause = w.panel;
}

/// An offer: title, the "description" text under "window", the watch button
/// (bound with that text) and the cross button (bound with the panel) on the
/// window's corner. The caller adds the offer's icon at kOfferIconPosition.
constexpr glm::vec2 kOfferIconPosition{0.0f, 115.0f};

Window buildOffer(SceneObject& canvas, Gameplay& gameplay, const char* name, const char* title,
                  const char* watchHandler, void (Gameplay::*watch)(ui::Text*), const char* crossHandler,
                  void (Gameplay::*cross)(SceneObject*)) {
    Window w = modal(canvas, name, {940.0f, 640.0f}, title, palette::kOrange, 68.0f);
    ui::Text* description = label(*w.window, "description", "", {0.0f, -10.0f}, {860.0f, 150.0f}, 46.0f,
                                  palette::kInk, true);
    Ref<ui::Text> text(description);
    Ref<SceneObject> panel = w.panel;
    Gameplay* g = &gameplay;

    ui::Button& watchButton = wideButton(*w.window, "btn_watch", {0.0f, -205.0f}, palette::kGreen, "WATCH AD", 540.0f);
    watchButton.bind(watchHandler, g, [g, watch, text] { (g->*watch)(text.get()); });
    image(watchButton.object(), "PlayIcon", {-225.0f, 0.0f}, {52.0f, 52.0f}, {palette::kCream, "arrow"});

    // On the window's top-right corner, half outside it.
    ui::Button* crossButton = button(*w.window, "btn_cross", {455.0f, 305.0f}, {104.0f, 104.0f},
                                     {kRed, "circle", 52.0f, true}, "X", 56.0f);
    crossButton->bind(crossHandler, g, [g, cross, panel] { (g->*cross)(panel.get()); });
    w.panel->setActive(false);
    return w;
}

void buildFailed(SceneObject& canvas, Gameplay& gameplay) {
    Window w = modal(canvas, "Panel_Failed", {900.0f, 600.0f}, "LEVEL FAILED", kRed);
    label(*w.window, "Message", "The herd got away this time.", {0.0f, 60.0f}, {800.0f, 80.0f}, 46.0f,
          palette::kInk);
    bind(wideButton(*w.window, "btn_restart", {-200.0f, -160.0f}, palette::kOrange, "RESTART", 360.0f),
         "Click_Restart", gameplay, &Gameplay::Click_Restart);
    bind(wideButton(*w.window, "btn_home", {200.0f, -160.0f}, palette::kBrown, "HOME", 360.0f), "Click_Home",
         gameplay, &Gameplay::Click_Home);
    w.panel->setActive(false);
    gameplay.Panel_Failed = w.panel;
}

void buildCompleted(SceneObject& canvas, Gameplay& gameplay) {
    Window w = modal(canvas, "Panel_Completed", {980.0f, 700.0f}, "LEVEL COMPLETE", palette::kGreen);
    for (int i = -1; i <= 1; ++i) {
        const float size = i == 0 ? 150.0f : 120.0f;  // the middle star stands taller
        auto star = image(*w.window, "Star" + std::to_string(i + 2), {i * 170.0f, i == 0 ? 125.0f : 105.0f},
                          {size, size}, {palette::kGold, "star"});
        gameplay.completedStars.emplace_back(star->getComponent<ui::Image>());
    }
    // A star the hunt did not earn stays in its place, dark: earned and not tell apart without colour.
    gameplay.starEarnedColor = palette::kGold;
    gameplay.starUnearnedColor = hex(0x3B2A1E, 0.28f);
    label(*w.window, "Message", "Every kill earned you 10 coins.", {0.0f, 2.0f}, {860.0f, 60.0f}, 44.0f,
          palette::kInk);
    gameplay.txt_huntScore = Ref<ui::Text>(label(*w.window, "txt_huntScore", "", {0.0f, -52.0f}, {860.0f, 46.0f},
                                                 40.0f, palette::kBrown, true));
    bind(wideButton(*w.window, "btn_next", {0.0f, -135.0f}, palette::kGreen, "NEXT", 460.0f), "Click_Next", gameplay,
         &Gameplay::Click_Next);
    bind(wideButton(*w.window, "btn_restart", {-215.0f, -265.0f}, palette::kOrange, "RESTART", 380.0f),
         "Click_Restart", gameplay, &Gameplay::Click_Restart);
    bind(wideButton(*w.window, "btn_home", {215.0f, -265.0f}, palette::kBrown, "HOME", 380.0f), "Click_Home",
         gameplay, &Gameplay::Click_Home);
    w.panel->setActive(false);
    gameplay.Panel_Completed = w.panel;
}

}  // namespace

void buildPanels(SceneObject& canvas, Gameplay& gameplay) {
    buildObjective(canvas, gameplay);
    buildPause(canvas, gameplay);
    buildControlsHint(canvas, gameplay);  // over the objective and pause dimmers, under the offers
    Window time = buildOffer(canvas, gameplay, "Panel_Rewarded_Timeout", "OUT OF TIME", "click_Rewarded_Time",
                             &Gameplay::click_Rewarded_Time, "Click_Cross_Time", &Gameplay::Click_Cross_Time);
    clockIcon(*time.window, "Icon", kOfferIconPosition, 100.0f, palette::kOrange);
    gameplay.Panel_Rewarded_Timeout = time.panel;
    Window bullets = buildOffer(canvas, gameplay, "Panel_Rewarded_Bullet", "OUT OF BULLETS", "click_Rewarded_Bullet",
                                &Gameplay::click_Rewarded_Bullet, "Click_Cross_Bullet", &Gameplay::Click_Cross_Bullet);
    bulletIcon(*bullets.window, "Icon", kOfferIconPosition, 100.0f);
    gameplay.Panel_Rewarded_Bullet = bullets.panel;
    buildFailed(canvas, gameplay);
    buildCompleted(canvas, gameplay);
}

}  // namespace sr::content::hunt_ui
