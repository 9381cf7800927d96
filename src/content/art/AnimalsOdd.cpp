// The two odd body plans: the knuckle-walking gorilla and the crocodile.

#include <cmath>

#include "content/art/Color.h"
#include "content/art/Markings.h"
#include "content/art/Rig.h"
#include "content/art/SpeciesBuilders.h"

namespace sr::art::species {

// Uses the four-legged builder with the front legs as arms. No neck or tail rings are set: the
// first head ring starts at height 1.36, right by the top trunk ring at 1.33, so the head grows
// out of the shoulders.
render::Model gorilla(std::uint64_t seed) {
    ModelBuilder b("Gorilla", seed);
    const glm::vec3 fur = rgb(0x2E2B2C);
    const glm::vec3 face = rgb(0x1A1718);
    const glm::vec3 silver = rgb(0x8E8A86);
    const glm::vec3 chest = rgb(0x3F3B3D);

    QuadrupedShape s;
    // The trunk rises steeply from the hips to the great shoulders: the
    // animal walks on its knuckles with its chest held high.
    s.body = {{{0.0f, 0.70f, -0.28f}, 0.20f, 0.20f},
              {{0.0f, 0.82f, -0.16f}, 0.27f, 0.26f},
              {{0.0f, 1.02f, 0.02f}, 0.33f, 0.29f},
              {{0.0f, 1.20f, 0.16f}, 0.37f, 0.28f},
              {{0.0f, 1.33f, 0.25f}, 0.26f, 0.18f}};
    s.bodyStep = 0.12f;
    s.bodyPaint = [=](const glm::vec3& p, const glm::vec3& n) {
        // The first match wins, so silver beats chest where both hold. The height floor of 0.78
        // keeps the rump dark and the z limit keeps silver off the shoulders: a face at height
        // 0.95 and z -0.2 with n.y 0.5 is silver, while the same face at z 0.2 is fur unless it
        // looks forward.
        if (n.y > 0.2f && p.z < 0.1f && p.y > 0.78f) return silver;  // the silverback's saddle
        if (n.z > 0.5f && p.y < 1.2f) return chest;
        return fur;
    };
    s.head = {{{0.0f, 1.36f, 0.26f}, 0.13f, 0.14f},
              {{0.0f, 1.41f, 0.36f}, 0.16f, 0.17f},
              {{0.0f, 1.36f, 0.47f}, 0.135f, 0.13f},
              {{0.0f, 1.3f, 0.54f}, 0.11f, 0.09f}};
    s.headStep = 0.05f;
    // The height test keeps fur on the forehead above 1.45, though faces there may look forward as
    // well.
    s.headPaint = [=](const glm::vec3& p, const glm::vec3& n) { return n.z > 0.35f && p.y < 1.45f ? face : fur; };
    // Long arms to the knuckles, short bent legs behind.
    s.front = {.hip = {-0.36f, 1.18f, 0.18f}, .topHalfWidth = 0.15f, .topHalfDepth = 0.16f, .kneeHeight = 0.62f,
               .kneeHalf = 0.1f, .shinHalf = 0.085f, .footHalf = 0.09f, .footHeight = 0.08f, .kneeForward = 0.04f,
               .footForward = 0.12f, .footOutward = 0.04f, .sides = 7};
    // kneeForward is positive here, bending the knee ahead of the leg, where the grazers' hind
    // legs bend back. The hip is at 0.68 against 1.18 in front, which goes with the steep trunk.
    s.back = {.hip = {-0.19f, 0.68f, -0.27f}, .topHalfWidth = 0.12f, .topHalfDepth = 0.13f, .kneeHeight = 0.36f,
              .kneeHalf = 0.08f, .shinHalf = 0.065f, .footHalf = 0.07f, .footHeight = 0.05f, .kneeForward = 0.14f,
              .footForward = 0.02f, .pawLength = 0.16f, .sides = 7};
    s.legStep = 0.15f;
    s.legPaint = solid(fur);
    s.footPaint = solid(face);
    const QuadrupedParts parts = buildQuadruped(b, s);

    b.usePart(parts.head);
    // Heavy brow and the crest on top of the skull.
    b.box({0.0f, 1.45f, 0.47f}, {0.13f, 0.03f, 0.04f}, solid(face));
    b.blob({0.0f, 1.53f, 0.33f}, {0, 0, 1}, {0.07f, 0.07f, 0.1f}, 6, 3, solid(fur));
    bothSides([&](float side) {
        // The eyes sit at height 1.41, just under the centre of the brow box at 1.45, so the brow
        // overhangs them.
        b.blob({0.06f * side, 1.41f, 0.5f}, {0, 0, 1}, {0.018f, 0.015f, 0.015f}, 4, 2, solid(rgb(0x5A3A22)));
        b.blob({0.14f * side, 1.38f, 0.36f}, {0, 1, 0}, {0.02f, 0.03f, 0.035f}, 4, 2, solid(face));
    });
    b.blob({0.0f, 1.3f, 0.6f}, {1, 0, 0}, {0.04f, 0.03f, 0.06f}, 5, 2, solid(face), {0, 0, 1});
    return b.finish();
}

render::Model crocodile(std::uint64_t seed) {
    ModelBuilder b("crocodile", seed);
    const glm::vec3 olive = rgb(0x5C6B3A);
    const glm::vec3 belly = rgb(0xC8C08A);
    const glm::vec3 ridge = rgb(0x3F4A28);
    // Trunk and tail share this paint, and its bands follow one another along z, so the pattern
    // carries on from one to the other. The spacing of 0.24 is two bodyStep rows of 0.12.
    const Paint scales = countershade(
        bands(solid(olive), shade(olive, 0.8f), {0.0f, 0.0f, 1.0f}, 0.24f, 0.4f), belly, -0.35f);

    QuadrupedShape s;
    s.body = ringsAlongZ({{-0.75f, 0.28f, 0.22f, 0.14f},
                          {-0.40f, 0.30f, 0.30f, 0.16f},
                          {0.00f, 0.31f, 0.33f, 0.17f},
                          {0.40f, 0.30f, 0.28f, 0.15f},
                          {0.68f, 0.30f, 0.19f, 0.12f}});
    s.bodyStep = 0.12f;
    s.bodySides = 8;
    s.bodyRoundness = 3.0f;
    s.bodyAlign = {0.0f, 0.0f, 1.0f};
    s.bodyPaint = scales;
    s.head = {{{0.0f, 0.32f, 0.62f}, 0.18f, 0.11f},
              {{0.0f, 0.32f, 0.85f}, 0.17f, 0.1f},
              {{0.0f, 0.28f, 1.2f}, 0.11f, 0.07f},
              {{0.0f, 0.26f, 1.5f}, 0.085f, 0.055f},
              {{0.0f, 0.26f, 1.66f}, 0.07f, 0.045f}};
    s.headStep = 0.14f;
    s.headRoundness = 3.0f;
    // Pale jaw line with a row of teeth along the side of the snout.
    s.headPaint = [=](const glm::vec3& p, const glm::vec3& n) {
        if (n.y < -0.3f) return belly;
        // fabs lets one test serve both sides of the snout. A face with n.x -0.8 at height 0.25
        // and z 1.2 is pale; at z 0.8 it stays olive, as the jaw line starts at 0.9.
        if (std::fabs(n.x) > 0.6f && p.y < 0.28f && p.z > 0.9f) return rgb(0xE8E0C8);
        return olive;
    };
    s.front = {.hip = {-0.24f, 0.28f, 0.42f}, .topHalfWidth = 0.07f, .topHalfDepth = 0.07f, .kneeHeight = 0.14f,
               .kneeHalf = 0.05f, .shinHalf = 0.045f, .footHalf = 0.05f, .footHeight = 0.02f, .kneeForward = 0.05f,
               .footForward = 0.08f, .footOutward = 0.2f, .pawLength = 0.11f};
    s.back = {.hip = {-0.26f, 0.27f, -0.52f}, .topHalfWidth = 0.09f, .topHalfDepth = 0.09f, .kneeHeight = 0.14f,
              .kneeHalf = 0.055f, .shinHalf = 0.05f, .footHalf = 0.055f, .footHeight = 0.02f, .kneeForward = -0.04f,
              .footForward = -0.05f, .footOutward = 0.22f, .pawLength = 0.13f};
    s.legStep = 0.2f;
    s.legPaint = solid(olive);
    s.footPaint = solid(ridge);
    // The long tail, flattened side to side as it tapers.
    s.tail = {{{0.0f, 0.29f, -0.7f}, 0.2f, 0.13f},
              {{0.0f, 0.27f, -1.2f}, 0.13f, 0.11f},
              {{0.0f, 0.22f, -1.8f}, 0.07f, 0.08f},
              {{0.0f, 0.16f, -2.35f}, 0.03f, 0.045f},
              {{0.0f, 0.13f, -2.6f}, 0.0f, 0.0f}};
    s.tailStep = 0.24f;
    s.tailSides = 6;
    s.tailAlign = {0.0f, 0.0f, 1.0f};
    s.tailPaint = scales;
    const QuadrupedParts parts = buildQuadruped(b, s);

    // Rows of dark scutes along the back and a single crest down the tail.
    LoftStyle scute;
    scute.sides = 3;
    scute.startAngleDegrees = 90.0f;
    b.usePart(parts.body);
    // Runs from -0.65 to 0.47, eight stops with a scute on each side, since the next stop, 0.63,
    // is past the limit.
    for (float z = -0.65f; z <= 0.55f; z += 0.16f) {
        bothSides([&](float side) {
            const glm::vec3 base{0.1f * side, 0.45f, z};
            b.tube(base, base + glm::vec3(0.0f, 0.05f, 0.0f), 0.035f, 0.0f, scute, solid(ridge));
        });
    }
    b.usePart(parts.tail);
    for (float z = -0.8f; z >= -2.3f; z -= 0.15f) {
        // t is 0 at the first tail ring, z -0.7, and 1 at the last, z -2.6, a span of 1.9. At z
        // -1.4 it is about 0.37, so top is about 0.35 and the spike about 0.047 tall. Change the
        // tail's ends and these constants must follow.
        const float t = (-z - 0.7f) / 1.9f;
        const float top = 0.29f + 0.13f - t * 0.2f;  // follows the tail's falling top line
        const glm::vec3 base{0.0f, top - 0.01f, z};
        b.tube(base, base + glm::vec3(0.0f, 0.06f * (1.0f - t * 0.6f), 0.0f), 0.04f, 0.0f, scute, solid(ridge));
    }
    b.usePart(parts.head);
    bothSides([&](float side) {
        b.blob({0.09f * side, 0.42f, 0.82f}, {0, 0, 1}, {0.045f, 0.04f, 0.05f}, 5, 3, solid(olive));
        // Shifted 0.02 outward, up and forward from the olive blob, so the smaller eye shows
        // outside it instead of being buried.
        b.blob({0.11f * side, 0.44f, 0.84f}, {0, 0, 1}, {0.015f, 0.018f, 0.02f}, 4, 2, solid(rgb(0xC8A030)));
    });
    return b.finish();
}

}  // namespace sr::art::species
