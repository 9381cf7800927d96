/*
 * Turns a four-legged shape description into pivoted parts on a caller's ModelBuilder. The ring
 * helpers convert compact tables into key rings; buildQuadruped smooths and lofts the body, then
 * the optional neck and head, then four legs through addLeg, and last the optional tail. The order
 * matters because a child needs its parent's index, and the shapes after an addPart go into that
 * part. Paints left unset fall back to a more general one, ending at bodyPaint. finish is not
 * called here, so the caller can still add to the model.
 */
#include "content/art/Rig.h"

#include <algorithm>
#include <cmath>

namespace sr::art {

// The table's first number is Z and its second Y: {0.5, 1.2, 0.2, 0.3} gives a centre of (0, 1.2,
// 0.5), half width 0.2 and half height 0.3.
std::vector<Ring> ringsAlongZ(std::initializer_list<glm::vec4> zyWidthHeight) {
    std::vector<Ring> rings;
    for (const glm::vec4& r : zyWidthHeight) rings.push_back({{0.0f, r.y, r.x}, r.z, r.w});
    return rings;
}

std::vector<Ring> roundRings(std::initializer_list<glm::vec4> xyzRadius) {
    std::vector<Ring> rings;
    for (const glm::vec4& r : xyzRadius) rings.push_back({{r.x, r.y, r.z}, r.w, r.w});
    return rings;
}

// The returned paint owns both inputs, so it may outlive the caller's copies. A point exactly at y
// gets the upper paint.
Paint splitAtHeight(float y, Paint below, Paint above) {
    return [y, below = std::move(below), above = std::move(above)](const glm::vec3& p, const glm::vec3& n) {
        return p.y < y ? below(p, n) : above(p, n);
    };
}

int addLeg(ModelBuilder& builder, const std::string& name, int parent, const LegShape& s, float side, float step,
           glm::vec3 align, const Paint& legPaint, const Paint& footPaint, const LoftStyle* patches) {
    // The sign of the shape's hip X is dropped and side alone picks the side, so one LegShape
    // serves both legs of a pair.
    const glm::vec3 hip{std::fabs(s.hip.x) * side, s.hip.y, s.hip.z};
    const int part = builder.addPart(name, parent, hip);
    const float out = s.footOutward * side;
    const float hipY = hip.y;
    // Lateral spread grows from the hip down to the fetlock; below it the
    // foot stands straight so its last rings lie flat on the ground.
    const float spreadEnd = s.footHeight * 1.5f;
    // With the hip at 1.0 and a foot height of 0.07 the spread ends at 0.105, so a point at 0.5
    // has 0.5 / 0.895, about 56%, of the outward offset. The clamp keeps rings above the hip
    // unspread, and the 1e-3 floor prevents division by zero on very short legs.
    auto along = [&](float y, float forward) {
        const float t = std::clamp((hipY - y) / std::max(hipY - spreadEnd, 1e-3f), 0.0f, 1.0f);
        return glm::vec3(hip.x + out * t, y, hip.z + forward);
    };
    const float thighY = hipY - (hipY - s.kneeHeight) * 0.45f;
    // The first term keeps this ring above the one at 1.5 foot heights. The keys descend in order
    // only while the knee is higher than 2.2 foot heights.
    const float ankleY = std::max(s.footHeight * 2.2f, s.kneeHeight * 0.45f);
    std::vector<Ring> keys = {
        {along(hipY + s.topHalfDepth * 0.45f, 0.0f), s.topHalfWidth * 0.9f, s.topHalfDepth * 0.9f},
        {along(hipY, 0.0f), s.topHalfWidth, s.topHalfDepth},
        {along(thighY, s.kneeForward * 0.5f), s.topHalfWidth * 0.75f, s.topHalfDepth * 0.7f},
        {along(s.kneeHeight, s.kneeForward), s.kneeHalf, s.kneeHalf * 1.1f},
        {along(ankleY, (s.kneeForward + s.footForward) * 0.5f), s.shinHalf, s.shinHalf},
        {along(s.footHeight * 1.5f, s.footForward), s.shinHalf * 1.15f, s.shinHalf * 1.2f},
        {along(s.footHeight, s.footForward), s.footHalf, s.footHalf},
        {along(0.0f, s.footForward), s.footHalf * 1.1f, s.footHalf * 1.1f},
    };
    // The limit is a hair under the hoof's top ring, so rounding in that ring's height cannot give
    // it the foot paint.
    const Paint paint = splitAtHeight(s.footHeight * 0.999f, footPaint, legPaint);
    LoftStyle style = patches ? *patches : LoftStyle{};
    style.sides = s.sides;
    // The top end stays open, so the body must cover the first ring, which sits above the hip.
    style.capStart = false;
    const std::vector<Ring> rings = smoothRings(keys, step, align);
    builder.loft(rings, style, paint);
    if (s.pawLength > 0.0f) {
        const glm::vec3 foot = along(0.0f, s.footForward);
        // The centre height equals the half height, so the paw rests on y 0. It reaches 0.95 of
        // pawLength ahead of the foot's centre.
        builder.blob(foot + glm::vec3(0.0f, s.footHalf * 0.7f, s.pawLength * 0.35f), {0.0f, 0.0f, 1.0f},
                     {s.footHalf * 1.2f, s.footHalf * 0.7f, s.pawLength * 0.6f}, 6, 3, footPaint);
    }
    return part;
}

QuadrupedParts buildQuadruped(ModelBuilder& b, const QuadrupedShape& s) {
    QuadrupedParts parts;
    // The body pivots about its own middle so a fall or a roll turns it in place.
    glm::vec3 bodyCentre(0.0f);
    // This averages the key rings, not the extent, so crowding keys at one end pulls the pivot
    // that way. The divisor of at least 1 leaves an empty body's pivot at the origin.
    for (const Ring& r : s.body) bodyCentre += r.centre;
    bodyCentre /= static_cast<float>(std::max<std::size_t>(1, s.body.size()));
    bodyCentre.x = 0.0f;
    parts.body = b.addPart("body", -1, bodyCentre);
    // Body, neck and legs start from this style; head and tail use fresh ones and get no patches.
    LoftStyle patchStyle;
    patchStyle.patchInset = s.patchInset;
    patchStyle.patchColor = s.patchColor;
    patchStyle.patchWhere = s.patchWhere;
    LoftStyle bodyStyle = patchStyle;
    bodyStyle.sides = s.bodySides;
    bodyStyle.roundness = s.bodyRoundness;
    b.loft(smoothRings(s.body, s.bodyStep, s.bodyAlign), bodyStyle, s.bodyPaint);

    int headParent = parts.body;
    if (!s.neck.empty()) {
        parts.neck = b.addPart("neck", parts.body, s.neck.front().centre);
        LoftStyle neckStyle = patchStyle;
        neckStyle.sides = s.neckSides;
        b.loft(smoothRings(s.neck, s.neckStep, s.neckAlign), neckStyle, s.neckPaint ? s.neckPaint : s.bodyPaint);
        headParent = parts.neck;
    }
    if (!s.head.empty()) {
        // The head turns where the neck ends; without a neck it turns at its own first ring and
        // hangs on the body.
        const glm::vec3 joint = !s.neck.empty() ? s.neck.back().centre : s.head.front().centre;
        parts.head = b.addPart("head", headParent, joint);
        LoftStyle headStyle;
        headStyle.sides = s.headSides;
        headStyle.roundness = s.headRoundness;
        b.loft(smoothRings(s.head, s.headStep), headStyle, s.headPaint ? s.headPaint : s.bodyPaint);
    }
    const Paint& leg = s.legPaint ? s.legPaint : s.bodyPaint;
    // An unset foot paint follows whatever the leg resolved to, so setting legPaint alone colours
    // the hooves as well.
    const Paint& foot = s.footPaint ? s.footPaint : leg;
    parts.legFrontLeft = addLeg(b, "leg_fl", parts.body, s.front, -1.0f, s.legStep, s.legAlign, leg, foot, &patchStyle);
    parts.legFrontRight = addLeg(b, "leg_fr", parts.body, s.front, 1.0f, s.legStep, s.legAlign, leg, foot, &patchStyle);
    parts.legBackLeft = addLeg(b, "leg_bl", parts.body, s.back, -1.0f, s.legStep, s.legAlign, leg, foot, &patchStyle);
    parts.legBackRight = addLeg(b, "leg_br", parts.body, s.back, 1.0f, s.legStep, s.legAlign, leg, foot, &patchStyle);
    if (!s.tail.empty()) {
        parts.tail = b.addPart("tail", parts.body, s.tail.front().centre);
        LoftStyle tailStyle;
        tailStyle.sides = s.tailSides;
        tailStyle.capStart = false;
        b.loft(smoothRings(s.tail, s.tailStep, s.tailAlign), tailStyle, s.tailPaint ? s.tailPaint : s.bodyPaint);
    }
    return parts;
}

}  // namespace sr::art
