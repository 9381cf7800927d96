/*
 * Builds a horse's saddle and bridle as geometry fitted to the animal's own body rings. Slabs such
 * as the blanket, seat and girth come from one routine, which smooths the rings, interpolates a
 * cross-section at each step along the body and places points on that ellipse at a given height
 * above it. The remaining pieces are boxes, blobs and tubes placed from the fit's seat, bit and
 * poll points. Geometry goes to whichever part the builder has current, so the switches between
 * saddle, head and neck decide what each piece moves with.
 */
#include "content/art/Tack.h"

#include <algorithm>
#include <cmath>

#include "content/art/Color.h"

namespace sr::art {
namespace {

/// The body's cross-section at `z`, from the smoothed key rings.
Ring bodyRingAt(const std::vector<Ring>& smooth, float z) {
    // No rings gives a default ring. A z beyond either end takes the nearest end ring, and the
    // search relies on the rings being sorted by rising z.
    if (smooth.empty()) return {};
    if (z <= smooth.front().centre.z) return smooth.front();
    for (std::size_t i = 1; i < smooth.size(); ++i) {
        if (z <= smooth[i].centre.z) {
            const Ring& a = smooth[i - 1];
            const Ring& b = smooth[i];
            // Between rings at z 0.10 and 0.15, a z of 0.12 gives t = 0.4. The floor on the
            // divisor keeps nearly coincident rings from blowing up the ratio.
            const float t = (z - a.centre.z) / std::max(1e-6f, b.centre.z - a.centre.z);
            return {glm::mix(a.centre, b.centre, t), a.halfWidth + (b.halfWidth - a.halfWidth) * t,
                    a.halfHeight + (b.halfHeight - a.halfHeight) * t};
        }
    }
    return smooth.back();
}

// Lift is added to both half-axes, so the gap equals it exactly at the top, bottom and sides of
// the ellipse. The point stays in the ring's own plane.
glm::vec3 onRing(const Ring& r, float angleFromUp, float lift) {
    // Angle measured from straight up, positive toward +X.
    return r.centre + glm::vec3(std::sin(angleFromUp) * (r.halfWidth + lift), std::cos(angleFromUp) * (r.halfHeight + lift), 0.0f);
}

}  // namespace

void drape(ModelBuilder& b, const std::vector<Ring>& bodyRings, const DrapeShape& d, const Paint& paint) {
    const std::vector<Ring> smooth = smoothRings(bodyRings, 0.05f);
    const int along = std::max(1, d.along);
    const int around = std::max(1, d.around);
    const float half = glm::radians(d.halfAngleDegrees);
    auto point = [&](int i, int k, float extra) {
        const float z = d.zFrom + (d.zTo - d.zFrom) * static_cast<float>(i) / static_cast<float>(along);
        const float angle = -half + 2.0f * half * static_cast<float>(k) / static_cast<float>(around);
        Ring r = bodyRingAt(smooth, z);
        // Past the first or last ring the clamped ring keeps its own z, so z is set again here.
        // Without it the rows beyond the end would collapse onto one plane.
        r.centre.z = z;
        return onRing(r, angle, d.lift + extra);
    };
    const float t = d.thickness;
    const glm::vec3 inside = bodyRingAt(smooth, (d.zFrom + d.zTo) * 0.5f).centre;
    for (int i = 0; i < along; ++i) {
        for (int k = 0; k < around; ++k) {
            b.quad(point(i, k, t), point(i, k + 1, t), point(i + 1, k + 1, t), point(i + 1, k, t), paint, inside);
            // The underside faces the body; it shows where an edge hangs clear.
            if (d.innerSkin) {
                // Same corners as the outer skin at zero thickness, but with a reference point 1 m
                // outside the body instead of its centre, since this face must turn the other way.
                b.quad(point(i, k, 0.0f), point(i, k + 1, 0.0f), point(i + 1, k + 1, 0.0f), point(i + 1, k, 0.0f),
                       paint, point(i, k, 1.0f));
            }
        }
    }
    // Front and back edges, then the two hanging sides.
    for (int k = 0; k < around; ++k) {
        b.quad(point(0, k, 0.0f), point(0, k + 1, 0.0f), point(0, k + 1, t), point(0, k, t), paint,
               point(1, k, t * 0.5f));
        b.quad(point(along, k, 0.0f), point(along, k + 1, 0.0f), point(along, k + 1, t), point(along, k, t), paint,
               point(along - 1, k, t * 0.5f));
    }
    if (d.halfAngleDegrees >= 180.0f) return;  // a closed band has no sides
    for (int i = 0; i < along; ++i) {
        // Only the first and last columns are edges. Their reference point is the neighbouring
        // column, which is 1 and 5 when around is 6.
        for (int k : {0, around}) {
            const int inward = k == 0 ? 1 : around - 1;
            b.quad(point(i, k, 0.0f), point(i + 1, k, 0.0f), point(i + 1, k, t), point(i, k, t), paint,
                   point(i, inward, t * 0.5f));
        }
    }
}

int addTack(ModelBuilder& b, const TackFit& fit) {
    const glm::vec3 blanket = rgb(0xA8322A);
    const glm::vec3 trim = rgb(0xE0C070);
    const glm::vec3 leather = rgb(0x6B3F22);
    const glm::vec3 darkLeather = rgb(0x3E2414);
    const glm::vec3 metal = rgb(0xB8B0A0);

    const int saddle = b.addPart("saddle", fit.bodyPart, fit.seat);
    const float z = fit.seat.z;
    // Blanket with a gold edge, then the leather seat on top of it.
    drape(b, fit.bodyRings,
          {.zFrom = z - 0.36f, .zTo = z + 0.34f, .halfAngleDegrees = 70.0f, .thickness = 0.015f, .along = 4, .around = 6},
          [=](const glm::vec3&, const glm::vec3& n) { return std::fabs(n.z) > 0.6f || n.y < -0.2f ? trim : blanket; });
    // The lift equals the blanket's thickness, so the seat rests on it and its top is 0.06 m above
    // the body. Its smaller angle and length leave the blanket showing all round.
    drape(b, fit.bodyRings,
          {.zFrom = z - 0.24f, .zTo = z + 0.24f, .halfAngleDegrees = 52.0f, .lift = 0.015f, .thickness = 0.045f},
          solid(leather));
    // Pommel at the front, raised cantle behind the seat.
    b.blob({0.0f, fit.seat.y - 0.01f, z + 0.22f}, {0, 1, 0}, {0.08f, 0.06f, 0.05f}, 6, 3, solid(darkLeather));
    b.blob({0.0f, fit.seat.y + 0.0f, z - 0.22f}, {1, 0, 0}, {0.05f, 0.07f, 0.19f}, 6, 3, solid(leather), {0, 0, 1});
    // Girth round the belly.
    drape(b, fit.bodyRings,
          {.zFrom = z + 0.06f, .zTo = z + 0.14f, .halfAngleDegrees = 180.0f, .lift = 0.005f, .thickness = 0.012f,
           .along = 1, .around = 10, .innerSkin = false},
          solid(darkLeather));
    // Stirrup leathers and irons on both sides.
    bothSides([&](float side) {
        const std::vector<Ring> smooth = smoothRings(fit.bodyRings, 0.05f);
        // Used when no ring lies within 3 cm of the seat's z. If several do, the last one wins.
        float halfWidth = 0.3f;
        for (const Ring& r : smooth) {
            if (std::fabs(r.centre.z - z) < 0.03f) halfWidth = r.halfWidth;
        }
        const float x = (halfWidth + 0.025f) * side;
        const float top = fit.seat.y - 0.08f;
        const float bottom = fit.seat.y - 0.68f;
        b.box({x, (top + bottom) * 0.5f, z + 0.02f}, {0.008f, (top - bottom) * 0.5f, 0.02f}, solid(darkLeather));
        // Boxes take half sizes, so a centre 0.035 below the strap's end makes the iron's top meet
        // it.
        b.box({x, bottom - 0.035f, z + 0.02f}, {0.02f, 0.035f, 0.06f}, solid(metal));
    });

    // Bridle on the head: headstall behind the ears, noseband, cheek straps, bit.
    b.usePart(fit.headPart);
    const glm::vec3 poll = fit.poll;
    const glm::vec3 bitLeft = fit.bit;
    LoftStyle strap;
    strap.sides = 4;
    bothSides([&](float side) {
        // The fit gives the left ring, with negative x. For x = -0.05, side +1 yields +0.05 and
        // side -1 yields -0.05, the same side as the strap's top.
        const glm::vec3 bit{bitLeft.x * -side, bitLeft.y, bitLeft.z};
        const glm::vec3 top{0.07f * side, poll.y - 0.02f, poll.z};
        b.tube(top, bit, 0.012f, 0.012f, strap, solid(darkLeather));
        b.blob(bit, {1, 0, 0}, {0.012f, 0.025f, 0.025f}, 5, 2, solid(metal), {0, 0, 1});
    });
    b.tube({-0.075f, poll.y + 0.02f, poll.z}, {0.075f, poll.y + 0.02f, poll.z}, 0.014f, 0.014f, strap, solid(darkLeather));

    // Reins from the bit back over the neck to the pommel.
    b.usePart(fit.neckPart);
    bothSides([&](float side) {
        const glm::vec3 bit{bitLeft.x * -side, bitLeft.y, bitLeft.z};
        const glm::vec3 withers{0.12f * side, fit.seat.y + 0.04f, z + 0.28f};
        // The middle point hangs 0.12 m below the straight line, and smoothing the three points
        // turns that into a slack curve.
        const glm::vec3 sag = (bit + withers) * 0.5f + glm::vec3(0.0f, -0.12f, 0.0f);
        const std::vector<Ring> rein = roundRings({{bit.x, bit.y, bit.z, 0.008f},
                                                   {sag.x, sag.y, sag.z, 0.008f},
                                                   {withers.x, withers.y, withers.z, 0.008f}});
        b.loft(smoothRings(rein, 0.2f), strap, solid(darkLeather));
    });
    // Leaves the saddle current again, so geometry the caller adds next does not land on the neck.
    b.usePart(saddle);
    return saddle;
}

}  // namespace sr::art
