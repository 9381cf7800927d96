/*
 * Puts up a wound text and takes it down again: show() sets the seconds left, and onUpdate()
 * spends them and switches the object off when they run out.
 */
#include "hunt/HitMarker.h"

#include "platform/core/Engine.h"

namespace sr::game {

void HitMarker::onCreate() { instance = this; }

void HitMarker::onDestroy() {
    if (instance == this) instance = nullptr;
}

const char* HitMarker::textFor(Wound wound) {
    return wound == Wound::Leg ? "WOUNDED \u00B7 LEG" : "WOUNDED \u00B7 BODY";
}

void HitMarker::show(Wound wound) {
    ui::Text* text = txt_hitMarker.get();
    if (!text) return;
    text->text = textFor(wound);
    text->object().setActive(true);
    left_ = kShownSeconds;
}

void HitMarker::onUpdate() {
    if (left_ <= 0.0f) return;
    // Unscaled time, so slowed or stopped game time does not stretch the display.
    left_ -= static_cast<float>(Engine::current().time().unscaledDeltaTime);
    if (left_ <= 0.0f)
        if (ui::Text* text = txt_hitMarker.get()) text->object().setActive(false);
}

}  // namespace sr::game
