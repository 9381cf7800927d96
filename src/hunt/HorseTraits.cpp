/*
 * Swaps a horse's gallop speed and stamina between its own values and its mount's row as the mode
 * or the ridden horse changes. onUpdate() saves a horse's own values on first seeing it, before
 * apply() can overwrite them, and restore() writes them back.
 */
#include "hunt/HorseTraits.h"

#include "platform/riding/Horse.h"
#include "platform/riding/Rider.h"
#include "run/HuntRules.h"

namespace sr::game {

void HorseTraits::onCreate() { instance = this; }

void HorseTraits::onDestroy() {
    if (instance == this) instance = nullptr;
    if (Horse* h = horse_.get(); h && applied_) restore(*h);
}

float HorseTraits::noise() const { return HuntRules::hunter() && mount_ > 0 ? traits().noise : 1.0f; }

Horse* HorseTraits::riddenHorse() {
    if (!rider_.alive()) {
        SceneObject* player = Player.get();
        rider_ = Ref<Rider>(player ? player->getComponentInChildren<Rider>(true) : nullptr);
    }
    Rider* rider = rider_.get();
    return rider ? rider->horse() : nullptr;
}

void HorseTraits::apply(Horse& horse) {
    const MountTraits& row = traits();
    horse.gallopSpeed = row.gallopMetresPerSecond;
    horse.staminaSeconds = row.staminaSeconds;
    applied_ = true;
}

void HorseTraits::restore(Horse& horse) {
    horse.gallopSpeed = classic_.gallopSpeed;
    horse.staminaSeconds = classic_.staminaSeconds;
    applied_ = false;
}

void HorseTraits::onUpdate() {
    Horse* horse = riddenHorse();
    if (horse != horse_.get()) {
        // The old horse must get its values back before classic_ is refilled from the new one.
        if (Horse* old = horse_.get(); old && applied_) restore(*old);
        applied_ = false;
        horse_ = Ref<Horse>(horse);
        mount_ = 0;
        if (!horse) return;
        classic_ = {horse->gallopSpeed, horse->staminaSeconds};
        // Index 0 is mount 1; a horse that is not in the list leaves mount_ at 0 and keeps its own
        // values.
        for (std::size_t k = 0; k < horses.size(); ++k)
            if (horses[k].get() == &horse->object()) mount_ = static_cast<int>(k + 1);
    }
    if (!horse || mount_ == 0) return;
    const bool hunter = HuntRules::hunter();
    if (hunter && !applied_) apply(*horse);
    else if (!hunter && applied_) restore(*horse);
}

}  // namespace sr::game
