/*
 * Records what a hit does to its target, updating the fields before raising events so that
 * listeners read the new values.
 */
#include "platform/riding/Stats.h"

#include <algorithm>

namespace sr {

void Stats::applyModifier(float delta) {
    // OnDepleted needs the change from above 0 to 0; further damage raises OnChanged alone.
    bool wasDepleted = depleted();
    health = std::clamp(health + delta, 0.0f, maxHealth);
    OnChanged.raise(health);
    if (depleted() && !wasDepleted) OnDepleted.raise();
}

void DamageReceiver::receive(const glm::vec3& direction) {
    ++hits;
    lastDirection = direction;
    OnDamage.raise(direction);
}

void Interactable::interact() {
    ++interactions;
    OnInteract.raise();
}

}  // namespace sr
