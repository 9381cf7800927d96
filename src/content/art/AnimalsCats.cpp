// The predators: cheetah, lioness, tiger and hyena.

#include <cmath>

#include "content/art/Color.h"
#include "content/art/Markings.h"
#include "content/art/Noise.h"
#include "content/art/Rig.h"
#include "content/art/SpeciesBuilders.h"

namespace sr::art::species {
namespace {

/// Short rounded ears on top of a cat's head.
void roundEars(ModelBuilder& b, glm::vec3 leftBase, float radius, const Paint& paint) {
    // The callback gets -1 for the left side and 1 for the right. Multiplying by -side keeps
    // leftBase.x for the left ear and flips it for the right, so a base x of -0.05 gives ears at
    // -0.05 and 0.05.
    bothSides([&](float side) {
        const glm::vec3 base{leftBase.x * -side, leftBase.y, leftBase.z};
        // The centre is raised by 0.6 of the radius so the ear stands on its base point instead of
        // being centred on it; a radius of 0.028 lifts it by about 0.017.
        b.blob(base + glm::vec3(0.0f, radius * 0.6f, 0.0f), {0.0f, 1.0f, 0.0f}, {radius, radius * 0.35f, radius * 1.1f},
               5, 3, paint);
    });
}

/// Nose tip and eyes on a head, drawn as small dark blobs.
void faceDetails(ModelBuilder& b, glm::vec3 nose, float noseRadius, glm::vec3 leftEye, float eyeRadius, glm::vec3 color) {
    // The nose is wider than it is high (1.2 against 0.8 of the radius). Both nose and eyes go to
    // whichever part is current, so the caller must select the head first.
    b.blob(nose, {0, 0, 1}, {noseRadius * 1.2f, noseRadius * 0.8f, noseRadius}, 5, 2, solid(color));
    bothSides([&](float side) {
        b.blob({leftEye.x * -side, leftEye.y, leftEye.z}, {0, 0, 1}, {eyeRadius, eyeRadius, eyeRadius}, 4, 2, solid(color));
    });
}

}  // namespace

// Fills a QuadrupedShape with ring tables, leg sizes and paints, lets buildQuadruped turn it into
// parts, then adds spots, ears and face part by part. The +z direction points to the head, +y is
// up and x is 0 on the middle line. The other cats and the hyena follow the same path.
render::Model cheetah(std::uint64_t seed) {
    ModelBuilder b("cheetah", seed);
    const glm::vec3 tan = rgb(0xD9A45A);
    const glm::vec3 spot = rgb(0x2A1F18);
    const glm::vec3 belly = rgb(0xF0E2C4);
    const Paint coat = countershade(solid(tan), belly, -0.5f);

    QuadrupedShape s;
    // Each row is z, centre height, half width and half height, from rump to chest. The half
    // height goes from 0.13 at z -0.30 to 0.19 at z 0.28, which gives the thin waist and deep
    // chest.
    s.body = ringsAlongZ({{-0.58f, 0.68f, 0.08f, 0.09f},
                          {-0.52f, 0.70f, 0.13f, 0.14f},
                          {-0.30f, 0.67f, 0.13f, 0.13f},
                          {0.00f, 0.66f, 0.14f, 0.16f},
                          {0.28f, 0.68f, 0.15f, 0.19f},
                          {0.45f, 0.72f, 0.125f, 0.16f},
                          {0.55f, 0.75f, 0.08f, 0.1f}});
    s.bodyStep = 0.1f;
    s.bodyPaint = coat;
    s.neck = {{{0.0f, 0.77f, 0.45f}, 0.08f, 0.1f}, {{0.0f, 0.83f, 0.58f}, 0.065f, 0.075f}};
    s.neckSides = 7;
    // The first head ring sits at z 0.55, behind the neck's last ring at 0.58, so the two parts
    // overlap and no gap shows at the joint.
    s.head = {{{0.0f, 0.84f, 0.55f}, 0.065f, 0.065f},
              {{0.0f, 0.86f, 0.62f}, 0.08f, 0.075f},
              {{0.0f, 0.83f, 0.71f}, 0.055f, 0.05f},
              {{0.0f, 0.81f, 0.75f}, 0.032f, 0.03f}};
    s.headStep = 0.04f;
    // Spotted head with the black "tear" lines from eye to mouth.
    s.headPaint = [=](const glm::vec3& p, const glm::vec3& n) {
        // A tear line needs a sideways-facing surface with |x| between 0.028 and 0.056, in front
        // of z 0.66 and below y 0.87, just under the eye at 0.875. For example x = 0.05 is 0.008
        // away from 0.042 and is painted. This test comes first, so the line also wins over the
        // pale underside.
        if (std::fabs(n.x) > 0.45f && std::fabs(std::fabs(p.x) - 0.042f) < 0.014f && p.z > 0.66f && p.y < 0.87f) return spot;
        return n.y < -0.4f ? belly : tan;
    };
    // Only the left hip is given, with negative x; buildQuadruped returns left and right legs made
    // from the same values.
    s.front = {.hip = {-0.08f, 0.68f, 0.35f}, .topHalfWidth = 0.05f, .topHalfDepth = 0.08f, .kneeHeight = 0.3f,
               .kneeHalf = 0.03f, .shinHalf = 0.024f, .footHalf = 0.03f, .footHeight = 0.025f, .pawLength = 0.06f};
    // The negative kneeForward sets the hind joint back from the leg's line, towards the tail, as
    // a cat's hock is.
    s.back = {.hip = {-0.08f, 0.66f, -0.45f}, .topHalfWidth = 0.07f, .topHalfDepth = 0.11f, .kneeHeight = 0.32f,
              .kneeHalf = 0.03f, .shinHalf = 0.024f, .footHalf = 0.03f, .footHeight = 0.025f, .kneeForward = -0.08f,
              .pawLength = 0.06f};
    s.legPaint = solid(tan);
    s.footPaint = solid(tan);
    // Each row is x, y, z and one radius. The closing radius of 0 brings the tail to a point, so
    // it needs no end face.
    s.tail = roundRings({{0.0f, 0.74f, -0.56f, 0.03f},
                         {0.0f, 0.62f, -0.78f, 0.027f},
                         {0.0f, 0.48f, -0.98f, 0.022f},
                         {0.0f, 0.42f, -1.18f, 0.018f},
                         {0.0f, 0.42f, -1.22f, 0.0f}});
    s.tailStep = 0.1f;
    // Spotted, then black rings and a white tip.
    s.tailPaint = [=](const glm::vec3& p, const glm::vec3&) {
        // The tip is tested first because it also satisfies the ring test below.
        if (p.z < -1.17f) return belly;
        // Bands repeat every 0.08 with the first half dark: z -0.98 leaves 0.02 and is dark, z
        // -1.02 leaves 0.06 and is tan. The sign is flipped because fmod of a negative z would be
        // negative or zero, always under 0.04.
        if (p.z < -0.95f) return std::fmod(-p.z, 0.08f) < 0.04f ? spot : tan;
        return tan;
    };
    // This must come before any usePart call below, since the part indices come from its result.
    const QuadrupedParts parts = buildQuadruped(b, s);
    // Solid black spots all over, smaller on the legs and face.
    const auto onFur = [](const glm::vec3&, const glm::vec3& n) { return n.y > -0.45f; };
    // usePart chooses the part that receives the decals and shapes that follow, so each group of
    // spots belongs to the part it lies on.
    b.usePart(parts.body);
    // The onFur filter rejects faces turned well downwards, which keeps the pale belly free of
    // spots. Spacing is at least twice the radius in all four scatter calls here, such as 0.056
    // for 0.028; scale both together.
    b.scatterDecals({.count = 80, .radius = 0.028f, .spacing = 0.056f, .color = spot}, onFur);
    b.usePart(parts.neck);
    b.scatterDecals({.count = 16, .radius = 0.02f, .spacing = 0.045f, .color = spot}, onFur);
    for (int leg : {parts.legFrontLeft, parts.legFrontRight, parts.legBackLeft, parts.legBackRight}) {
        b.usePart(leg);
        // The height limit of 0.12 keeps the spots off the feet and lowest part of the legs.
        b.scatterDecals({.count = 9, .radius = 0.014f, .spacing = 0.04f, .color = spot, .sides = 4},
                        [](const glm::vec3& p, const glm::vec3&) { return p.y > 0.12f; });
    }
    b.usePart(parts.tail);
    // Spots stop at z -0.92, shortly before the painted rings begin at -0.95, so the two patterns
    // do not mix.
    b.scatterDecals({.count = 8, .radius = 0.016f, .spacing = 0.05f, .color = spot, .sides = 4},
                    [](const glm::vec3& p, const glm::vec3&) { return p.z > -0.92f; });
    // Without this switch the ears and face would be attached to the tail, the part used last.
    b.usePart(parts.head);
    roundEars(b, {-0.05f, 0.9f, 0.6f}, 0.028f, solid(shade(tan, 0.8f)));
    faceDetails(b, {0.0f, 0.83f, 0.765f}, 0.013f, {-0.038f, 0.875f, 0.69f}, 0.01f, spot);
    return b.finish();
}

// The same path as the cheetah without any decals, so all markings come from the paint functions.
// Neck and leg paints and the body step are not set here and keep the defaults of QuadrupedShape.
render::Model lioness(std::uint64_t seed) {
    ModelBuilder b("lioness", seed);
    const glm::vec3 tawny = rgb(0xC99A5B);
    const glm::vec3 belly = rgb(0xE6CFA0);
    const glm::vec3 dark = rgb(0x4A3222);
    const Paint coat = countershade(solid(tawny), belly, -0.5f);

    QuadrupedShape s;
    s.body = ringsAlongZ({{-0.78f, 0.82f, 0.12f, 0.13f},
                          {-0.70f, 0.84f, 0.19f, 0.21f},
                          {-0.40f, 0.80f, 0.20f, 0.19f},
                          {0.00f, 0.80f, 0.21f, 0.22f},
                          {0.35f, 0.84f, 0.22f, 0.25f},
                          {0.58f, 0.88f, 0.18f, 0.22f},
                          {0.70f, 0.90f, 0.10f, 0.14f}});
    s.bodyPaint = coat;
    s.neck = {{{0.0f, 0.93f, 0.58f}, 0.13f, 0.16f}, {{0.0f, 0.99f, 0.78f}, 0.1f, 0.12f}};
    s.head = {{{0.0f, 1.0f, 0.73f}, 0.11f, 0.11f},
              {{0.0f, 1.02f, 0.85f}, 0.13f, 0.13f},
              {{0.0f, 0.97f, 0.98f}, 0.09f, 0.085f},
              {{0.0f, 0.94f, 1.05f}, 0.065f, 0.055f}};
    s.headStep = 0.05f;
    s.headPaint = [=](const glm::vec3& p, const glm::vec3& n) {
        // In front of z 0.97 even sideways faces turn pale, while further back only faces turned
        // down do. A face with n.y of 0 is pale at z 1.0 but tawny at z 0.9.
        if (p.z > 0.97f && n.y < 0.2f) return belly;  // pale muzzle
        return n.y < -0.4f ? belly : tawny;
    };
    s.front = {.hip = {-0.12f, 0.82f, 0.48f}, .topHalfWidth = 0.095f, .topHalfDepth = 0.15f, .kneeHeight = 0.38f,
               .kneeHalf = 0.058f, .shinHalf = 0.05f, .footHalf = 0.06f, .footHeight = 0.03f, .pawLength = 0.1f};
    s.back = {.hip = {-0.12f, 0.80f, -0.58f}, .topHalfWidth = 0.115f, .topHalfDepth = 0.19f, .kneeHeight = 0.38f,
              .kneeHalf = 0.055f, .shinHalf = 0.048f, .footHalf = 0.06f, .footHeight = 0.03f, .kneeForward = -0.1f,
              .pawLength = 0.1f};
    s.footPaint = solid(belly);
    // The radius grows from 0.025 to 0.06 at z -1.42 before closing at 0, which forms the tuft.
    s.tail = roundRings({{0.0f, 0.92f, -0.76f, 0.035f},
                         {0.0f, 0.75f, -1.0f, 0.03f},
                         {0.0f, 0.55f, -1.25f, 0.025f},
                         {0.0f, 0.5f, -1.42f, 0.06f},
                         {0.0f, 0.5f, -1.55f, 0.0f}});
    // The dark colour starts at -1.36, a little before the widest tuft ring at -1.42, so the whole
    // swelling is dark.
    s.tailPaint = [=](const glm::vec3& p, const glm::vec3&) { return p.z < -1.36f ? dark : tawny; };
    const QuadrupedParts parts = buildQuadruped(b, s);
    b.usePart(parts.head);
    roundEars(b, {-0.08f, 1.11f, 0.79f}, 0.037f, solid(shade(tawny, 0.85f)));
    faceDetails(b, {0.0f, 0.96f, 1.06f}, 0.02f, {-0.055f, 1.05f, 0.94f}, 0.013f, dark);
    return b.finish();
}

// Stripes are painted per face, so they depend on how the mesh is cut: step, align direction and
// stripe period have to be changed together for the body and for the legs.
render::Model tiger(std::uint64_t seed) {
    ModelBuilder b("Tiger", seed);
    const glm::vec3 orange = rgb(0xE07A2A);
    const glm::vec3 stripe = rgb(0x1C1410);
    const glm::vec3 white = rgb(0xF3EBDD);
    // Only the low 32 bits of the seed matter here, and the unsigned arithmetic wraps on overflow.
    // A seed of 2 gives 43, and the same seed breaks the same stripes.
    const auto breakSeed = static_cast<std::uint32_t>(seed) * 17u + 9u;
    // One face row in three is a stripe; smooth noise breaks some of them
    // so they read as a tiger's brush strokes rather than a barcode.
    auto striped = [=](glm::vec3 axis, float period) {
        const Paint bandsPaint = bands(solid(orange), stripe, axis, period, 0.34f);
        // The returned paint holds copies of the band paint, colours and seed, so it stays valid
        // after striped returns.
        return Paint([=](const glm::vec3& p, const glm::vec3& n) {
            if (n.y < -0.5f) return white;
            const glm::vec3 c = bandsPaint(p, n);
            // This exact comparison works only while bands hands back the stripe colour unblended;
            // a mixed colour would pass straight through and never be broken up.
            if (c != stripe) return c;
            // The noise position is scaled by 6 in height but 2 along x and z, so gaps change
            // faster up and down a stripe than along the body. Values of 0.3 or less turn back to
            // orange.
            return valueNoise(p * glm::vec3(2.0f, 6.0f, 2.0f), breakSeed) > 0.3f ? stripe : orange;
        });
    };

    QuadrupedShape s;
    s.body = ringsAlongZ({{-0.92f, 0.84f, 0.14f, 0.15f},
                          {-0.82f, 0.86f, 0.22f, 0.23f},
                          {-0.45f, 0.82f, 0.23f, 0.22f},
                          {0.00f, 0.82f, 0.24f, 0.24f},
                          {0.40f, 0.86f, 0.25f, 0.27f},
                          {0.68f, 0.90f, 0.20f, 0.24f},
                          {0.82f, 0.92f, 0.11f, 0.15f}});
    // The step is a third of the 0.24 period used for the body paint, which yields the one striped
    // row in three.
    s.bodyStep = 0.08f;
    s.bodySides = 9;
    s.bodyAlign = {0.0f, 0.0f, 1.0f};
    // Reads bodyAlign, so that must be set first; stripes and face rows then share the same axis.
    s.bodyPaint = striped(s.bodyAlign, 0.24f);
    s.neck = {{{0.0f, 0.96f, 0.68f}, 0.15f, 0.18f}, {{0.0f, 1.01f, 0.9f}, 0.12f, 0.14f}};
    s.neckPaint = countershade(solid(orange), white, -0.4f);
    s.head = {{{0.0f, 1.02f, 0.86f}, 0.12f, 0.12f},
              {{0.0f, 1.03f, 0.97f}, 0.14f, 0.13f},
              {{0.0f, 0.98f, 1.1f}, 0.095f, 0.085f},
              {{0.0f, 0.95f, 1.17f}, 0.065f, 0.055f}};
    s.headStep = 0.05f;
    s.headPaint = [=](const glm::vec3& p, const glm::vec3& n) {
        // The underside of the head is white everywhere, and beyond z 1.1 the white climbs to
        // faces that look slightly upwards.
        if (n.y < -0.3f || (p.z > 1.1f && n.y < 0.3f)) return white;  // white muzzle and chin
        // Adding 0.01 centres one line on the middle of the head: |x| below 0.01 is dark, then
        // 0.05 to 0.07. At x = 0.03 the remainder is 0.04, so it stays orange.
        if (n.y > 0.5f && std::fmod(std::fabs(p.x) + 0.01f, 0.06f) < 0.02f) return stripe;  // forehead lines
        return orange;
    };
    s.front = {.hip = {-0.14f, 0.84f, 0.55f}, .topHalfWidth = 0.09f, .topHalfDepth = 0.14f, .kneeHeight = 0.4f,
               .kneeHalf = 0.055f, .shinHalf = 0.048f, .footHalf = 0.06f, .footHeight = 0.035f, .pawLength = 0.11f};
    s.back = {.hip = {-0.14f, 0.82f, -0.7f}, .topHalfWidth = 0.11f, .topHalfDepth = 0.17f, .kneeHeight = 0.4f,
              .kneeHalf = 0.055f, .shinHalf = 0.048f, .footHalf = 0.06f, .footHeight = 0.035f, .kneeForward = -0.11f,
              .pawLength = 0.11f};
    // The legs keep the same one-in-three ratio as the body, 0.1 against a period of 0.3, but
    // along the height.
    s.legStep = 0.1f;
    s.legAlign = {0.0f, 1.0f, 0.0f};
    s.legPaint = striped(s.legAlign, 0.3f);
    s.footPaint = solid(white);
    s.tail = roundRings({{0.0f, 0.94f, -0.9f, 0.045f},
                         {0.0f, 0.78f, -1.15f, 0.04f},
                         {0.0f, 0.58f, -1.42f, 0.035f},
                         {0.0f, 0.52f, -1.7f, 0.03f},
                         {0.0f, 0.54f, -1.78f, 0.0f}});
    // The step is half the 0.2 stripe period, so dark and orange rows can alternate along the
    // tail.
    s.tailStep = 0.1f;
    s.tailAlign = {0.0f, 0.0f, 1.0f};
    s.tailPaint = [=](const glm::vec3& p, const glm::vec3&) {
        // The condition joins both tests before choosing a colour: everything past -1.66 is dark,
        // and before that z -1.25 leaves 0.05 and is dark while -1.35 leaves 0.15 and is orange.
        return p.z < -1.66f || std::fmod(-p.z, 0.2f) < 0.1f ? stripe : orange;
    };
    const QuadrupedParts parts = buildQuadruped(b, s);
    b.usePart(parts.head);
    roundEars(b, {-0.09f, 1.13f, 0.92f}, 0.04f, solid(stripe));
    faceDetails(b, {0.0f, 0.98f, 1.18f}, 0.022f, {-0.06f, 1.07f, 1.06f}, 0.015f, stripe);
    return b.finish();
}

// Builds the sloping body first, then adds flank spots, a crest on the neck, and ears and face on
// the head.
render::Model hyena(std::uint64_t seed) {
    ModelBuilder b("Hyena", seed);
    const glm::vec3 fur = rgb(0xB59F78);
    const glm::vec3 spot = rgb(0x4A3A2A);
    const glm::vec3 dark = rgb(0x2B2320);
    const Paint coat = countershade(solid(fur), shade(fur, 1.15f), -0.6f);

    QuadrupedShape s;
    // The back falls from high shoulders to low hips.
    s.body = ringsAlongZ({{-0.55f, 0.60f, 0.10f, 0.11f},
                          {-0.48f, 0.62f, 0.16f, 0.16f},
                          {-0.25f, 0.64f, 0.18f, 0.18f},
                          {0.05f, 0.70f, 0.19f, 0.21f},
                          {0.32f, 0.78f, 0.19f, 0.24f},
                          {0.48f, 0.82f, 0.15f, 0.21f},
                          {0.56f, 0.84f, 0.09f, 0.13f}});
    s.bodyStep = 0.1f;
    s.bodyPaint = coat;
    s.neck = {{{0.0f, 0.88f, 0.45f}, 0.13f, 0.16f}, {{0.0f, 0.91f, 0.62f}, 0.1f, 0.12f}};
    s.neckPaint = coat;
    s.head = {{{0.0f, 0.93f, 0.59f}, 0.11f, 0.11f},
              {{0.0f, 0.92f, 0.7f}, 0.125f, 0.115f},
              {{0.0f, 0.86f, 0.82f}, 0.085f, 0.08f},
              {{0.0f, 0.83f, 0.9f}, 0.06f, 0.055f}};
    s.headStep = 0.05f;
    s.headPaint = [=](const glm::vec3& p, const glm::vec3&) { return p.z > 0.8f ? dark : fur; };
    // The front hip is at 0.8 and the hind one at 0.6, matching the slope of the body rings;
    // change them along with the body.
    s.front = {.hip = {-0.1f, 0.8f, 0.38f}, .topHalfWidth = 0.07f, .topHalfDepth = 0.1f, .kneeHeight = 0.38f,
               .kneeHalf = 0.04f, .shinHalf = 0.035f, .footHalf = 0.04f, .footHeight = 0.03f, .pawLength = 0.06f};
    s.back = {.hip = {-0.1f, 0.6f, -0.42f}, .topHalfWidth = 0.08f, .topHalfDepth = 0.12f, .kneeHeight = 0.3f,
              .kneeHalf = 0.04f, .shinHalf = 0.035f, .footHalf = 0.04f, .footHeight = 0.03f, .kneeForward = -0.07f,
              .pawLength = 0.06f};
    s.legPaint = solid(shade(fur, 0.95f));
    s.footPaint = solid(dark);
    s.tail = roundRings({{0.0f, 0.66f, -0.54f, 0.03f},
                         {0.0f, 0.5f, -0.64f, 0.035f},
                         {0.0f, 0.38f, -0.67f, 0.05f},
                         {0.0f, 0.3f, -0.67f, 0.0f}});
    s.tailStep = 0.08f;
    // The split goes by height because this tail hangs: its last two rings share z -0.67 and
    // differ only in y.
    s.tailPaint = splitAtHeight(0.47f, solid(dark), solid(fur));
    const QuadrupedParts parts = buildQuadruped(b, s);

    // Irregular dark spots on the flanks, haunches and legs.
    const auto onFlank = [](const glm::vec3&, const glm::vec3& n) { return n.y > -0.4f && n.y < 0.75f; };
    b.usePart(parts.body);
    // The onFlank filter shuts out faces looking mostly up as well as those looking down, so back
    // and belly stay plain and only the sides get spots.
    b.scatterDecals({.count = 38, .radius = 0.036f, .spacing = 0.09f, .color = spot, .sides = 6, .irregularity = 0.3f},
                    onFlank);
    for (int leg : {parts.legFrontLeft, parts.legFrontRight, parts.legBackLeft, parts.legBackRight}) {
        b.usePart(leg);
        b.scatterDecals({.count = 5, .radius = 0.02f, .spacing = 0.06f, .color = spot, .sides = 4},
                        [](const glm::vec3& p, const glm::vec3&) { return p.y > 0.2f; });
    }
    // A dark bristly crest along the neck and shoulders.
    b.usePart(parts.neck);
    // The crest is partly sunk into the body. At z 0.48 it tops out at 1.01 + 0.045 = 1.055, just
    // above the body's 0.82 + 0.21 = 1.03, so raising the shoulders would hide it.
    const std::vector<Ring> crest = {{{0.0f, 0.97f, 0.32f}, 0.015f, 0.035f},
                                     {{0.0f, 1.01f, 0.48f}, 0.015f, 0.045f},
                                     {{0.0f, 0.99f, 0.62f}, 0.012f, 0.03f}};
    LoftStyle crestStyle;
    crestStyle.sides = 4;
    b.loft(crest, crestStyle, solid(dark));
    b.usePart(parts.head);
    // Big round ears.
    bothSides([&](float side) {
        // The x here is positive, so it is multiplied by side directly, not by -side as in
        // roundEars.
        b.blob({0.075f * side, 1.03f, 0.64f}, {0, 1, 0}, {0.045f, 0.02f, 0.045f}, 6, 3, solid(shade(fur, 0.8f)));
    });
    faceDetails(b, {0.0f, 0.83f, 0.9f}, 0.02f, {-0.05f, 0.96f, 0.76f}, 0.012f, rgb(0x141010));
    return b.finish();
}

}  // namespace sr::art::species
