#pragma once
// NoiseMeter: stalking you can read, on the hunt's HUD in Hunter mode only
// (hidden in Classic). Two gauges in one box under the wind:
//
//   NOISE  how loud the rider is now (AnimalSenses::riderNoise): nothing
//          standing, a little at a walk, more at a trot, a gallop (more or
//          less by the horse's noise), full for a shot of his own, fading as
//          its report dies away; the word says which ("Still", "Walk",
//          "Trot", "Gallop", "Shot")
//   ALERT  how far the most alert animal that could see him has made him
//          out (AnimalSenses::mostAlert), and which kind it is; "Zebra!"
//          once it runs; "–" with none in sight range
//
// The bars fill by the square root of the share, so a walk already shows.
// It rewrites its texts only when what they say changes and takes no clicks.

#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Graphic.h"

namespace sr::game {

class NoiseMeter : public ComponentOf<NoiseMeter> {
public:
    // --- editor values -------------------------------------------------------------------
    Ref<SceneObject> box;          ///< the HUD box, shown in Hunter mode only
    Ref<ui::Image> noiseFill;      ///< horizontal fill: the rider's noise
    Ref<ui::Text> txt_noise;       ///< "Still", "Walk", "Trot", "Gallop", "Shot"
    Ref<ui::Image> alertFill;      ///< horizontal fill: the most alert animal's awareness
    Ref<ui::Text> txt_alert;       ///< "Zebra 40%", "Zebra!", "–"
    glm::vec4 calm{0.55f, 0.80f, 0.35f, 1.0f};    ///< a bar's colour near empty
    glm::vec4 loud{0.90f, 0.25f, 0.15f, 1.0f};    ///< and full

    /// The bar's fill for a share 0..1.
    static float barFill(float share);
    /// The alert gauge's words for the most alert animal (`species` empty: none in range).
    static std::string alertText(std::string_view species, float awareness);

    void onUpdate() override;

private:
    void show(bool shown);
    void setBar(ui::Image* bar, float share);
    void setText(const Ref<ui::Text>& text, const std::string& value);
};

}  // namespace sr::game
