#pragma once
// HitMarker: the HUD's word for a shot that hit without killing (Hunter
// mode's wounds): "WOUNDED · LEG" or "WOUNDED · BODY" under the reticle for
// kShownSeconds of real time. It takes no clicks and changes no rule.

#include "hunt/AnimalWound.h"
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Graphic.h"
#include "run/RunState.h"

namespace sr::game {

class HitMarker : public ComponentOf<HitMarker> {
public:
    static inline HitMarker*& instance = RunState::current().slot<HitMarker*>();   // run state
    static constexpr float kShownSeconds = 1.4f;

    // --- editor values --------------------------------------------------------------------
    Ref<ui::Text> txt_hitMarker;

    /// Shows the marker for a shot that left `wound`.
    void show(Wound wound);
    static const char* textFor(Wound wound);

    void onCreate() override;
    void onDestroy() override;
    void onUpdate() override;

private:
    float left_ = 0.0f;
};

}  // namespace sr::game
