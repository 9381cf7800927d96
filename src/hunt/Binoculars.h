#pragma once
// Binoculars: a look far across the savanna without raising a weapon. The
// binoculars key (B, a click of the gamepad's right stick, or what the player bound) raises them
// and lowers them again; the play camera comes forward to the rider's eyes
// (so his own hat is not in the way), looks up to the horizon if it looked
// down at the grass near the horse (the usual riding view; its own look
// comes back when they are lowered), and
// zooms in past any scope
// (run/HuntView.h, eased by the options layer's lens), the HUD shows the
// binoculars' view with a rangefinder under it, the reticle is put away, and
// no weapon fires while they are up (the rider's weapon gate asks
// `raisedNow()`).
//
// They come down by themselves whenever the weapons are held anyway (a
// panel, an ad, the kill camera) or the play camera is not the one shown,
// and they cannot be raised then. They change no rule of the hunt: in either
// game mode the animals see and hear the rider as they would without them.
// The rangefinder reads what lies under the middle of the view, a few times
// a second while they are up (a ray cast; nothing when they are down).

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Graphic.h"
#include "run/RunState.h"

namespace sr {
class Aimer;
}

namespace sr::game {

class Binoculars : public ComponentOf<Binoculars> {
public:
    static inline Binoculars*& instance = RunState::current().slot<Binoculars*>();   // run state
    static constexpr float kRangeEverySeconds = 0.1f;
    static constexpr float kEyeDistanceMetres = 0.2f;   ///< the play camera behind its pivot while they are up
    static constexpr float kGrassPitchDegrees = 5.0f;   ///< a look steeper down than this is at the grass near the horse
    static constexpr float kLevelPitchDegrees = 1.5f;   ///< where such a look comes up to, by the horizon

    // --- editor values -------------------------------------------------------------------
    Ref<SceneObject> overlay;                    ///< the binoculars' view on the HUD (hidden while down)
    Ref<ui::Text> txt_range;                     ///< the rangefinder: "Zebra 86 m", "240 m", "–"
    Ref<SceneObject> playCamera;                 ///< they are raised only while it is live
    Ref<SceneObject> Player;                     ///< the rider (his aimer reads the range)
    std::vector<Ref<SceneObject>> reticleParts;  ///< put away while they are up

    void visitRefs(RefVisitor& v) override {
        v(overlay);
        v(playCamera);
        v(Player);
        for (auto& r : reticleParts) v(r);
    }

    bool raised() const { return raised_; }
    /// True while the live hunt's binoculars are up (the weapon gate).
    static bool raisedNow() { return instance && instance->raised_; }
    /// Raises (true) or lowers them; false when they may not be raised now.
    bool Raise(bool up);
    /// What the rangefinder shows.
    const std::string& rangeText() const { return rangeText_; }

    void onCreate() override;
    void onDestroy() override;
    void onUpdate() override;

private:
    bool mayRaise() const;
    void show(bool up);
    void readRange(float dt);

    void bringCamera(bool toEyes);

    Ref<Aimer> aimer_;
    bool raised_ = false;
    float cameraDistance_ = 0.0f;   // the play camera's own, while they are up
    float cameraPitch_ = 0.0f;
    float rangeAge_ = 0.0f;
    std::string rangeText_;
};

/// The rangefinder's words for a hit `metres` away on `name` ("" for scenery or
/// nothing; metres ≥ 1e6 is nothing hit): "Zebra 86 m", "240 m", "–".
std::string binocularsRangeText(const std::string& name, float metres);

}  // namespace sr::game
