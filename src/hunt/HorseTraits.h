#pragma once
// HorseTraits: the Hunter mode's horses that differ. One in the hunt scene;
// each frame it finds the horse the rider sits on (or stands by) and, in
// Hunter mode, gives it its mount's row of run/MountTraits.h: its own gallop
// speed and stamina (how long it gallops before it tires). In Classic the
// horse rides exactly as the riding package's values set it (those it had
// when first seen are put back), so a change of mode mid-hunt counts at once
// both ways. The animals' hearing asks `noise()` for how far the hooves carry.
//
// Which mount a horse is comes from its place in `horses` (mount order).

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "run/MountTraits.h"
#include "run/RunState.h"

namespace sr {
class Horse;
class Rider;
}  // namespace sr

namespace sr::game {

class HorseTraits : public ComponentOf<HorseTraits> {
public:
    static inline HorseTraits*& instance = RunState::current().slot<HorseTraits*>();   // run state

    // --- editor values -------------------------------------------------------------------
    Ref<SceneObject> Player;                ///< the rider
    std::vector<Ref<SceneObject>> horses;   ///< one per mount, in mount order

    void visitRefs(RefVisitor& v) override {
        v(Player);
        for (auto& h : horses) v(h);
    }

    /// The mount (1..8) the rider is with, 0 with none.
    int mount() const { return mount_; }
    /// The traits of that mount (mount 1's with none).
    const MountTraits& traits() const { return mountTraits(mount_); }
    /// How far the hooves carry, × the standard hooves: the mount's noise in
    /// Hunter mode, 1 otherwise.
    float noise() const;
    /// True while the horse rides by its Hunter-mode traits.
    bool applied() const { return applied_; }

    void onCreate() override;
    void onDestroy() override;
    void onUpdate() override;

private:
    struct Classic {
        float gallopSpeed = 0.0f;
        float staminaSeconds = 0.0f;
    };
    Horse* riddenHorse();
    void apply(Horse& horse);
    void restore(Horse& horse);

    Ref<Rider> rider_;
    Ref<Horse> horse_;      // the horse the traits were last decided for
    Classic classic_;       // its own values, as the riding package gave them
    int mount_ = 0;
    bool applied_ = false;
};

}  // namespace sr::game
