/*
 * Drives two HUD gauges from the animals' senses, polled once per update. onUpdate decides whether
 * the box shows at all, then passes each share through setBar for length and colour and each word
 * through setText. The meter keeps no readings of its own between frames.
 */
#include "hunt/NoiseMeter.h"

#include <algorithm>
#include <cmath>

#include "hunt/AnimalSenses.h"
#include "run/HuntRules.h"

namespace sr::game {
namespace {

const char* soundWord(AnimalSenses::RiderSound s) {
    switch (s) {
        case AnimalSenses::RiderSound::Walk: return "Walk";
        case AnimalSenses::RiderSound::Trot: return "Trot";
        case AnimalSenses::RiderSound::Gallop: return "Gallop";
        case AnimalSenses::RiderSound::Shot: return "Shot";
        case AnimalSenses::RiderSound::Still: break;
    }
    return "Still";
}

}  // namespace

// The root lifts low shares: 0.04 fills 0.2 of the bar, 0.25 fills half.
float NoiseMeter::barFill(float share) { return std::sqrt(std::clamp(share, 0.0f, 1.0f)); }

std::string NoiseMeter::alertText(std::string_view species, float awareness) {
    if (species.empty()) return "\xE2\x80\x93";
    std::string name(species);
    // Only a plain a to z first letter is raised; other bytes stay as they are.
    if (name[0] >= 'a' && name[0] <= 'z') name[0] = static_cast<char>(name[0] - 'a' + 'A');
    if (awareness >= 1.0f) return name + "!";
    // Rounding can give "100%" just short of the "!": 0.996 does.
    return name + " " + std::to_string(static_cast<int>(std::lround(std::clamp(awareness, 0.0f, 1.0f) * 100.0f))) + "%";
}

void NoiseMeter::show(bool shown) {
    SceneObject* b = box.get();
    if (b && b->activeSelf() != shown) b->setActive(shown);
}

void NoiseMeter::setBar(ui::Image* bar, float share) {
    if (!bar) return;
    const float fill = barFill(share);
    bar->fillAmount = fill;
    // The colour follows the drawn fill, not the raw share, and the bar's own alpha is kept.
    const glm::vec4 c = calm + (loud - calm) * fill;
    bar->color = glm::vec4(c.r, c.g, c.b, bar->color.a);
}

void NoiseMeter::setText(const Ref<ui::Text>& text, const std::string& value) {
    if (ui::Text* t = text.get(); t && t->text != value) t->text = value;
}

void NoiseMeter::onUpdate() {
    const AnimalSenses* senses = AnimalSenses::instance;
    if (!HuntRules::hunter() || !senses) {
        show(false);
        return;
    }
    show(true);
    setBar(noiseFill.get(), senses->riderNoise());
    setText(txt_noise, soundWord(senses->riderSound()));
    const SpeciesRow* species = senses->mostAlertSpecies();
    setBar(alertFill.get(), species ? senses->mostAlert() : 0.0f);
    // With no species the empty name yields the dash before awareness is looked at.
    setText(txt_alert, alertText(species ? species->name : std::string_view(), senses->mostAlert()));
}

}  // namespace sr::game
