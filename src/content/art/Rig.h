#pragma once
// Rig: the shared four-legged body plan of the animals and horses. A shape
// (key cross-sections of body, neck, head and tail, plus two leg shapes)
// becomes the parts "body" (root), "neck", "head", "leg_fl", "leg_fr",
// "leg_bl", "leg_br" and "tail", each pivoted where it joins its parent:
// legs at the shoulder/hip so a rotation about X swings them, the head at
// the top of the neck, the tail at its root. Species add their own extras
// (ears, horns, trunk, mane) to the returned parts.
//
// Model space: metres, Y up, +Z forward (the head), X to the right; the
// left legs sit at negative X. The origin is on the ground between the feet.

#include <string>
#include <vector>

#include "content/art/ModelBuilder.h"

namespace sr::art {

/// One leg, described for the left side (the right side mirrors X).
struct LegShape {
    glm::vec3 hip{0.0f};          ///< shoulder or hip joint, model space (x < 0)
    float topHalfWidth = 0.1f;    ///< upper leg half width at the joint, metres
    float topHalfDepth = 0.15f;   ///< upper leg half depth (front to back), metres
    float kneeHeight = 0.5f;      ///< knee (or hock) height above the ground, metres
    float kneeHalf = 0.06f;       ///< half thickness at the knee
    float shinHalf = 0.045f;      ///< half thickness of the lower leg
    float footHalf = 0.055f;      ///< hoof or paw half size
    float footHeight = 0.07f;     ///< hoof height (drawn in the foot paint)
    float kneeForward = 0.0f;     ///< knee offset along Z from the hip, metres
    float footForward = 0.0f;     ///< foot offset along Z from the hip
    float footOutward = 0.0f;     ///< foot offset away from the body along X (sprawl)
    float pawLength = 0.0f;       ///< > 0 adds a paw reaching forward, metres
    int sides = 6;
};

struct QuadrupedShape {
    std::vector<Ring> body;       ///< key rings, rump (-Z) to chest (+Z)
    float bodyStep = 0.15f;       ///< resampling step, metres (finer for stripes)
    glm::vec3 bodyAlign{0.0f};    ///< rings aligned along this axis (see smoothRings)
    int bodySides = 10;
    float bodyRoundness = 2.0f;

    std::vector<Ring> neck;       ///< empty: the head hangs on the body
    float neckStep = 0.15f;
    glm::vec3 neckAlign{0.0f};
    int neckSides = 8;

    std::vector<Ring> head;       ///< key rings, back of the skull to the nose tip
    float headStep = 0.08f;
    int headSides = 8;
    float headRoundness = 2.0f;

    std::vector<Ring> tail;       ///< empty: no tail part
    float tailStep = 0.12f;
    glm::vec3 tailAlign{0.0f};
    int tailSides = 5;

    LegShape front;
    LegShape back;
    float legStep = 0.3f;         ///< legs are thin on screen: few rings unless striped
    glm::vec3 legAlign{0.0f};

    Paint bodyPaint, neckPaint, headPaint, legPaint, footPaint, tailPaint;

    /// Tiled patches on body, neck and legs (see LoftStyle::patchInset); 0 = none.
    float patchInset = 0.0f;
    glm::vec3 patchColor{0.0f};
    std::function<bool(const glm::vec3&, const glm::vec3&)> patchWhere;
};

/// Part indices of a built quadruped (-1 where absent).
struct QuadrupedParts {
    int body = -1, neck = -1, head = -1, tail = -1;
    int legFrontLeft = -1, legFrontRight = -1, legBackLeft = -1, legBackRight = -1;
};

QuadrupedParts buildQuadruped(ModelBuilder& builder, const QuadrupedShape& shape);

/// A leg as its own part named `name`, pivoted at the hip; `side` -1 = left, +1 = right.
int addLeg(ModelBuilder& builder, const std::string& name, int parent, const LegShape& shape, float side,
           float step, glm::vec3 align, const Paint& legPaint, const Paint& footPaint,
           const LoftStyle* patches = nullptr);

/// Rings from a table of {z, y, halfWidth, halfHeight} on the centre line (x = 0).
std::vector<Ring> ringsAlongZ(std::initializer_list<glm::vec4> zyWidthHeight);
/// Rings from a table of {x, y, z, halfSize} (round sections).
std::vector<Ring> roundRings(std::initializer_list<glm::vec4> xyzRadius);

/// Calls `draw(side)` for the left (-1) and right (+1) side.
template <typename F>
void bothSides(F&& draw) {
    draw(-1.0f);
    draw(1.0f);
}

/// A paint that uses `below` under height `y` (metres) and `above` elsewhere.
Paint splitAtHeight(float y, Paint below, Paint above);

}  // namespace sr::art
