/*
 * Builds the seated hunter and the weapons as render models out of lofts, tubes, blobs and boxes.
 * Apart from the bullet, which comes ready made from the renderer, each model starts with a seeded
 * ModelBuilder, opens a part with addPart, adds the shapes that belong to it, opens the next part
 * if there is one, and ends with finish. The root has to be opened first, because later parts name
 * index 0 as their parent. Shape coordinates are in model space, not offsets from the part's
 * pivot. rifleMuzzle and kArrowLength feed the geometry too, so callers and meshes agree on those
 * measures.
 */
#include "content/art/Rider.h"

#include "content/art/Color.h"
#include "content/art/Rig.h"

namespace sr::art {

// Heights count from the seat at y 0: the hat tops out at 0.96 and the boots hang to about -0.7.
// Neighbouring shapes overlap slightly instead of sharing vertices, so after moving one, check
// that it still sinks into the next.
render::Model buildRider(std::uint64_t seed) {
    ModelBuilder b("Rider", seed);
    const glm::vec3 shirt = rgb(0xC2A56E);
    const glm::vec3 vest = rgb(0x5E4A32);
    const glm::vec3 trousers = rgb(0x4A5A3A);
    const glm::vec3 boots = rgb(0x2E2118);
    const glm::vec3 skin = rgb(0xD9A07A);
    const glm::vec3 hat = rgb(0x8A6E45);
    const glm::vec3 band = rgb(0x3A2A1A);
    const glm::vec3 belt = rgb(0x2A1C12);

    // Torso, from the seat up to the base of the neck: trousers, belt, shirt
    // under an open vest.
    b.addPart("body", -1, {0.0f, 0.0f, 0.0f});
    // The paint below tests absolute heights, so moving a ring reshapes the body but leaves the
    // belt and vest lines where they were.
    const std::vector<Ring> torso = {{{0.0f, 0.02f, -0.03f}, 0.16f, 0.12f},
                                     {{0.0f, 0.14f, -0.02f}, 0.165f, 0.11f},
                                     {{0.0f, 0.22f, 0.0f}, 0.155f, 0.1f},
                                     {{0.0f, 0.42f, 0.01f}, 0.19f, 0.115f},
                                     {{0.0f, 0.55f, 0.0f}, 0.2f, 0.1f},
                                     {{0.0f, 0.62f, 0.0f}, 0.09f, 0.06f}};
    LoftStyle torsoStyle;
    torsoStyle.sides = 8;
    // The first matching test wins, from the bottom up: a point at y 0.15 fails the 0.12 test,
    // passes the 0.19 one and is belt whichever way it faces.
    b.loft(smoothRings(torso, 0.12f), torsoStyle, [=](const glm::vec3& p, const glm::vec3& n) {
        if (p.y < 0.12f) return trousers;
        if (p.y < 0.19f) return belt;
        // The vest covers the back and sides; the shirt shows down the front.
        if (n.z > 0.55f && std::abs(p.x) < 0.09f) return shirt;
        // Above 0.5 the normal decides: the upward-facing shoulder tops become shirt, while steep
        // sides at the same height stay vest.
        return p.y > 0.5f && n.y > 0.5f ? shirt : vest;
    });

    // Head with a wide-brimmed hat.
    b.addPart("head", 0, {0.0f, 0.6f, 0.0f});
    LoftStyle round;
    round.sides = 6;
    // The neck starts at 0.58, below the torso's last ring at 0.62, and ends at 0.7, inside the
    // head blob, whose underside is near 0.67. Both joints are hidden by this overlap.
    b.tube({0.0f, 0.58f, 0.0f}, {0.0f, 0.7f, 0.01f}, 0.05f, 0.05f, round, solid(skin));
    b.blob({0.0f, 0.77f, 0.015f}, {0, 1, 0}, {0.085f, 0.1f, 0.11f}, 8, 5, solid(skin), {1, 0, 0});
    b.blob({0.0f, 0.76f, 0.12f}, {0, 0, 1}, {0.015f, 0.02f, 0.025f}, 4, 2, solid(shade(skin, 0.9f)));
    bothSides([&](float side) {
        b.blob({0.035f * side, 0.79f, 0.1f}, {0, 0, 1}, {0.01f, 0.01f, 0.008f}, 4, 2, solid(rgb(0x201812)));
    });
    // Two equal rings 0.015 m apart make a thin, flat disc.
    const Ring brim[] = {{{0.0f, 0.845f, 0.0f}, 0.2f, 0.22f}, {{0.0f, 0.86f, 0.0f}, 0.2f, 0.22f}};
    LoftStyle brimStyle;
    brimStyle.sides = 12;
    brimStyle.sideHint = {1, 0, 0};
    b.loft(brim, brimStyle, solid(hat));
    const Ring crown[] = {{{0.0f, 0.85f, 0.0f}, 0.1f, 0.11f},
                          {{0.0f, 0.89f, 0.0f}, 0.1f, 0.11f},
                          {{0.0f, 0.96f, 0.0f}, 0.085f, 0.095f}};
    // The crown starts at 0.85, within the brim's thickness, so no gap shows. The colour changes
    // just under the middle ring at 0.89, which leaves the band on the short upright stretch below
    // it.
    b.loft(crown, brimStyle, [=](const glm::vec3& p, const glm::vec3&) { return p.y < 0.885f ? band : hat; });

    // Arms reaching forward to hold the reins or a weapon.
    bothSides([&](float side) {
        // The pivot lies 0.02 m under the arm's first ring, so the sleeve turns about a point
        // inside the shoulder.
        const glm::vec3 shoulder{0.2f * side, 0.53f, 0.0f};
        b.addPart(side < 0.0f ? "arm_l" : "arm_r", 0, shoulder);
        // Shoulder, elbow and wrist. Only X is multiplied by side, so both arms reach forward
        // alike.
        const std::vector<Ring> arm = roundRings({{0.2f * side, 0.55f, 0.0f, 0.055f},
                                                  {0.24f * side, 0.3f, 0.1f, 0.045f},
                                                  {0.17f * side, 0.27f, 0.34f, 0.036f}});
        LoftStyle sleeve;
        sleeve.sides = 6;
        b.loft(smoothRings(arm, 0.12f), sleeve, solid(shirt));
        b.blob({0.16f * side, 0.27f, 0.38f}, {0, 0, 1}, {0.035f, 0.04f, 0.05f}, 5, 3, solid(skin));
    });

    // Legs astride the horse, feet in the stirrups.
    bothSides([&](float side) {
        // A side of -1 gives negative X, which is the left; the part name must follow the same
        // sign.
        const glm::vec3 hip{0.1f * side, 0.06f, 0.0f};
        b.addPart(side < 0.0f ? "leg_l" : "leg_r", 0, hip);
        // The knee goes out to 0.3 and forward to clear the horse's flank, then the shin drops
        // almost straight at 0.36 while coming back under the knee.
        const std::vector<Ring> leg = roundRings({{0.1f * side, 0.08f, -0.01f, 0.085f},
                                                  {0.3f * side, -0.14f, 0.16f, 0.07f},
                                                  {0.35f * side, -0.22f, 0.2f, 0.06f},
                                                  {0.36f * side, -0.44f, 0.1f, 0.05f},
                                                  {0.36f * side, -0.62f, 0.04f, 0.045f}});
        LoftStyle trouserLeg;
        trouserLeg.sides = 6;
        // The boot top at -0.36 falls between the key rings at -0.22 and -0.44, so the 0.12 m
        // resampling decides how closely the colour edge can follow it.
        b.loft(smoothRings(leg, 0.12f), trouserLeg,
               [=](const glm::vec3& p, const glm::vec3&) { return p.y < -0.36f ? boots : trousers; });
        // The foot is centred at -0.66 with a half height of 0.04, so its top meets the end of the
        // leg at -0.62.
        b.blob({0.36f * side, -0.66f, 0.08f}, {0, 0, 1}, {0.045f, 0.04f, 0.12f}, 6, 3, solid(boots));
    });
    return b.finish();
}

// The barrel tube ends at this same point, so changing it moves the visible muzzle and the place
// shots start from together.
glm::vec3 rifleMuzzle() { return {0.0f, 0.035f, 0.78f}; }

render::Model buildRifle(std::uint64_t seed) {
    ModelBuilder b("Rifle", seed);
    const glm::vec3 wood = rgb(0x7A4322);
    const glm::vec3 metal = rgb(0x2A2A2E);
    const glm::vec3 brass = rgb(0xB8923A);
    b.addPart("body", -1, {0.0f, 0.0f, 0.0f});
    // Four sides started at 45 degrees put the corners on the diagonals, giving the stock flat
    // top, bottom and side faces.
    LoftStyle square;
    square.sides = 4;
    square.startAngleDegrees = 45.0f;
    square.roundness = 2.0f;
    // Stock: butt plate, comb, a slim grip and the fore-end under the barrel.
    const std::vector<Ring> stock = {{{0.0f, -0.06f, -0.42f}, 0.022f, 0.07f},
                                     {{0.0f, -0.03f, -0.2f}, 0.02f, 0.05f},
                                     {{0.0f, -0.01f, -0.02f}, 0.016f, 0.03f},
                                     {{0.0f, 0.01f, 0.08f}, 0.018f, 0.026f},
                                     {{0.0f, 0.015f, 0.42f}, 0.016f, 0.018f},
                                     {{0.0f, 0.02f, 0.46f}, 0.012f, 0.012f}};
    // The stock begins at z -0.42, so the metal test takes in just its last centimetre.
    b.loft(smoothRings(stock, 0.1f), square, [=](const glm::vec3& p, const glm::vec3&) {
        return p.z < -0.41f ? metal : wood;  // butt plate
    });
    // Receiver, barrel and bolt handle.
    b.box({0.0f, 0.035f, 0.12f}, {0.014f, 0.018f, 0.09f}, solid(metal));
    LoftStyle roundBarrel;
    roundBarrel.sides = 6;
    // The receiver box ends at z 0.21 (0.12 + 0.09), so a barrel starting at 0.2 is rooted inside
    // it.
    b.tube({0.0f, 0.035f, 0.2f}, rifleMuzzle(), 0.011f, 0.009f, roundBarrel, solid(metal));
    b.tube({0.016f, 0.04f, 0.05f}, {0.05f, 0.03f, 0.05f}, 0.005f, 0.005f, roundBarrel, solid(metal));
    // The knob spans x 0.046 to 0.064 and so swallows the handle's end at 0.05.
    b.blob({0.055f, 0.03f, 0.05f}, {1, 0, 0}, {0.009f, 0.009f, 0.009f}, 5, 2, solid(metal));
    // Scope on two rings.
    const std::vector<Ring> scope = roundRings({{0.0f, 0.085f, 0.0f, 0.02f},
                                                {0.0f, 0.085f, 0.04f, 0.014f},
                                                {0.0f, 0.085f, 0.2f, 0.014f},
                                                {0.0f, 0.085f, 0.26f, 0.022f}});
    LoftStyle scopeStyle;
    scopeStyle.sides = 8;
    b.loft(scope, scopeStyle, solid(rgb(0x18181A)));
    // Each mount spans y 0.048 to 0.072, from inside the receiver, whose top is at 0.053, to just
    // above the scope tube's underside at 0.071.
    b.box({0.0f, 0.06f, 0.06f}, {0.012f, 0.012f, 0.008f}, solid(metal));
    b.box({0.0f, 0.06f, 0.19f}, {0.012f, 0.012f, 0.008f}, solid(metal));
    // Trigger guard.
    b.box({0.0f, -0.02f, 0.04f}, {0.004f, 0.018f, 0.03f}, solid(brass));
    return b.finish();
}

render::Model buildBow(std::uint64_t seed) {
    ModelBuilder b("Bow", seed);
    const glm::vec3 wood = rgb(0x7A4A22);
    const glm::vec3 grip = rgb(0x3A2414);
    const glm::vec3 stringColor = rgb(0xEDE6D6);
    b.addPart("body", -1, {0.0f, 0.0f, 0.0f});
    // Riser with a leather grip, limbs sweeping back to recurved tips.
    const std::vector<Ring> riser = {{{0.0f, -0.16f, 0.0f}, 0.014f, 0.02f},
                                     {{0.0f, -0.06f, 0.01f}, 0.016f, 0.025f},
                                     {{0.0f, 0.06f, 0.01f}, 0.016f, 0.025f},
                                     {{0.0f, 0.16f, 0.0f}, 0.014f, 0.02f}};
    LoftStyle style;
    style.sides = 6;
    // The riser is lofted from its key rings without resampling, and the 0.055 limit lies just
    // inside the middle stretch between the rings at ±0.06.
    b.loft(riser, style, [=](const glm::vec3& p, const glm::vec3&) { return std::abs(p.y) < 0.055f ? grip : wood; });
    bothSides([&](float end) {
        // Here the two sides are up and down: end flips Y, not X. Each limb starts at 0.15, inside
        // the riser's end at 0.16, and Z turns from -0.12 back to -0.08 at the tip for the
        // recurve.
        const std::vector<Ring> limb = {{{0.0f, 0.15f * end, 0.0f}, 0.013f, 0.018f},
                                        {{0.0f, 0.36f * end, -0.05f}, 0.011f, 0.014f},
                                        {{0.0f, 0.55f * end, -0.12f}, 0.009f, 0.01f},
                                        {{0.0f, 0.63f * end, -0.11f}, 0.007f, 0.007f},
                                        {{0.0f, 0.67f * end, -0.08f}, 0.005f, 0.005f}};
        b.loft(smoothRings(limb, 0.08f), style, solid(wood));
    });
    // The string, its own part so the draw can pull it back from the middle.
    const glm::vec3 nock{0.0f, 0.0f, -0.125f};
    // The string's pivot is the point where its two halves meet, so both tubes must keep using
    // nock as their shared end.
    b.addPart("string", 0, nock);
    LoftStyle thin;
    thin.sides = 3;
    // The ends at y ±0.63, z -0.115 lie within the limb's 0.007 thickness around its key ring at z
    // -0.11. Reshaping the limb tips means moving these too.
    b.tube({0.0f, 0.63f, -0.115f}, nock, 0.002f, 0.002f, thin, solid(stringColor));
    b.tube(nock, {0.0f, -0.63f, -0.115f}, 0.002f, 0.002f, thin, solid(stringColor));
    return b.finish();
}

render::Model buildArrow(std::uint64_t seed) {
    ModelBuilder b("Arrow", seed);
    const glm::vec3 shaft = rgb(0xC8A878);
    const glm::vec3 head = rgb(0x8A8A8E);
    const glm::vec3 feather = rgb(0xB3352A);
    b.addPart("body", -1, {0.0f, 0.0f, 0.0f});
    // With a length of 0.76 this is 0.38. The shaft runs from -0.38 to 0.34 and the head from 0.33
    // to 0.38, overlapping by 0.01.
    const float half = kArrowLength * 0.5f;
    LoftStyle thin;
    thin.sides = 4;
    b.tube({0.0f, 0.0f, -half}, {0.0f, 0.0f, half - 0.04f}, 0.005f, 0.005f, thin, solid(shaft));
    // Broadhead.
    b.tube({0.0f, 0.0f, half - 0.05f}, {0.0f, 0.0f, half}, 0.011f, 0.0f, thin, solid(head));
    // Three vanes at the nock end, 120 degrees apart.
    for (int k = 0; k < 3; ++k) {
        // The angles are 90, 210 and 330 degrees, so the first vane points straight up.
        const float angle = glm::radians(90.0f + 120.0f * static_cast<float>(k));
        const glm::vec3 out{std::cos(angle), std::sin(angle), 0.0f};
        const glm::mat3 basis(glm::cross(glm::vec3(0, 0, 1), out), out, glm::vec3(0, 0, 1));
        // Radially a vane covers 0.004 to 0.024, starting inside the 0.005 shaft. Along Z it
        // covers -0.365 to -0.255, clear of the nock.
        b.box(out * 0.014f + glm::vec3(0.0f, 0.0f, -half + 0.07f), {0.0015f, 0.01f, 0.055f}, solid(feather), basis);
    }
    // The nock sits behind -half, so the mesh reaches 8 mm past kArrowLength at the back while the
    // tip stays at +half.
    b.tube({0.0f, 0.0f, -half - 0.008f}, {0.0f, 0.0f, -half}, 0.006f, 0.006f, thin, solid(rgb(0x2A2A2A)));
    return b.finish();
}

// The round is the renderer's own model, so the hunt's slow-motion bullet and
// the built-in one look alike; it has no seeded variation.
render::Model buildBullet(std::uint64_t) { return render::buildBulletModel(); }

}  // namespace sr::art
