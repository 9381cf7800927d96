// The grazers: zebra, buffalo, gazelle and giraffe.

#include <cmath>

#include "content/art/Color.h"
#include "content/art/Markings.h"
#include "content/art/Rig.h"
#include "content/art/SpeciesBuilders.h"

namespace sr::art::species {

// Fills a QuadrupedShape, lets buildQuadruped make the animal from it, then hangs mane and ears on
// the part handles it returns. That order is fixed: the handles do not exist before buildQuadruped
// has run, and changes made to s afterwards come too late.
render::Model zebra(std::uint64_t seed) {
    ModelBuilder b("Zebra", seed);
    const glm::vec3 white = rgb(0xEDE6D6);
    const glm::vec3 black = rgb(0x1E1B1A);
    const Paint base = solid(white);

    QuadrupedShape s;
    // Each entry reads z, centre height, half width, half height, from rump to chest; +z is the
    // way the animal faces. The small first and last rings narrow the barrel at both ends.
    s.body = ringsAlongZ({{-0.98f, 1.06f, 0.10f, 0.12f},
                          {-0.88f, 1.09f, 0.24f, 0.27f},
                          {-0.65f, 1.11f, 0.30f, 0.33f},
                          {-0.30f, 1.07f, 0.30f, 0.33f},
                          {0.05f, 1.06f, 0.29f, 0.33f},
                          {0.40f, 1.11f, 0.27f, 0.34f},
                          {0.68f, 1.15f, 0.22f, 0.30f},
                          {0.82f, 1.17f, 0.12f, 0.18f}});
    // Bold vertical bands round the barrel, one face row each.
    s.bodyStep = 0.1f;
    s.bodySides = 9;
    s.bodyAlign = {0.0f, 0.0f, 1.0f};
    // The band spacing of 0.2 is two bodyStep rows of 0.1, and the share of 0.5 gives one row to
    // each colour. Change bodyStep and the spacing together, or stripes and faces fall out of
    // step. The bands go into countershade as its base, so the white underside is laid over the
    // stripes.
    s.bodyPaint = countershade(bands(base, black, s.bodyAlign, 0.2f, 0.5f), white, -0.7f);
    s.neck = {{{0.0f, 1.22f, 0.58f}, 0.15f, 0.26f},
              {{0.0f, 1.45f, 0.82f}, 0.12f, 0.21f},
              {{0.0f, 1.65f, 0.97f}, 0.10f, 0.16f},
              {{0.0f, 1.79f, 1.05f}, 0.09f, 0.13f}};
    s.neckStep = 0.09f;
    // This is the line from the first neck ring to the last: up 1.79 - 1.22 = 0.57, forward 1.05 -
    // 0.58 = 0.47. Move those rings and it must be worked out again, since neckPaint stripes along
    // it too.
    s.neckAlign = glm::normalize(glm::vec3(0.0f, 0.57f, 0.47f));
    s.neckSides = 7;
    s.neckPaint = bands(base, black, s.neckAlign, 0.18f, 0.5f);
    s.head = {{{0.0f, 1.84f, 1.00f}, 0.08f, 0.09f},
              {{0.0f, 1.80f, 1.10f}, 0.10f, 0.13f},
              {{0.0f, 1.62f, 1.26f}, 0.08f, 0.10f},
              {{0.0f, 1.47f, 1.40f}, 0.065f, 0.075f},
              {{0.0f, 1.40f, 1.47f}, 0.055f, 0.06f}};
    s.headStep = 0.1f;
    // The muzzle test picks black for faces past z 1.36, around the last two head rings. The
    // stripe axis points up and forward while the head runs down 0.44 and forward 0.47, almost at
    // right angles, so these stripes run along the face instead of round it.
    s.headPaint = where([](const glm::vec3& p, const glm::vec3&) { return p.z > 1.36f; }, solid(black),
                        bands(base, black, glm::normalize(glm::vec3(0.0f, 0.6f, 0.8f)), 0.1f, 0.45f));
    s.front = {.hip = {-0.16f, 1.05f, 0.55f}, .topHalfWidth = 0.1f, .topHalfDepth = 0.16f, .kneeHeight = 0.45f,
               .kneeHalf = 0.055f, .shinHalf = 0.04f, .footHalf = 0.05f, .footHeight = 0.07f};
    // A negative kneeForward puts the hind joint behind the line of the leg, as a hock bends; the
    // front legs leave it at its default.
    s.back = {.hip = {-0.17f, 1.10f, -0.70f}, .topHalfWidth = 0.12f, .topHalfDepth = 0.2f, .kneeHeight = 0.5f,
              .kneeHalf = 0.055f, .shinHalf = 0.04f, .footHalf = 0.05f, .footHeight = 0.07f, .kneeForward = -0.1f};
    s.legStep = 0.1f;
    s.legAlign = {0.0f, 1.0f, 0.0f};
    // Bands along the vertical axis make level rings round the leg, 0.2 being two legStep rows.
    s.legPaint = bands(base, black, s.legAlign, 0.2f, 0.5f);
    s.footPaint = solid(black);
    s.tail = roundRings({{0.0f, 1.26f, -0.97f, 0.035f},
                         {0.0f, 1.05f, -1.07f, 0.025f},
                         {0.0f, 0.78f, -1.1f, 0.02f},
                         {0.0f, 0.68f, -1.1f, 0.05f},
                         {0.0f, 0.55f, -1.09f, 0.0f}});
    // The split at 0.75 falls between the rings at 0.78 and 0.68, so the tuft is black and the
    // thin tail above it is striped.
    s.tailPaint = splitAtHeight(0.75f, solid(black), bands(base, black, {0, 1, 0}, 0.1f, 0.5f));
    const QuadrupedParts parts = buildQuadruped(b, s);

    // Upright mane, striped like the neck.
    b.usePart(parts.neck);
    const std::vector<Ring> mane = {{{0.0f, 1.52f, 0.55f}, 0.025f, 0.05f},
                                    {{0.0f, 1.72f, 0.78f}, 0.025f, 0.07f},
                                    {{0.0f, 1.88f, 0.93f}, 0.02f, 0.06f},
                                    {{0.0f, 1.95f, 1.0f}, 0.015f, 0.03f}};
    LoftStyle maneStyle;
    maneStyle.sides = 4;
    b.loft(smoothRings(mane, 0.08f), maneStyle, bands(base, black, glm::normalize(glm::vec3(0, 0.75f, -0.66f)), 0.16f, 0.5f));
    // Shapes join the part chosen last, so this has to come before the ears; without it they would
    // belong to the neck with the mane.
    b.usePart(parts.head);
    bothSides([&](float side) {
        LoftStyle ear;
        ear.sides = 4;
        b.tube({0.06f * side, 1.9f, 1.03f}, {0.1f * side, 2.06f, 0.98f}, 0.04f, 0.0f, ear, solid(black));
    });
    return b.finish();
}

// Works as zebra does, with a trunk up to 0.48 in half width. neckPaint, legPaint, tailPaint and
// the step sizes are not set here, so they stay at the defaults of QuadrupedShape.
render::Model buffalo(std::uint64_t seed) {
    ModelBuilder b("Buffalo", seed);
    const glm::vec3 hide = rgb(0x2F2724);
    const glm::vec3 horn = rgb(0x5E554A);
    const Paint coat = countershade(solid(hide), shade(hide, 1.25f), -0.6f);

    QuadrupedShape s;
    s.body = ringsAlongZ({{-1.15f, 1.05f, 0.15f, 0.18f},
                          {-1.05f, 1.08f, 0.36f, 0.38f},
                          {-0.75f, 1.10f, 0.45f, 0.44f},
                          {-0.30f, 1.08f, 0.47f, 0.46f},
                          {0.20f, 1.12f, 0.48f, 0.48f},
                          {0.60f, 1.18f, 0.44f, 0.48f},
                          {0.88f, 1.16f, 0.34f, 0.40f},
                          {1.00f, 1.10f, 0.20f, 0.25f}});
    s.bodyPaint = coat;
    s.neck = {{{0.0f, 1.18f, 0.85f}, 0.30f, 0.36f},
              {{0.0f, 1.10f, 1.12f}, 0.23f, 0.28f},
              {{0.0f, 1.06f, 1.28f}, 0.19f, 0.23f}};
    s.head = {{{0.0f, 1.14f, 1.22f}, 0.17f, 0.20f},
              {{0.0f, 1.06f, 1.40f}, 0.16f, 0.19f},
              {{0.0f, 0.88f, 1.52f}, 0.13f, 0.14f},
              {{0.0f, 0.78f, 1.58f}, 0.12f, 0.11f}};
    s.headRoundness = 2.8f;
    // The head hangs, dropping from 1.14 to 0.78, so the dark muzzle is cut off by height and not
    // by z as on the zebra. At 0.84 the cut lies between the last two rings.
    s.headPaint = where([](const glm::vec3& p, const glm::vec3&) { return p.y < 0.84f; }, solid(rgb(0x1A1513)),
                        solid(hide));
    s.front = {.hip = {-0.26f, 1.02f, 0.65f}, .topHalfWidth = 0.16f, .topHalfDepth = 0.22f, .kneeHeight = 0.4f,
               .kneeHalf = 0.09f, .shinHalf = 0.07f, .footHalf = 0.08f, .footHeight = 0.07f};
    s.back = {.hip = {-0.27f, 1.04f, -0.80f}, .topHalfWidth = 0.18f, .topHalfDepth = 0.26f, .kneeHeight = 0.48f,
              .kneeHalf = 0.09f, .shinHalf = 0.07f, .footHalf = 0.08f, .footHeight = 0.07f, .kneeForward = -0.1f};
    s.footPaint = solid(rgb(0x141110));
    s.tail = roundRings({{0.0f, 1.30f, -1.12f, 0.05f},
                         {0.0f, 0.95f, -1.24f, 0.035f},
                         {0.0f, 0.62f, -1.25f, 0.03f},
                         {0.0f, 0.52f, -1.25f, 0.06f},
                         {0.0f, 0.42f, -1.24f, 0.0f}});
    const QuadrupedParts parts = buildQuadruped(b, s);

    // The heavy horns: a boss across the brow, then down, out and up to the tips.
    b.usePart(parts.head);
    // The horn roots below start at this blob's own height and depth, 1.31 and 1.30, so the boss
    // covers where they begin.
    b.blob({0.0f, 1.31f, 1.30f}, {1.0f, 0.0f, 0.0f}, {0.12f, 0.08f, 0.24f}, 6, 4, solid(horn), {0.0f, 0.0f, 1.0f});
    bothSides([&](float side) {
        const std::vector<Ring> hornRings = roundRings({{0.14f * side, 1.31f, 1.30f, 0.1f},
                                                        {0.36f * side, 1.16f, 1.34f, 0.075f},
                                                        {0.54f * side, 1.14f, 1.36f, 0.055f},
                                                        {0.62f * side, 1.32f, 1.30f, 0.03f},
                                                        {0.58f * side, 1.46f, 1.22f, 0.0f}});
        LoftStyle style;
        style.sides = 6;
        // The horn's path turns mostly in x and y, so z never runs along it and stays usable as a
        // sideways reference for the whole sweep.
        style.sideHint = {0.0f, 0.0f, 1.0f};
        b.loft(smoothRings(hornRings, 0.12f), style, solid(horn));
        // Drooping ears below the horns.
        LoftStyle ear;
        ear.sides = 4;
        const Ring earRings[] = {{{0.16f * side, 1.12f, 1.30f}, 0.05f, 0.025f},
                                 {{0.30f * side, 1.06f, 1.27f}, 0.07f, 0.02f},
                                 {{0.36f * side, 1.03f, 1.25f}, 0.0f, 0.0f}};
        b.loft(earRings, ear, solid(shade(hide, 1.2f)));
    });
    return b.finish();
}

render::Model gazelle(std::uint64_t seed) {
    ModelBuilder b("Gazelle", seed);
    const glm::vec3 tan = rgb(0xC98B4E);
    const glm::vec3 stripe = rgb(0x4B3022);
    const glm::vec3 white = rgb(0xF2EBDD);
    const glm::vec3 horn = rgb(0x3A3028);
    // Tan back, a dark band along the flank, white belly and rump.
    // The flank band is exactly the lower side row of faces.
    const Paint coat = [=](const glm::vec3& p, const glm::vec3& n) {
        // White is tested before the stripe, otherwise the belly, which also has n.y below -0.1,
        // would turn dark. At z 0, a face with n.y -0.3 becomes stripe and one with -0.8 white; at
        // z 0.35 the first would be tan, ending the band short of the chest.
        if (n.y < -0.5f || p.z < -0.38f) return white;
        if (n.y < -0.1f && p.z < 0.3f) return stripe;
        return tan;
    };

    QuadrupedShape s;
    s.body = ringsAlongZ({{-0.45f, 0.66f, 0.06f, 0.07f},
                          {-0.40f, 0.68f, 0.12f, 0.14f},
                          {-0.25f, 0.68f, 0.15f, 0.16f},
                          {0.00f, 0.66f, 0.145f, 0.165f},
                          {0.20f, 0.68f, 0.14f, 0.17f},
                          {0.36f, 0.72f, 0.11f, 0.14f},
                          {0.42f, 0.74f, 0.06f, 0.08f}});
    s.bodyStep = 0.08f;
    // The cut-offs in coat are matched to this count. Another number of sides turns the face
    // normals, and the flank band could then cover two rows or none.
    s.bodySides = 10;
    s.bodyPaint = coat;
    s.neck = {{{0.0f, 0.76f, 0.33f}, 0.07f, 0.11f},
              {{0.0f, 0.92f, 0.45f}, 0.05f, 0.07f},
              {{0.0f, 1.03f, 0.51f}, 0.045f, 0.055f}};
    s.neckSides = 6;
    s.neckPaint = countershade(solid(tan), white, -0.3f);
    s.head = {{{0.0f, 1.07f, 0.48f}, 0.045f, 0.05f},
              {{0.0f, 1.07f, 0.55f}, 0.055f, 0.06f},
              {{0.0f, 1.00f, 0.65f}, 0.038f, 0.042f},
              {{0.0f, 0.96f, 0.71f}, 0.028f, 0.028f}};
    s.headStep = 0.07f;
    s.headPaint = [=](const glm::vec3& p, const glm::vec3& n) {
        // Testing the nose first keeps its underside dark too; with the tests swapped, the faces
        // there that look down would be white.
        if (p.z > 0.69f) return stripe;
        return n.y < -0.3f ? white : tan;
    };
    s.front = {.hip = {-0.075f, 0.62f, 0.28f}, .topHalfWidth = 0.045f, .topHalfDepth = 0.07f, .kneeHeight = 0.3f,
               .kneeHalf = 0.022f, .shinHalf = 0.015f, .footHalf = 0.018f, .footHeight = 0.03f};
    s.back = {.hip = {-0.08f, 0.64f, -0.33f}, .topHalfWidth = 0.05f, .topHalfDepth = 0.09f, .kneeHeight = 0.3f,
              .kneeHalf = 0.022f, .shinHalf = 0.015f, .footHalf = 0.018f, .footHeight = 0.03f, .kneeForward = -0.06f};
    // Below 0.45 the leg is a slightly darker tan. Above it coat decides, and since the hind hips
    // sit at z -0.33 with a half depth of 0.09, the back of the thigh passes -0.38 and is white
    // like the rump.
    s.legPaint = splitAtHeight(0.45f, solid(shade(tan, 0.9f)), coat);
    s.footPaint = solid(rgb(0x1E1814));
    s.tail = roundRings({{0.0f, 0.72f, -0.44f, 0.02f}, {0.0f, 0.62f, -0.49f, 0.018f}, {0.0f, 0.55f, -0.5f, 0.0f}});
    s.tailPaint = solid(rgb(0x1E1814));
    const QuadrupedParts parts = buildQuadruped(b, s);

    b.usePart(parts.head);
    bothSides([&](float side) {
        // Ringed horns sweeping up and back, tips turning forward (lyre shape).
        const std::vector<Ring> hornRings = roundRings({{0.022f * side, 1.10f, 0.53f, 0.016f},
                                                        {0.04f * side, 1.22f, 0.49f, 0.012f},
                                                        {0.052f * side, 1.32f, 0.47f, 0.009f},
                                                        {0.06f * side, 1.39f, 0.50f, 0.0f}});
        LoftStyle style;
        style.sides = 4;
        b.loft(smoothRings(hornRings, 0.06f), style, bands(solid(horn), shade(horn, 0.6f), {0, 1, 0}, 0.03f, 0.4f));
        LoftStyle ear;
        ear.sides = 4;
        const Ring earRings[] = {{{0.045f * side, 1.10f, 0.50f}, 0.02f, 0.012f},
                                 {{0.085f * side, 1.15f, 0.48f}, 0.025f, 0.01f},
                                 {{0.11f * side, 1.18f, 0.47f}, 0.0f, 0.0f}};
        b.loft(earRings, ear, solid(tan));
    });
    return b.finish();
}

// Built in the same order as the others, but the pattern does not come from the paints: those are
// plain, and the brown is set by the patch fields of the shape.
render::Model giraffe(std::uint64_t seed) {
    ModelBuilder b("Giraffe", seed);
    const glm::vec3 cream = rgb(0xEAD7A8);
    const glm::vec3 patch = rgb(0x9A5A2C);
    const glm::vec3 dark = rgb(0x3A2A1E);
    const Paint coat = solid(cream);

    QuadrupedShape s;
    s.body = ringsAlongZ({{-0.95f, 2.25f, 0.10f, 0.12f},
                          {-0.85f, 2.28f, 0.25f, 0.30f},
                          {-0.55f, 2.33f, 0.33f, 0.37f},
                          {-0.10f, 2.40f, 0.35f, 0.41f},
                          {0.35f, 2.50f, 0.35f, 0.44f},
                          {0.70f, 2.58f, 0.29f, 0.41f},
                          {0.88f, 2.60f, 0.17f, 0.27f}});
    // As each face carries one patch, this step also sets the patch size. neckStep is nearly the
    // same at 0.24, so patches on trunk and neck have a like length.
    s.bodyStep = 0.25f;
    s.bodySides = 8;
    s.bodyPaint = coat;
    s.neck = {{{0.0f, 2.70f, 0.60f}, 0.22f, 0.32f},
              {{0.0f, 3.30f, 0.86f}, 0.15f, 0.20f},
              {{0.0f, 4.00f, 1.08f}, 0.11f, 0.14f},
              {{0.0f, 4.55f, 1.20f}, 0.09f, 0.11f}};
    s.neckStep = 0.24f;
    s.neckSides = 7;
    s.neckPaint = coat;
    s.head = {{{0.0f, 4.60f, 1.15f}, 0.085f, 0.10f},
              {{0.0f, 4.63f, 1.30f}, 0.10f, 0.12f},
              {{0.0f, 4.55f, 1.50f}, 0.075f, 0.08f},
              {{0.0f, 4.50f, 1.60f}, 0.055f, 0.055f}};
    s.headStep = 0.12f;
    s.headPaint = where([](const glm::vec3& p, const glm::vec3&) { return p.z > 1.55f; }, solid(dark), solid(cream));
    s.front = {.hip = {-0.2f, 2.30f, 0.55f}, .topHalfWidth = 0.11f, .topHalfDepth = 0.16f, .kneeHeight = 1.05f,
               .kneeHalf = 0.07f, .shinHalf = 0.05f, .footHalf = 0.07f, .footHeight = 0.1f};
    s.back = {.hip = {-0.2f, 2.20f, -0.65f}, .topHalfWidth = 0.13f, .topHalfDepth = 0.22f, .kneeHeight = 1.1f,
              .kneeHalf = 0.07f, .shinHalf = 0.05f, .footHalf = 0.07f, .footHeight = 0.1f, .kneeForward = -0.12f};
    s.legStep = 0.45f;
    s.legPaint = splitAtHeight(0.9f, solid(cream), coat);
    s.footPaint = solid(dark);
    s.tail = roundRings({{0.0f, 2.45f, -0.93f, 0.035f},
                         {0.0f, 1.9f, -1.0f, 0.025f},
                         {0.0f, 1.55f, -1.0f, 0.02f},
                         {0.0f, 1.42f, -1.0f, 0.06f},
                         {0.0f, 1.25f, -0.99f, 0.0f}});
    s.tailStep = 0.3f;
    s.tailPaint = splitAtHeight(1.5f, solid(dark), solid(cream));
    // Each face carries one brown patch, the cream between them the net of
    // lines of a reticulated coat; the lower legs stay plain.
    s.patchInset = 0.16f;
    s.patchColor = patch;
    // The height limit clears both knees, at 1.05 and 1.1, and the normal test leaves out faces
    // that look down. A flank face at height 2.4 with n.y 0 gets a patch; a belly face with n.y
    // -0.9 does not, nor does a shin face at 0.8.
    s.patchWhere = [](const glm::vec3& p, const glm::vec3& n) { return p.y > 1.3f && n.y > -0.7f; };
    const QuadrupedParts parts = buildQuadruped(b, s);

    b.usePart(parts.neck);
    const std::vector<Ring> mane = {{{0.0f, 2.95f, 0.45f}, 0.02f, 0.05f},
                                    {{0.0f, 3.7f, 0.82f}, 0.02f, 0.05f},
                                    {{0.0f, 4.6f, 1.08f}, 0.015f, 0.04f}};
    LoftStyle maneStyle;
    maneStyle.sides = 4;
    b.loft(mane, maneStyle, solid(patch));
    b.usePart(parts.head);
    bothSides([&](float side) {
        LoftStyle style;
        style.sides = 5;
        b.tube({0.045f * side, 4.68f, 1.21f}, {0.06f * side, 4.88f, 1.18f}, 0.025f, 0.02f, style, solid(cream));
        // Centred 0.01 above the end of the tube and in line with it, so the dark knob caps the
        // horn. If the tube's end moves, move this as well.
        b.blob({0.06f * side, 4.89f, 1.18f}, {0, 1, 0}, {0.035f, 0.035f, 0.03f}, 5, 3, solid(dark));
        LoftStyle ear;
        ear.sides = 4;
        const Ring earRings[] = {{{0.07f * side, 4.67f, 1.24f}, 0.03f, 0.015f},
                                 {{0.16f * side, 4.71f, 1.21f}, 0.035f, 0.012f},
                                 {{0.21f * side, 4.72f, 1.19f}, 0.0f, 0.0f}};
        b.loft(earRings, ear, solid(cream));
    });
    return b.finish();
}

}  // namespace sr::art::species
