/*
 * Keeps the marker object on the level card whose image carries the highlight tint: each update
 * looks for that card while the option is on, moves the marker when the card changes, and hides it
 * when there is none.
 */
#include "options/HighlightCue.h"

#include "options/OptionsStore.h"
#include "platform/ui/Graphic.h"

namespace sr::game {
namespace {

bool sameColour(const glm::vec4& a, const glm::vec4& b) {
    const glm::vec4 d = glm::abs(a - b);
    // Alpha is left out, so a card that is partly faded still matches.
    return d.r < 0.01f && d.g < 0.01f && d.b < 0.01f;
}

}  // namespace

SceneObject* HighlightCue::highlightedCard() const {
    for (const Ref<SceneObject>& card : cards) {
        SceneObject* c = card.get();
        auto* image = c ? c->getComponent<ui::Image>() : nullptr;
        if (image && sameColour(image->color, highlight)) return c;
    }
    return nullptr;
}

void HighlightCue::onUpdate() {
    SceneObject* marker = cue.get();
    if (!marker) return;
    const bool on = OptionsStore::values().colourBlindHighlight;
    SceneObject* card = on ? highlightedCard() : nullptr;
    if (card != cued_.get()) {
        cued_ = Ref<SceneObject>(card);
        // The cue rides on the card, so it scrolls with the strip.
        if (card) marker->setParent(card, false);
    }
    if (marker->activeSelf() != (card != nullptr)) marker->setActive(card != nullptr);
}

}  // namespace sr::game
