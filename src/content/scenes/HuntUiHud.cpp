// The hunt's head-up display: a bar along the top (coins, kills, clock,
// bullets, the mission and pause buttons with their key caps on a desktop), the compass strip under it, the
// wind under the coins (Hunter mode only), the reticle in the middle and the
// two riding sticks in the lower corners, drawn over the 3D view with
// outlined text so it reads against sky and grass alike.
#include "content/scenes/HuntUi.h"
#include "hunt/HudKeys.h"
#include "hunt/WindIndicator.h"
#include "options/TargetCompass.h"
#include "platform/input/OnScreenJoystick.h"

namespace sr::content::hunt_ui {
namespace {

using namespace menu;
using game::Gameplay;

constexpr float kBarY = 470.0f;               ///< canvas units: centre line of the top bar
constexpr glm::vec2 kBoxSize{300.0f, 100.0f};
constexpr glm::vec4 kHudPanel = hex(0x2A1D14, 0.78f);

constexpr glm::vec4 kBrass = hex(0xE0B04A);
constexpr glm::vec4 kCopper = hex(0xC0703A);
constexpr glm::vec4 kBrassDark = hex(0x9A6E22);

/// The value text of a top-bar box, right of its icon.
ui::Text* counterBox(SceneObject& box, const char* textName, const char* initial, glm::vec4 textColor) {
    ui::Text* value = label(box, textName, initial, {30.0f, 0.0f}, {200.0f, 84.0f}, 56.0f, textColor, true,
                            ui::TextAlign::Left);
    value->outline = true;
    return value;
}

/// A rounded box on the top bar.
Ref<SceneObject> barBox(SceneObject& canvas, const char* name, float x) {
    auto box = image(canvas, name, {x, kBarY}, kBoxSize, {kHudPanel, "panel", 48.0f, true});
    anchorTo(*box, anchors::kTop);
    box->getComponent<ui::Widget>()->keepClear = true;
    return box;
}

/// A key cap under a HUD button: what acts for it while the hunt holds the mouse.
ui::Text* keyCap(SceneObject& canvas, const char* name, glm::vec2 buttonCentre, Ref<SceneObject>& cap) {
    cap = image(canvas, name, {buttonCentre.x, buttonCentre.y - 84.0f}, {118.0f, 46.0f},
                {hex(0x2A1D14, 0.82f), "panel", 12.0f});
    anchorTo(*cap, anchors::kTopRight);  // with its button
    ui::Text* text = label(*cap, "txt_key", "", {0.0f, 0.0f}, {112.0f, 44.0f}, 30.0f, palette::kCream, true);
    text->outline = true;
    cap->setActive(false);
    return text;
}

void buildKeyCaps(SceneObject& canvas, SceneObject& mission, SceneObject& pause) {
    auto root = SceneObject::create("HudKeys");
    auto* keys = root->addComponent<game::HudKeys>();
    keys->btn_mission = Ref<SceneObject>(&mission);
    keys->btn_pause = Ref<SceneObject>(&pause);
    const glm::vec2 missionAt(mission.transform().localPosition());
    const glm::vec2 pauseAt(pause.transform().localPosition());
    keys->txt_missionKey = Ref<ui::Text>(keyCap(canvas, "MissionKey", missionAt, keys->missionCap));
    keys->txt_pauseKey = Ref<ui::Text>(keyCap(canvas, "PauseKey", pauseAt, keys->pauseCap));
}

void buildTopBar(SceneObject& canvas, Gameplay& gameplay) {
    gameplay.txt_coins = Ref<ui::Text>(coinBox(canvas));

    auto kills = barBox(canvas, "KillBox", -360.0f);
    image(*kills, "Icon", {-100.0f, 0.0f}, {72.0f, 72.0f}, {palette::kOrange, "reticle"});
    gameplay.txt_KillCounter = Ref<ui::Text>(counterBox(*kills, "txt_KillCounter", "0\\0", palette::kCream));

    auto clock = image(canvas, "TimeBox", {0.0f, kBarY}, {280.0f, 110.0f}, {kHudPanel, "panel", 52.0f, true});
    anchorTo(*clock, anchors::kTop);
    clock->getComponent<ui::Widget>()->keepClear = true;
    ui::Text* time = label(*clock, "txt_time", "00:00", {0.0f, 0.0f}, {260.0f, 100.0f}, 76.0f, palette::kCream, true);
    time->outline = true;
    gameplay.txt_time = Ref<ui::Text>(time);

    auto bullets = barBox(canvas, "BulletBox", 360.0f);
    bulletIcon(*bullets, "Icon", {-100.0f, 0.0f}, 70.0f);
    gameplay.txt_bulletCount = Ref<ui::Text>(counterBox(*bullets, "txt_bulletCount", "0", palette::kCream));

    ui::Button* mission = button(canvas, "btn_mission", {700.0f, kBarY}, {110.0f, 110.0f},
                                 {palette::kBrown, "circle", 55.0f, true}, "!", 70.0f);
    bind(*mission, "Click_Mission", gameplay, &Gameplay::Click_Mission);
    anchorTo(mission->object(), anchors::kTopRight);
    ui::Button* pause = button(canvas, "btn_pause", {850.0f, kBarY}, {110.0f, 110.0f},
                               {palette::kBrown, "circle", 55.0f, true}, "II", 60.0f);
    bind(*pause, "Click_Paused", gameplay, &Gameplay::Click_Paused);
    anchorTo(pause->object(), anchors::kTopRight);
    buildKeyCaps(canvas, mission->object(), pause->object());
}

/// The wind box under the coin box: "WIND", the arrow, the strength. Hidden
/// until a Hunter-mode hunt shows it (its indicator sits on the group around
/// it, which stays live); it takes no clicks.
void buildWind(SceneObject& canvas, Gameplay& gameplay) {
    auto wind = group(canvas, "Wind", {-750.0f, 350.0f}, {340.0f, 90.0f});
    anchorTo(*wind, anchors::kTopLeft);  // under the coin box
    auto box = image(*wind, "WindBox", {0.0f, 0.0f}, {340.0f, 90.0f}, {kHudPanel, "panel", 44.0f, true});
    ui::Text* title = label(*box, "Title", "WIND", {-95.0f, 0.0f}, {130.0f, 80.0f}, 34.0f, palette::kCream, true);
    title->outline = true;
    ui::Text* arrow = label(*box, "txt_windArrow", "", {5.0f, 0.0f}, {80.0f, 84.0f}, 64.0f, palette::kGold, true);
    arrow->outline = true;
    ui::Text* strength = label(*box, "txt_windStrength", "", {105.0f, 0.0f}, {130.0f, 80.0f}, 40.0f,
                               palette::kCream, true, ui::TextAlign::Left);
    strength->outline = true;
    auto* indicator = wind->addComponent<game::WindIndicator>();
    indicator->box = box;
    indicator->txt_windArrow = Ref<ui::Text>(arrow);
    indicator->txt_windStrength = Ref<ui::Text>(strength);
    indicator->viewCamera = gameplay.FreeCamera;
    box->setActive(false);
}

void buildReticle(SceneObject& canvas, Gameplay& gameplay) {
    auto reticles = group(canvas, "Reticles", {0.0f, 0.0f}, {160.0f, 160.0f});
    image(*reticles, "Reticle", {0.0f, 0.0f}, {140.0f, 140.0f}, {glm::vec4(1.0f, 1.0f, 1.0f, 0.9f), "reticle"});
    image(*reticles, "Dot", {0.0f, 0.0f}, {10.0f, 10.0f}, {palette::kOrange, "circle"});
    gameplay.Reticles = reticles;
}

/// The compass strip under the clock: the eight points scroll with the view,
/// the pip (a shape, so it reads without its green) marks the nearest target
/// and its range shows under the strip. Nothing on it takes a click.
void buildCompass(SceneObject& canvas, Gameplay& gameplay) {
    constexpr float kStripY = 342.0f;
    constexpr glm::vec2 kStripSize{780.0f, 62.0f};
    constexpr glm::vec4 kMarkerGreen{66.0f / 255.0f, 245.0f / 255.0f, 54.0f / 255.0f, 1.0f};
    auto root = SceneObject::create("TargetCompass");
    auto* compass = root->addComponent<game::TargetCompass>();
    compass->playCamera = gameplay.FreeCamera;
    compass->rider = gameplay.Rider;
    compass->halfWidth = 360.0f;
    compass->halfSpanDegrees = 90.0f;

    auto strip = image(canvas, "CompassStrip", {0.0f, kStripY}, kStripSize, {kHudPanel, "panel", 28.0f, true});
    anchorTo(*strip, anchors::kTop);
    strip->getComponent<ui::Widget>()->keepClear = true;
    image(*strip, "Heading", {0.0f, -22.0f}, {8.0f, 18.0f}, {palette::kCream, "", 3.0f});  // where the view looks
    auto points = group(*strip, "Points", {0.0f, 0.0f}, kStripSize);
    static const char* const kNames[] = {"N", "NE", "E", "SE", "S", "SW", "W", "NW"};
    for (int i = 0; i < 8; ++i) {
        const bool cardinal = i % 2 == 0;
        ui::Text* point = label(*points, std::string("Point_") + kNames[i], kNames[i], {0.0f, 0.0f}, {90.0f, 56.0f},
                                cardinal ? 42.0f : 30.0f, i == 0 ? palette::kOrange : palette::kCream, cardinal);
        point->outline = true;
        compass->points.emplace_back(&point->object());
    }
    auto pip = group(*strip, "TargetPip", {0.0f, 0.0f}, {70.0f, 70.0f});
    ui::Text* glyph = label(*pip, "Glyph", "\xE2\x96\xBC", {0.0f, 38.0f}, {70.0f, 50.0f}, 40.0f, kMarkerGreen, true);
    glyph->outline = true;
    // Beside the strip's right end, not under it: the panels' windows reach up
    // to the strip, and a range under it would peek out over their tops.
    ui::Text* range = label(*strip, "txt_range", "", {565.0f, 4.0f}, {130.0f, 48.0f}, 40.0f, palette::kCream, true,
                            ui::TextAlign::Left);
    range->outline = true;
    compass->strip = strip;
    compass->pip = pip;
    compass->txt_pip = Ref<ui::Text>(glyph);
    compass->txt_range = Ref<ui::Text>(range);
}

/// A touch stick: the base takes the touch, the knob follows it up to 110 canvas units out.
Ref<SceneObject> joystick(SceneObject& canvas, const char* name, float x, OnScreenJoystick::Role role) {
    auto base = image(canvas, name, {x, -300.0f}, {300.0f, 300.0f},
                      {glm::vec4(1.0f, 1.0f, 1.0f, 0.55f), "joystick_base"});
    anchorTo(*base, x < 0.0f ? anchors::kBottomLeft : anchors::kBottomRight);  // under the thumbs
    auto knob = image(*base, "Knob", {0.0f, 0.0f}, {130.0f, 130.0f},
                      {glm::vec4(1.0f, 1.0f, 1.0f, 0.85f), "joystick_knob"});
    auto* stick = base->addComponent<OnScreenJoystick>();
    stick->role = role;
    stick->radius = 110.0f;
    stick->knob = knob;
    return base;
}

}  // namespace

Ref<SceneObject> bulletIcon(SceneObject& parent, const char* name, glm::vec2 position, float height) {
    const float w = height * 0.4f;
    auto icon = group(parent, name, position, {w, height});
    image(*icon, "Tip", {0.0f, height * 0.2f}, {w * 0.9f, height * 0.56f}, {kCopper, "", w * 0.45f});
    image(*icon, "Case", {0.0f, -height * 0.17f}, {w, height * 0.62f}, {kBrass, "", w * 0.12f});
    image(*icon, "Rim", {0.0f, -height * 0.45f}, {w * 1.1f, height * 0.1f}, {kBrassDark, "", w * 0.05f});
    return icon;
}

Ref<SceneObject> clockIcon(SceneObject& parent, const char* name, glm::vec2 position, float size, glm::vec4 color) {
    auto icon = group(parent, name, position, {size, size});
    image(*icon, "Face", {0.0f, 0.0f}, {size, size}, {color, "ring"});
    // Hands at ten to... straight up and a quarter past: axis-aligned bars.
    image(*icon, "MinuteHand", {0.0f, size * 0.17f}, {size * 0.08f, size * 0.36f}, {color, "", size * 0.04f});
    image(*icon, "HourHand", {size * 0.12f, 0.0f}, {size * 0.26f, size * 0.08f}, {color, "", size * 0.04f});
    image(*icon, "Pin", {0.0f, 0.0f}, {size * 0.14f, size * 0.14f}, {color, "circle"});
    return icon;
}

void bind(ui::Button& button, const char* handler, Gameplay& gameplay, void (Gameplay::*op)()) {
    Gameplay* g = &gameplay;
    button.bind(handler, g, [g, op] { (g->*op)(); });
}

void buildHud(SceneObject& canvas, Gameplay& gameplay) {
    buildReticle(canvas, gameplay);
    buildBinocularsView(canvas, gameplay);
    // Riding stick at the lower left, camera stick at the lower right; both
    // wait hidden until the rider is in the saddle.
    gameplay.joystick_Movement = joystick(canvas, "joystick_Movement", -720.0f, OnScreenJoystick::Role::Ride);
    gameplay.joystick_Camera = joystick(canvas, "joystick_Camera", 720.0f, OnScreenJoystick::Role::Look);
    // The touch trigger, above the camera stick where the right thumb rests.
    auto fire = image(*gameplay.joystick_Camera, "FireButton", {-40.0f, 300.0f}, {170.0f, 170.0f},
                      {glm::vec4(0.85f, 0.25f, 0.18f, 0.75f), "circle"});
    image(*fire, "Crosshair", {0.0f, 0.0f}, {110.0f, 110.0f}, {glm::vec4(1.0f, 1.0f, 1.0f, 0.9f), "reticle"});
    fire->addComponent<OnScreenJoystick>()->role = OnScreenJoystick::Role::Fire;
    buildTopBar(canvas, gameplay);
    buildCompass(canvas, gameplay);
    buildWind(canvas, gameplay);
    buildNoiseMeter(canvas);
}

}  // namespace sr::content::hunt_ui
