// Hunter mode's own widgets on the hunt screen, each in its own layer over
// what the hunt controller is given: the hit marker under the reticle (a
// shot that wounds shows no bullet camera, only this word for a moment), and
// the hunt report's two cards either side of the completed panel's window
// (KILLS on the right, STARS on the left), hidden until a Hunter-mode hunt
// completes.
#include <string>

#include "content/scenes/HuntUi.h"
#include "hunt/HitMarker.h"
#include "hunt/HuntReport.h"

namespace sr::content::hunt_ui {
namespace {

using namespace menu;

constexpr glm::vec2 kCardSize{430.0f, 700.0f};
constexpr float kCardX = 725.0f;   // centre: the window is 980 wide, a 20-unit gap
constexpr float kLineHeight = 46.0f;

Ref<SceneObject> card(SceneObject& panel, const char* name, float x, const char* title) {
    auto c = image(panel, name, {x, -10.0f}, kCardSize, {palette::kPanelLight, "panel", 32.0f, true});
    label(*c, "Title", title, {0.0f, kCardSize.y * 0.5f - 60.0f}, {kCardSize.x - 40.0f, 70.0f}, 48.0f,
          palette::kOrange, true)
        ->outline = true;
    c->setActive(false);
    return c;
}

Ref<ui::Text> line(SceneObject& parent, const std::string& name, float y, float size, glm::vec4 color, bool bold = false,
                   float height = kLineHeight, ui::TextAlign align = ui::TextAlign::Left) {
    return Ref<ui::Text>(label(parent, name, "", {0.0f, y}, {kCardSize.x - 50.0f, height}, size, color, bold, align));
}

constexpr int kKillRows = 6;
constexpr float kKillRowHeight = 74.0f;

void buildHuntReport(SceneObject& canvas, game::Gameplay& gameplay) {
    SceneObject* panel = gameplay.Panel_Completed.get();
    if (!panel) return;
    auto holder = SceneObject::create("HuntReport", &canvas);
    auto* report = holder->addComponent<game::HuntReport>();

    Ref<SceneObject> kills = card(*panel, "HuntReport_Kills", kCardX, "KILLS");
    const float top = kCardSize.y * 0.5f - 140.0f;
    for (int i = 0; i < kKillRows; ++i) {
        const std::string n = std::to_string(i + 1);
        const float y = top - i * kKillRowHeight;
        report->killLines.push_back(line(*kills, "txt_kill" + n, y, 30.0f, palette::kInk, true));
        report->killScores.push_back(
            line(*kills, "txt_killScore" + n, y, 30.0f, palette::kBrown, true, kLineHeight, ui::TextAlign::Right));
        report->killDetails.push_back(line(*kills, "txt_killDetail" + n, y - 32.0f, 25.0f, palette::kBrown));
    }
    report->txt_total = line(*kills, "txt_total", -kCardSize.y * 0.5f + 60.0f, 36.0f, palette::kBrown, true);
    report->killsCard = kills;

    Ref<SceneObject> stars = card(*panel, "HuntReport_Stars", -kCardX, "STARS");
    for (int i = 0; i < 3; ++i)
        report->starLines.push_back(line(*stars, "txt_star" + std::to_string(i + 1), top - i * 92.0f, 29.0f,
                                         palette::kInk, false, 88.0f));
    report->txt_rule = line(*stars, "txt_rule", -kCardSize.y * 0.5f + 120.0f, 23.0f, palette::kBrown, false, 200.0f);
    report->starsCard = stars;
}

}  // namespace

void buildHunterWidgets(SceneObject& canvas, game::Gameplay& gameplay) {
    auto holder = SceneObject::create("HitMarker", &canvas);
    auto* marker = holder->addComponent<game::HitMarker>();
    // Under the reticle, so the kill cameras (which hide the reticle) hide it too.
    SceneObject* reticles = gameplay.Reticles.get();
    ui::Text* text = label(reticles ? *reticles : *holder, "txt_hitMarker", "", {0.0f, -135.0f}, {640.0f, 70.0f},
                           46.0f, hex(0xFF6A4D), true);
    text->outline = true;
    text->object().setActive(false);
    marker->txt_hitMarker = Ref<ui::Text>(text);
    buildHuntReport(canvas, gameplay);
}

}  // namespace sr::content::hunt_ui
