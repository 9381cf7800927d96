/*
 * Assembles a low-poly horse as a model of several parts and can seat a rider on it. A coat is
 * first turned into a colour record, then into paints over model-space points. These dress a
 * quadruped shape, whose parts then get spots, mane, ears, eyes and tack. The order matters: part
 * indices exist once the shape is built, and the spots sample the body's faces as they stand at
 * that moment. The seat position is shared by the tack and the mounting of the rider.
 */
#include "content/art/Horses.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/art/Color.h"
#include "content/art/Markings.h"
#include "content/art/Rig.h"
#include "content/art/Tack.h"

namespace sr::art {
namespace {

// Model space, metres. The same value goes to the tack, to callers of horseSeatPosition and to a
// rider hung on a horse with no saddle, so a change moves all three together.
constexpr glm::vec3 kSeat{0.0f, 1.70f, 0.08f};

/// What tells one coat from another.
struct Coat {
    glm::vec3 base;
    glm::vec3 mane;
    glm::vec3 lowerLegs;         ///< below the knees
    glm::vec3 muzzle;
    bool blaze = false;          ///< white stripe down the face
    bool star = false;           ///< white spot on the forehead
    bool socks = false;          ///< white lower legs (the hind pair and one fore)
    bool dorsalStripe = false;   ///< dun's dark line along the spine
    enum class Pattern { Plain, Dapples, Blanket, Patches } pattern = Pattern::Plain;
    // Read in two ways: Blanket and Patches put it into the body paint, Dapples uses it as the
    // decal colour, and Plain ignores it.
    glm::vec3 patternColor{0.0f};
};

Coat coatOf(HorseCoat coat) {
    const glm::vec3 black = rgb(0x1C1614);
    switch (coat) {
        case HorseCoat::Bay:
            return {.base = rgb(0x7A3F1E), .mane = black, .lowerLegs = black, .muzzle = rgb(0x3A2016), .star = true};
        case HorseCoat::Black:
            return {.base = rgb(0x231D1C), .mane = rgb(0x100D0C), .lowerLegs = rgb(0x1A1514), .muzzle = rgb(0x161211)};
        case HorseCoat::Grey:
            return {.base = rgb(0xC4C0B9), .mane = rgb(0xEEEBE5), .lowerLegs = rgb(0x8E8983), .muzzle = rgb(0x5A5650),
                    .pattern = Coat::Pattern::Dapples, .patternColor = rgb(0xD6D2CB)};
        case HorseCoat::Chestnut:
            return {.base = rgb(0xA0522D), .mane = rgb(0x8A4424), .lowerLegs = rgb(0xA0522D), .muzzle = rgb(0x5A3020),
                    .blaze = true, .socks = true};
        case HorseCoat::Palomino:
            return {.base = rgb(0xD8B05A), .mane = rgb(0xF3EAD0), .lowerLegs = rgb(0xD8B05A), .muzzle = rgb(0x6A5034),
                    .blaze = true};
        case HorseCoat::Appaloosa:
            return {.base = rgb(0x8B5A3C), .mane = rgb(0x3A2A22), .lowerLegs = rgb(0x6A4430), .muzzle = rgb(0x4A3A34),
                    .pattern = Coat::Pattern::Blanket, .patternColor = rgb(0xF0EBE1)};
        case HorseCoat::Pinto:
            return {.base = rgb(0x7A4A2A), .mane = rgb(0x7A4A2A), .lowerLegs = rgb(0xF2EFE8), .muzzle = rgb(0x5A4034),
                    .blaze = true, .pattern = Coat::Pattern::Patches, .patternColor = rgb(0xF2EFE8)};
        case HorseCoat::Dun:
            return {.base = rgb(0xC8A06A), .mane = rgb(0x3A2A1E), .lowerLegs = rgb(0x3A2A1E), .muzzle = rgb(0x3A2A1E),
                    .dorsalStripe = true};
    }
    return {};
}

/// The coat's body paint: base colour plus its pattern (patches come from
/// smooth noise so they are large and irregular, as on a pinto).
Paint bodyPaint(const Coat& c, std::uint32_t seed) {
    // Each step wraps the paint before it, so the last one applied wins where they overlap. The
    // belly shade covers faces whose normal points within about 45 degrees of straight down
    // (normal.y below -0.7).
    Paint paint = countershade(solid(c.base), shade(c.base, 0.9f), -0.7f);
    if (c.pattern == Coat::Pattern::Patches) paint = blotches(paint, c.patternColor, 0.42f, 0.52f, seed);
    if (c.pattern == Coat::Pattern::Blanket) {
        // A white blanket over the loins and rump.
        paint = where([](const glm::vec3& p, const glm::vec3& n) { return p.z < -0.15f && n.y > -0.35f; },
                      solid(c.patternColor), paint);
    }
    if (c.dorsalStripe) {
        // Chosen by direction alone: normal.y above 0.85 means within about 32 degrees of straight
        // up, which on the barrel is the line of the back.
        paint = where([](const glm::vec3&, const glm::vec3& n) { return n.y > 0.85f; }, solid(c.mane), paint);
    }
    return paint;
}

// Works on faces already in the body part, so it has to run after the quadruped is built. Coats
// with the other patterns get no decals.
void addCoatSpots(ModelBuilder& b, const Coat& c, int body) {
    b.usePart(body);
    if (c.pattern == Coat::Pattern::Blanket) {
        // Dark spots on the white blanket, a few scattered forward too.
        b.scatterDecals({.count = 46, .radius = 0.035f, .spacing = 0.08f, .color = rgb(0x3A2A22), .sides = 6},
                        [](const glm::vec3& p, const glm::vec3& n) { return p.z < -0.1f && n.y > -0.3f; });
    } else if (c.pattern == Coat::Pattern::Dapples) {
        b.scatterDecals({.count = 55, .radius = 0.045f, .spacing = 0.1f, .color = c.patternColor, .sides = 6,
                         .irregularity = 0.2f},
                        [](const glm::vec3& p, const glm::vec3& n) { return p.z < 0.5f && n.y > -0.5f; });
    }
}

}  // namespace

std::string_view horseCoatName(HorseCoat coat) {
    switch (coat) {
        case HorseCoat::Bay: return "Bay";
        case HorseCoat::Black: return "Black";
        case HorseCoat::Grey: return "Grey";
        case HorseCoat::Chestnut: return "Chestnut";
        case HorseCoat::Palomino: return "Palomino";
        case HorseCoat::Appaloosa: return "Appaloosa";
        case HorseCoat::Pinto: return "Pinto";
        case HorseCoat::Dun: return "Dun";
    }
    return "Bay";
}

glm::vec3 horseSeatPosition() { return kSeat; }

render::Model mountRider(render::Model horse, render::Model rider) {
    int saddle = -1;
    for (std::size_t i = 0; i < horse.parts.size(); ++i) {
        if (horse.parts[i].name == "saddle") saddle = static_cast<int>(i);
    }
    // Taken before any rider part is added. With 9 horse parts, a rider part whose parent was 2
    // must point at 11 afterwards, which holds because the rider's parts are appended in their own
    // order.
    const int base = static_cast<int>(horse.parts.size());
    for (render::ModelPart& part : rider.parts) {
        if (part.parent < 0) {
            // Without a saddle the rider still sits at the seat height.
            part.parent = saddle;
            // Under the saddle a rider root's pivot counts from the seat; as a root of the joint
            // model it counts from the origin, so the seat has to be added.
            if (saddle < 0) part.pivot += kSeat;
        } else {
            part.parent += base;
        }
        horse.parts.push_back(std::move(part));
    }
    horse.name += "+" + rider.name;
    return horse;
}

render::Model buildMountHorse(int number, std::uint64_t seed) {
    // Mount 1 is index 0. Number 0 also gives index 0 (Bay), and 12 is clamped to 8, index 7
    // (Dun), so the array access stays in range.
    const int index = std::clamp(number, 1, static_cast<int>(kHorseCoats.size())) - 1;
    return buildHorse(kHorseCoats[static_cast<std::size_t>(index)], seed);
}

render::Model buildHorse(HorseCoat which, std::uint64_t seed) {
    ModelBuilder b(std::string(horseCoatName(which)), seed);
    const Coat c = coatOf(which);
    // Keeps the low 32 bits of the seed and offsets them per coat: seed 1 with Pinto (enum value
    // 6) gives 19 + 606 = 625. It matters for the Patches noise; decals draw from the builder's
    // own random numbers.
    const auto patternSeed = static_cast<std::uint32_t>(seed) * 19u + static_cast<std::uint32_t>(which) * 101u;
    const glm::vec3 white = rgb(0xF2EFE8);
    const glm::vec3 hoof = rgb(0x2A2420);

    QuadrupedShape s;
    s.body = ringsAlongZ({{-1.05f, 1.22f, 0.12f, 0.14f},
                          {-0.95f, 1.27f, 0.28f, 0.30f},
                          {-0.70f, 1.30f, 0.33f, 0.34f},
                          {-0.30f, 1.26f, 0.32f, 0.35f},
                          {0.10f, 1.25f, 0.31f, 0.36f},
                          {0.45f, 1.30f, 0.29f, 0.37f},
                          {0.70f, 1.36f, 0.24f, 0.32f},
                          {0.85f, 1.38f, 0.13f, 0.19f}});
    s.bodyStep = 0.15f;
    s.bodyPaint = bodyPaint(c, patternSeed);
    s.neck = {{{0.0f, 1.45f, 0.66f}, 0.17f, 0.30f},
              {{0.0f, 1.72f, 0.91f}, 0.13f, 0.23f},
              {{0.0f, 1.95f, 1.07f}, 0.10f, 0.16f},
              {{0.0f, 2.07f, 1.14f}, 0.09f, 0.12f}};
    s.neckStep = 0.18f;
    // The same seed and the same model-space noise carry a pinto's patches across the joint from
    // body to neck. Other coats get a plain countershade here, which keeps the dun's dorsal stripe
    // off the neck.
    s.neckPaint = c.pattern == Coat::Pattern::Patches ? bodyPaint(c, patternSeed) : countershade(solid(c.base), shade(c.base, 0.9f), -0.5f);
    s.head = {{{0.0f, 2.13f, 1.09f}, 0.085f, 0.1f},
              {{0.0f, 2.07f, 1.21f}, 0.1f, 0.13f},
              {{0.0f, 1.87f, 1.39f}, 0.08f, 0.1f},
              {{0.0f, 1.71f, 1.52f}, 0.065f, 0.075f},
              {{0.0f, 1.65f, 1.57f}, 0.058f, 0.058f}};
    s.headStep = 0.1f;
    s.headPaint = [=](const glm::vec3& p, const glm::vec3& n) {
        // The muzzle colour is tested first, so a blaze stops above the nose. The star is a window
        // 10 cm wide and 14 cm high (y 1.98 to 2.12) on forward-facing faces.
        if (p.z > 1.49f && p.y < 1.75f) return c.muzzle;
        const bool front = n.z > 0.35f && std::fabs(p.x) < 0.05f;
        if (c.blaze && front) return white;
        if (c.star && front && p.y > 1.98f && p.y < 2.12f) return white;
        return c.base;
    };
    s.front = {.hip = {-0.18f, 1.2f, 0.58f}, .topHalfWidth = 0.11f, .topHalfDepth = 0.17f, .kneeHeight = 0.5f,
               .kneeHalf = 0.06f, .shinHalf = 0.045f, .footHalf = 0.06f, .footHeight = 0.08f};
    s.back = {.hip = {-0.19f, 1.25f, -0.78f}, .topHalfWidth = 0.13f, .topHalfDepth = 0.22f, .kneeHeight = 0.55f,
              .kneeHalf = 0.06f, .shinHalf = 0.045f, .footHalf = 0.06f, .footHeight = 0.08f, .kneeForward = -0.12f};
    s.legStep = 0.25f;
    const Paint upper = c.pattern == Coat::Pattern::Patches ? bodyPaint(c, patternSeed) : solid(c.base);
    s.legPaint = [=](const glm::vec3& p, const glm::vec3& n) {
        // White socks on the hind legs and the near fore.
        const bool sock = c.socks && p.y < 0.3f && (p.z < 0.0f || p.x < 0.0f);
        if (sock) return white;
        return p.y < 0.5f ? c.lowerLegs : upper(p, n);
    };
    s.footPaint = solid(hoof);
    s.tail = roundRings({{0.0f, 1.48f, -1.0f, 0.05f},
                         {0.0f, 1.32f, -1.14f, 0.07f},
                         {0.0f, 0.98f, -1.21f, 0.085f},
                         {0.0f, 0.64f, -1.19f, 0.065f},
                         {0.0f, 0.5f, -1.16f, 0.0f}});
    s.tailStep = 0.2f;
    s.tailSides = 6;
    s.tailPaint = solid(c.mane);
    const QuadrupedParts parts = buildQuadruped(b, s);
    addCoatSpots(b, c, parts.body);

    // Mane along the crest of the neck and the forelock between the ears.
    b.usePart(parts.neck);
    const std::vector<Ring> mane = {{{0.0f, 1.68f, 0.52f}, 0.03f, 0.05f},
                                    {{0.0f, 1.86f, 0.76f}, 0.035f, 0.08f},
                                    {{0.0f, 2.06f, 0.96f}, 0.03f, 0.07f},
                                    {{0.0f, 2.2f, 1.08f}, 0.02f, 0.04f}};
    LoftStyle maneStyle;
    maneStyle.sides = 5;
    b.loft(smoothRings(mane, 0.12f), maneStyle, solid(c.mane));
    b.usePart(parts.head);
    b.tube({0.0f, 2.2f, 1.13f}, {0.0f, 2.12f, 1.24f}, 0.035f, 0.0f, maneStyle, solid(c.mane));
    bothSides([&](float side) {
        LoftStyle ear;
        ear.sides = 4;
        b.tube({0.055f * side, 2.19f, 1.1f}, {0.075f * side, 2.34f, 1.08f}, 0.035f, 0.0f, ear, solid(c.base));
        b.blob({0.085f * side, 2.06f, 1.24f}, {0, 0, 1}, {0.015f, 0.018f, 0.02f}, 4, 2, solid(rgb(0x141010)));
    });

    TackFit fit;
    // The tack is given the same rings the body is shaped from, so a change to the barrel reaches
    // both.
    fit.bodyRings = s.body;
    fit.seat = kSeat;
    fit.bodyPart = parts.body;
    fit.neckPart = parts.neck;
    fit.headPart = parts.head;
    fit.bit = {-0.065f, 1.7f, 1.5f};
    fit.poll = {0.0f, 2.16f, 1.1f};
    fit.muzzleZ = 1.45f;
    addTack(b, fit);
    return b.finish();
}

}  // namespace sr::art
