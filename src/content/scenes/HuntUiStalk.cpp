// The stalker's instruments on the hunt screen: the noise meter under the
// wind box (Hunter mode only) and the binoculars' view over the play view
// (either mode, while they are up). Neither takes a click.
#include "content/scenes/HuntUi.h"
#include "hunt/Binoculars.h"
#include "hunt/NoiseMeter.h"

namespace sr::content::hunt_ui {
namespace {

using namespace menu;

constexpr glm::vec4 kHudPanel = hex(0x2A1D14, 0.78f);
constexpr glm::vec4 kTrack = hex(0x000000, 0.45f);
constexpr glm::vec2 kMeterBox{560.0f, 120.0f};  // room for "Dromader 55%" on one line
constexpr glm::vec2 kBar{100.0f, 22.0f};

/// One gauge row: its title, a bar (a dark track under a horizontal fill) and its word.
std::pair<ui::Image*, ui::Text*> gaugeRow(SceneObject& box, const char* name, const char* title, float y) {
    auto row = group(box, name, {0.0f, y}, {kMeterBox.x, 50.0f});
    label(*row, "Title", title, {-205.0f, 0.0f}, {120.0f, 46.0f}, 28.0f, palette::kCream, true, ui::TextAlign::Left)
        ->outline = true;
    auto track = image(*row, "Track", {-85.0f, 0.0f}, kBar, {kTrack, "", 8.0f});
    auto bar = fill(*track, "Fill", {palette::kGreen, "", 8.0f});
    auto* fillImage = bar->getComponent<ui::Image>();
    fillImage->fill = ui::ImageFill::Horizontal;
    fillImage->fillAmount = 0.0f;
    // Room for the longest: "Crocodile 100%".
    ui::Text* word = label(*row, "txt_word", "", {125.0f, 0.0f}, {290.0f, 46.0f}, 28.0f, palette::kCream, true,
                           ui::TextAlign::Left);
    word->outline = true;
    return {fillImage, word};
}

}  // namespace

void buildNoiseMeter(SceneObject& canvas) {
    // Its left edge lines up with the wind box's (340 wide at x −750).
    auto meter = group(canvas, "NoiseMeter", {-640.0f, 222.0f}, kMeterBox);
    anchorTo(*meter, anchors::kTopLeft);  // under the wind box at every screen shape
    auto box = image(*meter, "NoiseBox", {0.0f, 0.0f}, kMeterBox, {kHudPanel, "panel", 44.0f, true});
    auto [noiseFill, noiseWord] = gaugeRow(*box, "Noise", "NOISE", 27.0f);
    auto [alertFill, alertWord] = gaugeRow(*box, "Alert", "ALERT", -27.0f);
    auto* gauge = meter->addComponent<game::NoiseMeter>();
    gauge->box = box;
    gauge->noiseFill = Ref<ui::Image>(noiseFill);
    gauge->txt_noise = Ref<ui::Text>(noiseWord);
    gauge->alertFill = Ref<ui::Image>(alertFill);
    gauge->txt_alert = Ref<ui::Text>(alertWord);
    gauge->calm = palette::kGreen;
    gauge->loud = hex(0xD8402A);
    box->setActive(false);   // Hunter mode shows it
}

void buildBinocularsView(SceneObject& canvas, game::Gameplay& gameplay) {
    auto root = group(canvas, "Binoculars", {0.0f, 0.0f}, {0.0f, 0.0f});
    root->getComponent<ui::Widget>()->stretch = true;   // the whole screen, whatever its shape
    auto view = fill(*root, "BinocularsView", {glm::vec4(1.0f), "binoculars_view"});
    // A fine range cross in the middle of the field, and the rangefinder under it.
    const glm::vec4 ink = hex(0x101010, 0.8f);
    image(*view, "CrossH", {0.0f, 0.0f}, {90.0f, 3.0f}, {ink});
    image(*view, "CrossV", {0.0f, 0.0f}, {3.0f, 90.0f}, {ink});
    for (int i = -3; i <= 3; ++i)
        if (i != 0) image(*view, "Tick_" + std::to_string(i + 3), {40.0f * float(i), 0.0f}, {3.0f, 18.0f}, {ink});
    // Above the captions' box (bottom middle) and the controls hint.
    auto plate = image(*view, "RangePlate", {0.0f, -225.0f}, {420.0f, 80.0f}, {kHudPanel, "panel", 36.0f});
    ui::Text* range = label(*plate, "txt_range", "", {0.0f, 0.0f}, {400.0f, 72.0f}, 40.0f, palette::kCream, true);
    range->outline = true;
    view->setActive(false);

    auto* glasses = root->addComponent<game::Binoculars>();
    glasses->overlay = view;
    glasses->txt_range = Ref<ui::Text>(range);
    glasses->playCamera = gameplay.FreeCamera;
    glasses->Player = gameplay.Rider;
    if (SceneObject* reticles = gameplay.Reticles.get())
        for (const char* part : {"Reticle", "Dot"})
            if (SceneObject* p = reticles->findChild(part)) glasses->reticleParts.emplace_back(p);
}

}  // namespace sr::content::hunt_ui
