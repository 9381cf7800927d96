#pragma once
// Procedural clips for four-legged models with the art's standard parts
// ("body", "neck", "head", "leg_fl", "leg_fr", "leg_bl", "leg_br", "tail",
// and extras "ear_l", "ear_r", "trunk"). Motion is written as functions of
// the cycle and baked into keys:
//
//   "Idle"   grazing (neck down to the grass and up again) or looking about,
//            tail swishes, ears flick, the body breathes
//   "Walk"   four-beat walk: legs swing one after another, the head nods twice a stride
//   "Trot"   diagonal pairs (horses)
//   "Run"    a gallop: front and back pairs, the body rocks, the head reaches
//   "Death"  a stumble, then the body rolls onto its side and comes to rest
//            on the ground, legs stiff, head down; holds its last frame
//
// Stride lengths scale with the shoulder height, so a clip timed for a speed
// puts the feet down where the body moves: an elephant's walk is slow and
// long, a gazelle's quick. Parts a model lacks are simply not animated.

#include <string>
#include <vector>

#include "platform/anim/AnimationClip.h"

namespace sr::anim {

enum class Gait { Walk, Trot, Gallop };

struct QuadrupedMotion {
    float shoulderHeightMetres = 1.2f;   ///< ground to the top of the legs
    float bodyPivotHeightMetres = 1.0f;  ///< ground to the "body" part's pivot
    float bodyHalfWidthMetres = 0.3f;    ///< half the body's width: its centre's height when lying on its side
    float legSwingScale = 1.0f;          ///< 1 = upright legs; sprawled legs swing less
    bool grazes = true;                  ///< idle with the head down in the grass (else looks about)
    float walkSpeed = 1.0f;              ///< m/s the "Walk" stride is timed for
    float runSpeed = 4.0f;               ///< m/s the "Run" stride is timed for
    Gait runGait = Gait::Gallop;
};

/// Seconds of one stride cycle of `gait` at `speed` m/s for legs of `shoulderHeight` metres.
float strideSeconds(float shoulderHeightMetres, Gait gait, float speedMetresPerSecond);

/// "Idle", "Walk", "Run", "Death" for a wild animal.
SharedClips quadrupedClips(const QuadrupedMotion& motion, const std::vector<std::string>& partNames);

/// "Idle", "Walk", "Trot", "Run" (a gallop) for a ridden horse, timed for
/// `motion.walkSpeed`, `trotSpeed` and `motion.runSpeed` m/s.
SharedClips horseClips(const QuadrupedMotion& motion, float trotSpeed, const std::vector<std::string>& partNames);

}  // namespace sr::anim
