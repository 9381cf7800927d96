// The heavyweights: elephant, rhino, hippo and the dromedary camel.

#include <cmath>

#include "content/art/Color.h"
#include "content/art/Markings.h"
#include "content/art/Rig.h"
#include "content/art/SpeciesBuilders.h"

namespace sr::art::species {

// Builds body, legs, head and tail from a QuadrupedShape, then hangs the trunk and both ears on
// the head as separate parts. The order matters: addPart makes the new part current, so the head
// has to be selected again before more head details are added. The other animals here need no
// extra parts.
render::Model elephant(std::uint64_t seed) {
    ModelBuilder b("Elephant", seed);
    const glm::vec3 grey = rgb(0x8E8A84);
    const glm::vec3 ivory = rgb(0xEFE6CF);
    const glm::vec3 nails = rgb(0xB8AFA0);
    // The underside uses a darker shade of the same grey, not a pale belly colour.
    const Paint skin = countershade(solid(grey), shade(grey, 0.85f), -0.6f);

    QuadrupedShape s;
    // Rows give z, centre height, half width and half height. At z 0.30 the body spans 2.30 plus
    // or minus 1.00, so its belly is at 1.30 and its back at 3.30.
    s.body = ringsAlongZ({{-1.55f, 2.05f, 0.30f, 0.35f},
                          {-1.45f, 2.15f, 0.70f, 0.75f},
                          {-1.05f, 2.25f, 0.88f, 0.90f},
                          {-0.40f, 2.25f, 0.93f, 0.95f},
                          {0.30f, 2.30f, 0.93f, 1.00f},
                          {0.90f, 2.35f, 0.84f, 0.94f},
                          {1.30f, 2.35f, 0.60f, 0.70f},
                          {1.45f, 2.30f, 0.30f, 0.40f}});
    s.bodyStep = 0.35f;
    s.bodySides = 10;
    s.bodyPaint = skin;
    // No neck rings are given. The head starts at z 1.10, well inside the body that reaches 1.45,
    // and this overlap covers the joint.
    s.head = {{{0.0f, 2.80f, 1.10f}, 0.50f, 0.55f},
              {{0.0f, 2.80f, 1.45f}, 0.58f, 0.64f},
              {{0.0f, 2.55f, 1.85f}, 0.45f, 0.50f},
              {{0.0f, 2.22f, 2.02f}, 0.28f, 0.32f}};
    s.headStep = 0.25f;
    s.headSides = 9;
    s.headPaint = skin;
    s.front = {.hip = {-0.55f, 2.0f, 0.75f}, .topHalfWidth = 0.32f, .topHalfDepth = 0.38f, .kneeHeight = 0.9f,
               .kneeHalf = 0.27f, .shinHalf = 0.25f, .footHalf = 0.28f, .footHeight = 0.12f, .sides = 7};
    // The positive kneeForward puts the hind knee slightly in front, unlike the rhino and the
    // camel, which use negative values.
    s.back = {.hip = {-0.55f, 2.0f, -1.05f}, .topHalfWidth = 0.35f, .topHalfDepth = 0.45f, .kneeHeight = 0.95f,
              .kneeHalf = 0.27f, .shinHalf = 0.25f, .footHalf = 0.28f, .footHeight = 0.12f, .kneeForward = 0.05f,
              .sides = 7};
    s.legStep = 0.45f;
    s.legPaint = solid(grey);
    s.footPaint = solid(nails);
    s.tail = roundRings({{0.0f, 2.3f, -1.5f, 0.06f},
                         {0.0f, 1.8f, -1.68f, 0.045f},
                         {0.0f, 1.35f, -1.72f, 0.035f},
                         {0.0f, 1.2f, -1.72f, 0.06f},
                         {0.0f, 1.05f, -1.71f, 0.0f}});
    s.tailStep = 0.3f;
    // The split at 1.3 lies between the thin ring at 1.35 and the swollen one at 1.2, so the dark
    // colour covers just the tuft.
    s.tailPaint = splitAtHeight(1.3f, solid(rgb(0x2E2A28)), solid(grey));
    const QuadrupedParts parts = buildQuadruped(b, s);

    // The trunk hangs from the face almost to the ground, curling forward.
    const glm::vec3 trunkRoot{0.0f, 2.22f, 2.0f};
    // The trunk is a child of the head with its own origin at trunkRoot, so it follows the head
    // and can also turn by itself. What is lofted next belongs to it.
    b.addPart("trunk", parts.head, trunkRoot);
    // The first ring, at z 1.95, begins behind the head's front ring at 2.02, so the root is
    // buried in the face. The last two rings move forward from 2.3 to 2.42 with little drop, which
    // makes the curl.
    const std::vector<Ring> trunk = roundRings({{0.0f, 2.3f, 1.95f, 0.24f},
                                                {0.0f, 1.75f, 2.2f, 0.17f},
                                                {0.0f, 1.15f, 2.28f, 0.13f},
                                                {0.0f, 0.62f, 2.22f, 0.1f},
                                                {0.0f, 0.36f, 2.3f, 0.08f},
                                                {0.0f, 0.3f, 2.42f, 0.07f}});
    LoftStyle trunkStyle;
    trunkStyle.sides = 8;
    // The start of the trunk is hidden inside the head, so closing it would only add faces nobody
    // sees.
    trunkStyle.capStart = false;
    b.loft(smoothRings(trunk, 0.3f), trunkStyle,
           bands(solid(grey), shade(grey, 0.82f), {0.0f, 1.0f, 0.0f}, 0.16f, 0.3f));

    // Leaves the trunk and returns to the head; otherwise tusks, eyes and the ears' shared setup
    // would start on the trunk.
    b.usePart(parts.head);
    bothSides([&](float side) {
        // Tusks sweep forward and up from beside the trunk.
        const std::vector<Ring> tusk = roundRings({{0.24f * side, 2.05f, 1.9f, 0.08f},
                                                   {0.3f * side, 1.62f, 2.25f, 0.065f},
                                                   {0.27f * side, 1.6f, 2.6f, 0.04f},
                                                   {0.24f * side, 1.72f, 2.78f, 0.0f}});
        LoftStyle tuskStyle;
        tuskStyle.sides = 6;
        // Smoothing adds rings between the four given ones, so the tusk bends gradually instead of
        // showing three straight pieces.
        b.loft(smoothRings(tusk, 0.15f), tuskStyle, solid(ivory));
        // Small eyes.
        b.blob({0.42f * side, 2.7f, 1.75f}, {0, 0, 1}, {0.04f, 0.04f, 0.04f}, 4, 2, solid(rgb(0x201A18)));
        // The great ears, each its own part so it can flap about its root.
        // Flared out and back from the side of the head.
        const glm::vec3 root{0.5f * side, 2.8f, 1.55f};
        // Points out to the side and back, about (0.76, 0, -0.65) on the right. Being of unit
        // length, it lets the offset below be given as a plain distance.
        const glm::vec3 spread = glm::normalize(glm::vec3(0.75f * side, 0.0f, -0.65f));
        // Negative side is the left, so the names are ear_l and ear_r. The root is the origin of
        // the part, and turning the ear happens about that point.
        b.addPart(side < 0.0f ? "ear_l" : "ear_r", parts.head, root);
        // The ear's centre lies 0.55 out along spread and 0.25 below the root, so the root ends up
        // near its inner edge and not in the middle. The last argument, at right angles to both up
        // and spread, orients the blob to the ear's own plane.
        b.blob(root + spread * 0.55f + glm::vec3(0.0f, -0.25f, 0.0f), {0.0f, 1.0f, 0.0f}, {0.06f, 0.6f, 0.75f}, 7, 6,
               [=](const glm::vec3& p, const glm::vec3& n) {
                   // Pinkish-grey inside (facing forward), grey outside.
                   (void)p;
                   (void)n;
                   return glm::mix(grey, rgb(0xB09088), 0.3f);
               },
               glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), spread));
        // Needed because the ear is now current: on the second pass the other tusk and eye would
        // otherwise be attached to the first ear and flap with it.
        b.usePart(parts.head);
    });
    return b.finish();
}

