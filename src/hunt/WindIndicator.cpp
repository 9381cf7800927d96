/*
 * Turns the wind into a HUD arrow and a rounded strength each frame. The wind's heading minus the
 * camera's gives a relative angle, which picks one of eight glyphs. The last shown values are
 * remembered, so texts are touched only on a change.
 */
#include "hunt/WindIndicator.h"

#include <cmath>

#include "hunt/AnimalSenses.h"
#include "run/HuntRules.h"

namespace sr::game {
namespace {

// Clockwise from ahead, as the wind turns from blowing away to blowing to the right.
constexpr const char* kArrows[8] = {"\xE2\x86\x91", "\xE2\x86\x97", "\xE2\x86\x92", "\xE2\x86\x98",
                                    "\xE2\x86\x93", "\xE2\x86\x99", "\xE2\x86\x90", "\xE2\x86\x96"};

// Each glyph covers 45 degrees centred on its direction. The double modulo keeps negative angles
// in range: -50 rounds to -1, which becomes 7, up and to the left.
int arrowIndex(float relativeDegrees) {
    const int i = static_cast<int>(std::lround(relativeDegrees / 45.0f));
    return ((i % 8) + 8) % 8;
}

}  // namespace

const char* WindIndicator::arrowFor(float relativeDegrees) { return kArrows[arrowIndex(relativeDegrees)]; }

void WindIndicator::show(bool shown) {
    SceneObject* b = box.get();
    if (b && b->activeSelf() != shown) b->setActive(shown);
}

void WindIndicator::onUpdate() {
    const AnimalSenses* senses = AnimalSenses::instance;
    if (!HuntRules::hunter() || !senses || !senses->windDrawn()) {
        show(false);
        return;
    }
    show(true);
    const Wind& wind = senses->wind();
    float facing = 0.0f;
    if (SceneObject* camera = viewCamera.get()) {
        const glm::vec3 f = camera->transform().forward();
        // Heading clockwise from +z: 0 along +z, 90 along +x. Without a camera it stays 0.
        facing = glm::degrees(std::atan2(f.x, f.z));
    }
    const int arrow = arrowIndex(wind.towardDegrees - facing);
    if (arrow != shownArrow_) {
        if (ui::Text* t = txt_windArrow.get()) t->text = kArrows[arrow];
        shownArrow_ = arrow;
    }
    const int strength = static_cast<int>(std::lround(wind.metresPerSecond));
    if (strength != shownStrength_) {
        if (ui::Text* t = txt_windStrength.get()) t->text = std::to_string(strength) + " m/s";
        shownStrength_ = strength;
    }
}

}  // namespace sr::game
