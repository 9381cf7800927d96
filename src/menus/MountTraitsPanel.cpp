/*
 * Follows the carousel by polling: onUpdate compares its mount and the game mode with the pair
 * last written, and show runs when either differs. show records the new pair, looks up that
 * mount's traits and fills three bars with their texts. The setters pass over an unset widget, so
 * a partly wired panel still updates the rest.
 */
#include "menus/MountTraitsPanel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "menus/GunSelection.h"
#include "run/HuntRules.h"
#include "run/MountTraits.h"

namespace sr::game {
namespace {

// Maps lo..hi onto 0..1 and holds anything outside at the ends; lo and hi must differ. With 2..6,
// a value of 3 fills 0.25.
float share(float value, float lo, float hi) { return std::clamp((value - lo) / (hi - lo), 0.0f, 1.0f); }

void setFill(const Ref<ui::Image>& bar, float amount) {
    if (ui::Image* b = bar.get()) b->fillAmount = amount;
}

void setText(const Ref<ui::Text>& text, const std::string& value) {
    if (ui::Text* t = text.get(); t && t->text != value) t->text = value;
}

std::string oneDecimal(float v, const char* unit) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f %s", static_cast<double>(v), unit);
    return buffer;
}

}  // namespace

const char* MountTraitsPanel::noiseWords(float noise) {
    // The edges of the middle band both read "Average": 0.95 fails the test above it and 1.05
    // passes its own. 1.2 is already "Very loud".
    if (noise < 0.78f) return "Very quiet";
    if (noise < 0.95f) return "Quiet";
    if (noise <= 1.05f) return "Average";
    if (noise < 1.2f) return "Loud";
    return "Very loud";
}

void MountTraitsPanel::show(int mount, bool hunter) {
    shown_ = mount;
    shownHunter_ = hunter;
    const MountTraits& t = mountTraits(mount);
    setText(txt_title, hunter ? "Traits" : "Traits in Hunter mode");
    setFill(gallopFill, share(t.gallopMetresPerSecond, kMountGallopScaleMin, kMountGallopScaleMax));
    setText(txt_gallop, oneDecimal(t.gallopMetresPerSecond, "m/s"));
    setFill(staminaFill, share(t.staminaSeconds, 0.0f, kMountStaminaScaleMax));
    // Rounds to whole seconds, halves upward (6.5 gives "7 s"), while the bar keeps the exact
    // value.
    setText(txt_stamina, std::to_string(static_cast<int>(std::lround(t.staminaSeconds))) + " s");
    setFill(noiseFill, share(t.noise, kMountNoiseScaleMin, kMountNoiseScaleMax));
    setText(txt_noise, noiseWords(t.noise));
}

void MountTraitsPanel::onUpdate() {
    const GunSelection* carousel = selection.get();
    if (!carousel) return;
    const int mount = carousel->shownMount();
    const bool hunter = HuntRules::hunter();
    if (mount != shown_ || hunter != shownHunter_) show(mount, hunter);
}

}  // namespace sr::game
