#pragma once
// Tack: the saddle (blanket, seat, pommel and cantle, girth, stirrups) and
// the bridle (headstall, noseband, bit and reins) fitted to a horse rig.

#include <vector>

#include "content/art/Rig.h"

namespace sr::art {

struct TackFit {
    std::vector<Ring> bodyRings;  ///< the horse's body key rings, to drape the saddle over
    glm::vec3 seat{0.0f};         ///< seat point, model space
    int bodyPart = -1;
    int neckPart = -1;
    int headPart = -1;
    glm::vec3 bit{0.0f};          ///< left ring of the bit (x < 0), model space
    glm::vec3 poll{0.0f};         ///< top of the head behind the ears
    float muzzleZ = 0.0f;         ///< where the noseband goes around the face
};

/// Adds the part "saddle" (pivot at `fit.seat`) and the bridle; returns the saddle part.
int addTack(ModelBuilder& builder, const TackFit& fit);

/// A slab of `thickness` metres lying on the body's surface between
/// `zFrom` and `zTo`, over the angles (degrees from straight up, both
/// sides) up to `halfAngleDegrees`: blankets, saddle seats, straps.
struct DrapeShape {
    float zFrom = 0.0f, zTo = 0.0f;   ///< metres along the body
    float halfAngleDegrees = 60.0f;   ///< 180 wraps all the way round
    float lift = 0.0f;                ///< gap above the body, metres
    float thickness = 0.02f;          ///< metres
    int along = 3, around = 6;        ///< faces in each direction
    bool innerSkin = true;            ///< close the underside (for hanging edges)
};
void drape(ModelBuilder& builder, const std::vector<Ring>& bodyRings, const DrapeShape& shape, const Paint& paint);

}  // namespace sr::art