// The same path as the elephant without extra parts: horns, ears and eyes all go on the head and
// move with it. Neck, leg and tail paints are left at the defaults of QuadrupedShape.
render::Model rhino(std::uint64_t seed) {
    ModelBuilder b("Rhino", seed);
    const glm::vec3 grey = rgb(0x8C8478);
    const glm::vec3 horn = rgb(0x6E6658);
    const Paint skin = countershade(solid(grey), shade(grey, 0.85f), -0.6f);

    QuadrupedShape s;
    s.body = ringsAlongZ({{-1.40f, 1.10f, 0.20f, 0.25f},
                          {-1.30f, 1.15f, 0.50f, 0.50f},
                          {-0.95f, 1.20f, 0.60f, 0.57f},
                          {-0.30f, 1.15f, 0.63f, 0.58f},
                          {0.35f, 1.20f, 0.63f, 0.60f},
                          {0.85f, 1.28f, 0.56f, 0.58f},
                          {1.15f, 1.25f, 0.44f, 0.48f},
                          {1.30f, 1.18f, 0.25f, 0.30f}});
    s.bodyStep = 0.25f;
    // A higher roundness makes the cross-section squarer, as the 3.0 used for the lip of the head
    // shows.
    s.bodyRoundness = 2.4f;
    s.bodyPaint = skin;
    // The neck slopes down from 1.26 to 1.1 and the head goes on down to 0.66, which gives the
    // low, grazing pose. Moving one means moving the other.
    s.neck = {{{0.0f, 1.26f, 1.1f}, 0.40f, 0.45f}, {{0.0f, 1.1f, 1.45f}, 0.30f, 0.34f}};
    s.head = {{{0.0f, 1.12f, 1.38f}, 0.27f, 0.3f},
              {{0.0f, 0.97f, 1.68f}, 0.24f, 0.26f},
              {{0.0f, 0.76f, 1.94f}, 0.19f, 0.19f},
              {{0.0f, 0.66f, 2.06f}, 0.16f, 0.14f}};
    s.headStep = 0.15f;
    s.headRoundness = 3.0f;  // the square lip of a grazer
    s.headPaint = skin;
    s.front = {.hip = {-0.4f, 1.05f, 0.8f}, .topHalfWidth = 0.22f, .topHalfDepth = 0.27f, .kneeHeight = 0.42f,
               .kneeHalf = 0.15f, .shinHalf = 0.13f, .footHalf = 0.14f, .footHeight = 0.06f, .sides = 7};
    s.back = {.hip = {-0.4f, 1.05f, -0.9f}, .topHalfWidth = 0.22f, .topHalfDepth = 0.3f, .kneeHeight = 0.5f,
              .kneeHalf = 0.15f, .shinHalf = 0.13f, .footHalf = 0.14f, .footHeight = 0.06f, .kneeForward = -0.08f,
              .sides = 7};
    s.legStep = 0.3f;
    s.footPaint = solid(shade(grey, 0.6f));
    s.tail = roundRings({{0.0f, 1.4f, -1.38f, 0.04f}, {0.0f, 1.0f, -1.5f, 0.03f}, {0.0f, 0.88f, -1.5f, 0.05f},
                         {0.0f, 0.8f, -1.5f, 0.0f}});
    s.tailStep = 0.3f;
    const QuadrupedParts parts = buildQuadruped(b, s);

    b.usePart(parts.head);
    // One style serves both horns, so a change of sides affects the two alike.
    LoftStyle hornStyle;
    hornStyle.sides = 6;
    // The long front horn curves back a little; a shorter one behind it.
    const std::vector<Ring> front = roundRings({{0.0f, 0.86f, 1.92f, 0.15f},
                                                {0.0f, 1.2f, 2.04f, 0.085f},
                                                {0.0f, 1.5f, 1.96f, 0.03f},
                                                {0.0f, 1.58f, 1.9f, 0.0f}});
    // The base ring at y 0.86 is below the top of the head there, about 0.95, so the horn grows
    // out of the skin without a gap.
    b.loft(smoothRings(front, 0.12f), hornStyle, solid(horn));
    // A straight cone is enough for the small horn: its radius runs from 0.11 to 0 over a height
    // of 0.3, against 0.72 for the front horn. Its base is sunk in the head as well.
    b.tube({0.0f, 1.02f, 1.66f}, {0.0f, 1.32f, 1.62f}, 0.11f, 0.0f, hornStyle, solid(horn));
    bothSides([&](float side) {
        LoftStyle ear;
        ear.sides = 5;
        // The ear narrows from 0.07 to 0.025 while leaning outwards and slightly back, from x 0.15
        // to 0.23.
        b.tube({0.15f * side, 1.33f, 1.45f}, {0.23f * side, 1.56f, 1.40f}, 0.07f, 0.025f, ear, solid(grey));
        b.blob({0.22f * side, 1.05f, 1.62f}, {0, 0, 1}, {0.03f, 0.03f, 0.03f}, 4, 2, solid(rgb(0x201A18)));
    });
    return b.finish();
}

