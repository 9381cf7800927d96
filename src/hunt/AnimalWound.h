#pragma once
// AnimalWound: how one animal is hurt in Hunter mode, and the signs it
// leaves on the ground. Every animal template carries one, so each spawned
// copy has its own. GroundSigns walks the roster once a frame for the
// tracks and the blood; the one frame hook here is the limp, which must come
// after the wandering has set the frame's speed and before the crowd moves
// (it is attached after WanderingAI, so it runs after it). In Classic, and
// for an animal not hurt in the leg, it returns at once.
//
//   leg    it flees limping (kLimpShare of its speed) and lives until a
//          second hit, anywhere, kills it
//   body   it runs on for kBodyFallSeconds of game time and falls
// A wounded animal bleeds: GroundSigns leaves a blood mark along its path
// every kBloodSpacingMetres and counts the metres in `trailMetres`.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "run/HuntScore.h"

namespace sr::game {

class WanderingAI;

enum class Wound : std::uint8_t { None, Leg, Body };

/// "leg", "body"; "" for None.
const char* woundName(Wound wound);

class AnimalWound : public ComponentOf<AnimalWound> {
public:
    static constexpr float kLimpShare = 0.5f;          ///< of the walking and running speeds
    static constexpr float kBodyFallSeconds = 4.0f;    ///< game seconds a body-hit animal runs on
    static constexpr float kBloodSpacingMetres = 0.8f;

    // --- state (the console's `animals` in Hunter mode) ------------------------------------
    Wound wound = Wound::None;
    float trailMetres = 0.0f;      ///< blood trail left so far
    /// The shot that wounded it: the kill's record (zone, range, score) when it falls.
    KillRecord shot;
    float secondsToFall = 0.0f;    ///< body: game seconds until it falls

    bool wounded() const { return wound != Wound::None; }
    WanderingAI* wandering() const { return wandering_; }

    /// Every live animal with its wound, in no particular order (valid within a frame).
    static const std::vector<AnimalWound*>& roster();

    void onEnable() override;
    void onDisable() override;
    /// The limp: a share of whichever of its two speeds the wandering gave it this frame.
    void onUpdate() override;

    // --- kept by GroundSigns -----------------------------------------------------------------
    glm::vec2 lastPrint{0.0f};     ///< where its last footprint went (x, z)
    glm::vec2 lastBlood{0.0f};     ///< where its trail last went on from
    bool printed = false;          ///< lastPrint is set
    bool leftFoot = false;         ///< the next print's side

private:
    WanderingAI* wandering_ = nullptr;   // same object, lives as long as this component
    std::size_t rosterIndex_ = 0;
};

}  // namespace sr::game
