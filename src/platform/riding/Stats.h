#pragma once
// What a shot does to what it hits, beside the game's own reports: the
// stats a weapon's damage lowers, the damage receiver told where a hit came
// from, and the interaction hook a hit triggers. Animals carry the first two.

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace sr {

/// Health points lowered by weapon damage (the stat modifier of a gun or an arrow).
class Stats : public ComponentOf<Stats> {
public:
    float maxHealth = 100.0f;
    float health = 100.0f;

    Event<float> OnChanged;   ///< the new health
    Event<> OnDepleted;       ///< health reached 0 (once)

    /// Adds `delta` (damage is negative), kept within 0..maxHealth.
    void applyModifier(float delta);
    bool depleted() const { return health <= 0.0f; }
};

/// Told the direction of each hit (the hit's surface normal for a bullet).
class DamageReceiver : public ComponentOf<DamageReceiver> {
public:
    Event<glm::vec3> OnDamage;   ///< unit direction of the hit
    int hits = 0;
    glm::vec3 lastDirection{0.0f};

    void receive(const glm::vec3& direction);
};

/// A hook triggered whenever a weapon hits the object.
class Interactable : public ComponentOf<Interactable> {
public:
    Event<> OnInteract;
    int interactions = 0;

    void interact();
};

}  // namespace sr