// A wide body on short legs, with the head joined directly to it. Eyes, ears, nostrils and teeth
// are added afterwards to the head part, mirrored by side.
render::Model hippo(std::uint64_t seed) {
    ModelBuilder b("Hippo", seed);
    const glm::vec3 hide = rgb(0x8A6E70);
    const glm::vec3 pink = rgb(0xC7958A);
    const Paint skin = countershade(solid(hide), pink, -0.45f);

    QuadrupedShape s;
    s.body = ringsAlongZ({{-1.45f, 0.98f, 0.30f, 0.30f},
                          {-1.35f, 1.02f, 0.62f, 0.56f},
                          {-1.00f, 1.04f, 0.78f, 0.64f},
                          {-0.30f, 1.02f, 0.84f, 0.66f},
                          {0.40f, 1.04f, 0.84f, 0.66f},
                          {0.95f, 1.06f, 0.77f, 0.63f},
                          {1.25f, 1.08f, 0.60f, 0.52f},
                          {1.40f, 1.10f, 0.35f, 0.33f}});
    s.bodyStep = 0.3f;
    s.bodyRoundness = 2.8f;  // a barrel
    s.bodyPaint = skin;
    // The half width falls to 0.34 at z 1.95 and widens again to 0.46 at 2.15, which separates the
    // broad muzzle from the skull. As with the elephant, there is no neck; the head begins inside
    // the body.
    s.head = {{{0.0f, 1.18f, 1.30f}, 0.50f, 0.46f},
              {{0.0f, 1.18f, 1.65f}, 0.44f, 0.40f},
              {{0.0f, 1.03f, 1.95f}, 0.34f, 0.29f},
              {{0.0f, 0.95f, 2.15f}, 0.46f, 0.34f},
              {{0.0f, 0.93f, 2.33f}, 0.44f, 0.31f},
              {{0.0f, 0.91f, 2.42f}, 0.30f, 0.2f}};
    s.headStep = 0.15f;
    s.headSides = 9;
    s.headRoundness = 2.6f;
    s.headPaint = [=](const glm::vec3& p, const glm::vec3& n) {
        // On the muzzle every downward face is pink, while behind z 2.05 only steep ones are. With
        // n.y at -0.2 the colour is pink at z 2.2 and hide at 1.8.
        if (p.z > 2.05f && n.y < 0.0f) return pink;
        return n.y < -0.5f ? pink : hide;
    };
    // The hip at 0.75 is inside the barrel, whose underside is at about 1.04 - 0.66 = 0.38, so
    // only the lower part of the leg shows.
    s.front = {.hip = {-0.5f, 0.75f, 0.85f}, .topHalfWidth = 0.22f, .topHalfDepth = 0.25f, .kneeHeight = 0.3f,
               .kneeHalf = 0.18f, .shinHalf = 0.16f, .footHalf = 0.17f, .footHeight = 0.05f, .sides = 7};
    s.back = {.hip = {-0.5f, 0.75f, -0.95f}, .topHalfWidth = 0.22f, .topHalfDepth = 0.25f, .kneeHeight = 0.3f,
              .kneeHalf = 0.18f, .shinHalf = 0.16f, .footHalf = 0.17f, .footHeight = 0.05f, .sides = 7};
    s.legStep = 0.3f;
    s.legPaint = solid(hide);
    s.footPaint = solid(shade(hide, 0.6f));
    s.tail = roundRings({{0.0f, 1.05f, -1.43f, 0.06f}, {0.0f, 0.85f, -1.55f, 0.03f}, {0.0f, 0.75f, -1.56f, 0.0f}});
    const QuadrupedParts parts = buildQuadruped(b, s);

    b.usePart(parts.head);
    bothSides([&](float side) {
        // Eyes, ears and nostrils sit on top, above the waterline.
        b.blob({0.27f * side, 1.52f, 1.58f}, {0, 0, 1}, {0.08f, 0.07f, 0.08f}, 5, 3, solid(hide));
        // The dark eye is offset from the centre of its skin-coloured bump by about the bump's own
        // size, so it shows at the surface; move the two together.
        b.blob({0.32f * side, 1.56f, 1.62f}, {0, 0, 1}, {0.025f, 0.03f, 0.03f}, 4, 2, solid(rgb(0x201A18)));
        LoftStyle ear;
        ear.sides = 4;
        b.tube({0.3f * side, 1.52f, 1.42f}, {0.34f * side, 1.66f, 1.4f}, 0.05f, 0.02f, ear, solid(hide));
        // The nostrils are raised bumps in the hide colour, not dark holes.
        b.blob({0.2f * side, 1.22f, 2.3f}, {0, 0, 1}, {0.08f, 0.06f, 0.08f}, 5, 3, solid(hide));
        // Tusk-like teeth at the corners of the mouth.
        LoftStyle tooth;
        tooth.sides = 4;
        // The radius reaches 0 at the higher end, so the tooth points upwards.
        b.tube({0.36f * side, 0.72f, 2.3f}, {0.38f * side, 0.86f, 2.33f}, 0.035f, 0.0f, tooth, solid(rgb(0xEDE3C8)));
    });
    return b.finish();
}

