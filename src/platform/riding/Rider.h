#pragma once
// Rider: the hunter. He stands by his horse until he mounts (by himself
// shortly after the hunt starts, or when asked: E, the gamepad's Y, the
// console's `mount`); mounting takes `mountSeconds`, climbing into the
// saddle, and the moment he sits OnMounted is raised (the hunt scene shows
// its joysticks then). Mounted, he rides where the horse's saddle goes.
//
// He carries the aimer, the gun and the bow, one weapon in hand at a time.
// The trigger fires the gun (its aim hit from the aimer), or draws the bow
// while held and lets go on release (the aim direction from the arrow on the
// string toward the aim hit). The game may hold the weapons (`weaponGate`
// returns false while a panel or the kill camera has the screen).

#include <cstdint>
#include <functional>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/SceneObject.h"
#include "platform/riding/Aimer.h"
#include "platform/riding/Bow.h"
#include "platform/riding/Gun.h"

namespace sr {

class Horse;

class Rider : public ComponentOf<Rider> {
public:
    enum class Weapon { Gun, Bow };

    // --- editor values ------------------------------------------------------------------
    Ref<Aimer> aimer;
    Ref<Gun> gun;
    Ref<Bow> bow;
    Weapon weapon = Weapon::Gun;
    bool mountOnStart = true;
    float mountDelaySeconds = 0.5f;      ///< after the start, before he climbs up
    float mountSeconds = 1.0f;           ///< the climb
    glm::vec3 standOffset{-1.1f, 0.95f, 0.1f};   ///< where he waits, in the horse's space (left side)
    std::function<bool()> weaponGate;    ///< false holds the weapons; unset: always free

    Event<> OnMounted;                   ///< the moment he sits in the saddle

    void visitRefs(RefVisitor& v) override {
        v(aimer);
        v(gun);
        v(bow);
    }

    // --- state and the player's hands -----------------------------------------------------------
    bool mounted() const { return mounted_; }
    bool mounting() const { return mounting_; }
    /// The horse he rides or stands by (the live horse nearest him), or null.
    Horse* horse() const;
    /// Starts mounting the nearest live horse; false when mounted, mounting or no horse is there.
    bool Mount();
    void SelectWeapon(Weapon w);
    /// "gun" or "bow"; false for anything else.
    bool SelectWeaponNamed(std::string_view name);
    const char* weaponName() const { return weapon == Weapon::Gun ? "gun" : "bow"; }
    bool weaponsFree() const;
    /// The gun's trigger with the current aim hit (NotReady with the bow in hand or weapons held).
    Gun::TriggerResult Fire();
    /// Holds the bow's draw for `seconds` of game time.
    void Draw(float seconds);
    /// Lets go of the bow toward the aim; false when it is not drawn or not in hand.
    bool Release();
    /// Stands by the horse (before mounting) or sits in its saddle, now.
    void follow();

    void onStart() override;
    void onUpdate() override;
    void onAfterUpdate() override;

private:
    Sequence mountLater();
    Sequence climb();
    void showWeapon();
    Horse* nearestHorse() const;

    Ref<Horse> horse_;
    std::uint64_t nextHorseSearch_ = 0;   // frame count
    bool mounted_ = false;
    bool mounting_ = false;
};

}  // namespace sr
