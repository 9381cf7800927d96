#pragma once
// MountTraitsPanel: the mount screen's traits, beside the carousel in a
// layer of their own (the cards and their overlays keep exactly what the
// screen gives them). For the mount on show it shows what sets it apart in
// Hunter mode (run/MountTraits.h): its gallop speed, its stamina (how long
// it gallops before it tires) and how far its hooves carry, each as a bar
// and in words. In Classic every horse rides alike, and the title says the
// traits are Hunter mode's.
//
// It follows the carousel by reading the mount on show each frame and
// rewrites itself only when that or the mode changes. It takes no clicks.

#include <string>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Graphic.h"

namespace sr::game {

class GunSelection;

class MountTraitsPanel : public ComponentOf<MountTraitsPanel> {
public:
    // --- editor values -------------------------------------------------------------------
    Ref<GunSelection> selection;      ///< the carousel whose mount on show it describes
    Ref<ui::Text> txt_title;          ///< "Traits" (Hunter) or "Traits in Hunter mode" (Classic)
    Ref<ui::Image> gallopFill;        ///< horizontal fills against the table's scales
    Ref<ui::Text> txt_gallop;         ///< "11.5 m/s"
    Ref<ui::Image> staminaFill;
    Ref<ui::Text> txt_stamina;        ///< "6 s"
    Ref<ui::Image> noiseFill;
    Ref<ui::Text> txt_noise;          ///< "Loud"

    /// The words for a horse's noise (× the standard hooves).
    static const char* noiseWords(float noise);
    /// The mount it shows now (0 before the first frame).
    int shownMount() const { return shown_; }

    void onUpdate() override;

private:
    void show(int mount, bool hunter);

    int shown_ = 0;
    bool shownHunter_ = false;
};

}  // namespace sr::game