// After the basic quadruped, the hump is lofted onto the body part and the ears and eyes onto the
// head part.
render::Model dromader(std::uint64_t seed) {
    ModelBuilder b("Dromader", seed);
    const glm::vec3 sand = rgb(0xC9A26B);
    const glm::vec3 dark = rgb(0x7A5A36);
    const Paint coat = countershade(solid(sand), shade(sand, 1.12f), -0.6f);

    QuadrupedShape s;
    s.body = ringsAlongZ({{-0.85f, 1.55f, 0.12f, 0.14f},
                          {-0.75f, 1.60f, 0.28f, 0.30f},
                          {-0.45f, 1.58f, 0.34f, 0.35f},
                          {0.00f, 1.55f, 0.35f, 0.35f},
                          {0.40f, 1.60f, 0.33f, 0.37f},
                          {0.70f, 1.62f, 0.26f, 0.31f},
                          {0.85f, 1.62f, 0.14f, 0.18f}});
    s.bodySides = 9;
    s.bodyPaint = coat;
    // The neck dips forward and down, then rises to carry the head high.
    s.neck = {{{0.0f, 1.72f, 0.62f}, 0.16f, 0.25f},
              {{0.0f, 1.62f, 0.95f}, 0.12f, 0.16f},
              {{0.0f, 1.76f, 1.2f}, 0.09f, 0.12f},
              {{0.0f, 2.1f, 1.34f}, 0.08f, 0.1f},
              {{0.0f, 2.34f, 1.37f}, 0.075f, 0.09f}};
    // The neck has five rings in an S-like curve, so it gets a fine step of its own to keep the
    // bend smooth.
    s.neckStep = 0.12f;
    s.neckSides = 7;
    // The head's first ring at z 1.3 is behind the top of the neck at 1.37, and their heights
    // nearly match, so the parts overlap.
    s.head = {{{0.0f, 2.38f, 1.3f}, 0.08f, 0.09f},
              {{0.0f, 2.41f, 1.44f}, 0.09f, 0.1f},
              {{0.0f, 2.33f, 1.64f}, 0.065f, 0.07f},
              {{0.0f, 2.29f, 1.72f}, 0.05f, 0.05f}};
    s.headPaint = [=](const glm::vec3& p, const glm::vec3&) { return p.z > 1.66f ? dark : sand; };
    // The foot's half size of 0.09 is twice the shin's 0.045, giving the broad pad under a thin
    // leg.
    s.front = {.hip = {-0.16f, 1.5f, 0.55f}, .topHalfWidth = 0.09f, .topHalfDepth = 0.14f, .kneeHeight = 0.72f,
               .kneeHalf = 0.07f, .shinHalf = 0.045f, .footHalf = 0.09f, .footHeight = 0.05f};
    s.back = {.hip = {-0.17f, 1.5f, -0.6f}, .topHalfWidth = 0.12f, .topHalfDepth = 0.2f, .kneeHeight = 0.72f,
              .kneeHalf = 0.065f, .shinHalf = 0.045f, .footHalf = 0.09f, .footHeight = 0.05f, .kneeForward = -0.12f};
    s.legStep = 0.2f;
    s.legPaint = solid(sand);
    s.footPaint = solid(dark);
    s.tail = roundRings({{0.0f, 1.66f, -0.84f, 0.04f}, {0.0f, 1.3f, -0.92f, 0.025f}, {0.0f, 1.15f, -0.92f, 0.04f},
                         {0.0f, 1.05f, -0.91f, 0.0f}});
    s.tailPaint = splitAtHeight(1.25f, solid(dark), solid(sand));
    const QuadrupedParts parts = buildQuadruped(b, s);

    // The one hump, high over the middle of the back.
    b.usePart(parts.body);
    // Both ends are buried in the back and only the middle rises. At z -0.5 the hump reaches 1.87,
    // under the body's 1.93 or so; at z 0.05 it reaches 2.22, over about 1.90. Lowering the back
    // would expose the ends.
    const std::vector<Ring> hump = ringsAlongZ({{-0.5f, 1.82f, 0.08f, 0.05f},
                                                {-0.25f, 1.94f, 0.27f, 0.2f},
                                                {0.05f, 1.99f, 0.29f, 0.23f},
                                                {0.3f, 1.92f, 0.25f, 0.16f},
                                                {0.5f, 1.82f, 0.08f, 0.05f}});
    LoftStyle humpStyle;
    humpStyle.sides = 8;
    // Using the body's own coat paint keeps the hump from standing out in colour where it meets
    // the back.
    b.loft(smoothRings(hump, 0.15f), humpStyle, coat);
    b.usePart(parts.head);
    bothSides([&](float side) {
        LoftStyle ear;
        ear.sides = 4;
        // The ears taper to a point, as the end radius is 0, and have only four sides because they
        // are so small.
        b.tube({0.06f * side, 2.47f, 1.33f}, {0.08f * side, 2.55f, 1.31f}, 0.025f, 0.0f, ear, solid(sand));
        b.blob({0.075f * side, 2.46f, 1.5f}, {0, 0, 1}, {0.015f, 0.015f, 0.015f}, 4, 2, solid(rgb(0x201A18)));
    });
    return b.finish();
}

}  // namespace sr::art::species
