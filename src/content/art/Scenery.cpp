/*
 * Builds the savanna's static props as flat-coloured triangle meshes, sized in metres. Acacias,
 * rocks and grass go through a ModelBuilder with a single part; its seed drives the random draws,
 * so the order of those draws is part of the result. An acacia for the distance is made in two
 * passes: the full tree is built first and its shape draws are kept, then replayed into a coarser
 * build. Grass is flattened to a bare mesh before it is returned. The water surface skips the
 * builder and writes its vertices straight into a mesh from the terrain's centre, level and outer
 * radius.
 */
#include "content/art/Scenery.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "content/art/Color.h"
#include "content/art/ModelBuilder.h"
#include "content/art/Noise.h"
#include "content/art/Rasterizer.h"
#include "content/art/Rig.h"

namespace sr::art {
namespace {

// The rest of the tree is derived from these few numbers in acacia(): a height of 6.0 puts the
// fork at 6.0 * 0.42 = 2.52 m and the base of the crown at 5.1 m. A negative lean tips the trunk
// the other way along X, and Z gets 0.3 of the same lean.
struct AcaciaShape {
    float height;        // crown top, metres
    float crownRadius;   // metres
    int branches;
    float lean;          // trunk lean, metres at the fork
};
constexpr std::array<AcaciaShape, kAcaciaVariants> kAcacias = {{
    {6.0f, 3.6f, 3, 0.35f},
    {6.6f, 4.3f, 4, -0.25f},
    {4.6f, 2.8f, 2, 0.5f},
}};

}  // namespace

// Shifts a copy of each part's mesh by that part's origin and appends it to the result, so the
// model itself is left as it was. The move is a pure translation, which is why the normals need no
// change.
render::MeshData flattenModel(const render::Model& model) {
    render::MeshData out;
    const std::vector<glm::vec3> origins = partOrigins(model);
    for (std::size_t i = 0; i < model.parts.size(); ++i) {
        render::MeshData moved = model.parts[i].mesh;
        for (glm::vec3& p : moved.positions) p += origins[i];
        appendMesh(out, moved);
    }
    return out;
}

namespace {

/// The acacia's shape draws (branch angles, reaches, cluster sizes). The
/// full tree takes them from its builder's stream, between the faces that
/// stream also feeds; the distant tree replays the full tree's, so both are
/// the same tree however few faces the distant one has.
class ShapeDraws {
public:
    explicit ShapeDraws(ArtRandom& random) : random_(&random) {}
    explicit ShapeDraws(std::vector<float> recorded) : replay_(std::move(recorded)) {}

    float range(float lo, float hi) {
        // Replay hands the values back in call order and ignores lo and hi, so both builds must
        // ask for the same draws in the same sequence. Once the list runs out, the answer is the
        // low end of the range.
        if (!random_) return next_ < replay_.size() ? replay_[next_++] : lo;
        recorded_.push_back(random_->range(lo, hi));
        return recorded_.back();
    }
    // Callable only on an expiring object, because it moves the list out; hence the
    // std::move(draws) at the call.
    std::vector<float> recorded() && { return std::move(recorded_); }

private:
    // Null selects replay mode; otherwise draws come from this stream, which is borrowed and must
    // outlive the object.
    ArtRandom* random_ = nullptr;
    std::vector<float> replay_, recorded_;
    std::size_t next_ = 0;
};

/// Facets of one acacia build: the full tree's, or fewer for the distance.
struct AcaciaFacets {
    // These may change the face count but not the number of shape draws, which depends on the
    // branches alone: three limbs take 3 * 3 draws, then 3 * 2 for their clusters, 15 in all.
    int woodSides, crownSides, clusterSides, blobRings;
    float trunkStepMetres, limbStepMetres;
};
constexpr AcaciaFacets kFullAcacia{6, 10, 8, 3, 0.8f, 1.2f};
constexpr AcaciaFacets kDistantAcacia{4, 7, 5, 3, 3.0f, 4.0f};

/// One build: drawing its shape from its own stream and keeping the draws
/// in `record`, or replaying `replay`.
render::Model acacia(int variant, std::uint64_t seed, const AcaciaFacets& facets, const std::vector<float>* replay,
                     std::vector<float>* record) {
    const AcaciaShape& shape = kAcacias[static_cast<std::size_t>(std::clamp(variant, 0, kAcaciaVariants - 1))];
    ModelBuilder b("Acacia" + std::to_string(std::clamp(variant, 0, kAcaciaVariants - 1)), seed);
    ShapeDraws draws = replay ? ShapeDraws(*replay) : ShapeDraws(b.random());
    const glm::vec3 bark = rgb(0x5A4030);
    const glm::vec3 leavesTop = rgb(0x7C8A3A);
    const glm::vec3 leavesMid = rgb(0x66752F);
    const glm::vec3 leavesUnder = rgb(0x48531F);
    b.addPart("body", -1, {0.0f, 0.0f, 0.0f});

    // A short leaning trunk that forks into spreading limbs.
    const float forkY = shape.height * 0.42f;
    const glm::vec3 fork{shape.lean, forkY, shape.lean * 0.3f};
    LoftStyle wood;
    wood.sides = facets.woodSides;
    // Each entry is x, y, z and radius. The first ring lies 0.2 m below the ground, so the foot of
    // the trunk stays buried where the ground is uneven.
    const std::vector<Ring> trunk = roundRings({{0.0f, -0.2f, 0.0f, 0.26f},
                                                {0.0f, 0.3f, 0.0f, 0.22f},
                                                {fork.x * 0.5f, forkY * 0.55f, fork.z * 0.5f, 0.17f},
                                                {fork.x, fork.y, fork.z, 0.15f}});
    b.loft(smoothRings(trunk, facets.trunkStepMetres), wood, solid(bark));
    const float crownBase = shape.height - 0.9f;
    std::vector<glm::vec3> tips;
    for (int i = 0; i < shape.branches; ++i) {
        // The limbs share the circle evenly, and each strays by up to 0.15 of its share: with
        // three limbs that is 18 degrees either way from a spacing of 120, so neighbours can't
        // cross.
        const float angle = 6.2831853f * (static_cast<float>(i) + draws.range(-0.15f, 0.15f)) /
                            static_cast<float>(shape.branches);
        const float reach = shape.crownRadius * draws.range(0.45f, 0.6f);
        const glm::vec3 tip{std::cos(angle) * reach, crownBase + draws.range(-0.3f, 0.1f), std::sin(angle) * reach};
        // Midpoint of the limb, lowered by 0.25 m so that the limb sags and then rises to its tip.
        const glm::vec3 bend = glm::mix(fork, tip, 0.5f) + glm::vec3(0.0f, -0.25f, 0.0f);
        // The limb starts 0.2 m under the fork and thinner than the trunk there (0.12 against
        // 0.15), which hides its open start inside the wood.
        const std::vector<Ring> limb = roundRings({{fork.x, fork.y - 0.2f, fork.z, 0.12f},
                                                   {bend.x, bend.y, bend.z, 0.09f},
                                                   {tip.x, tip.y, tip.z, 0.05f}});
        b.loft(smoothRings(limb, facets.limbStepMetres), wood, solid(bark));
        tips.push_back(tip);
    }

    // The flat umbrella: one broad lens over the centre and a cluster on
    // each limb, lighter on top, dark underneath.
    const Paint canopy = [=](const glm::vec3&, const glm::vec3& n) {
        if (n.y > 0.55f) return leavesTop;
        return n.y < -0.3f ? leavesUnder : leavesMid;
    };
    const glm::vec3 centre{fork.x * 0.6f, shape.height - 0.45f, fork.z * 0.6f};
    b.blob(centre, {0.0f, 1.0f, 0.0f}, {shape.crownRadius * 0.7f, shape.crownRadius * 0.65f, 0.42f}, facets.crownSides,
           facets.blobRings, canopy);
    for (const glm::vec3& tip : tips) {
        // Nine tenths of the way from the crown's centre to the tip, then raised so the cluster
        // sits over the limb's end instead of around it.
        const glm::vec3 cluster = glm::mix(centre, tip, 0.9f) + glm::vec3(0.0f, 0.35f, 0.0f);
        const float r = shape.crownRadius * draws.range(0.45f, 0.58f);
        b.blob({cluster.x, cluster.y, cluster.z}, {0.0f, 1.0f, 0.0f}, {r, r * draws.range(0.8f, 1.0f), 0.36f},
               facets.clusterSides, facets.blobRings, canopy);
    }
    // Must come after the last draw, since it empties the recorder.
    if (record) *record = std::move(draws).recorded();
    return b.finish();
}

}  // namespace

render::Model buildAcacia(int variant, std::uint64_t seed, ArtDetail detail) {
    std::vector<float> shape;
    // The full tree is built even when the distant one is wanted, because its draws are
    // interleaved with whatever else uses the builder's stream. Drawing afresh in the coarse build
    // would give other limbs. A distant tree therefore costs two builds.
    render::Model tree = acacia(variant, seed, kFullAcacia, nullptr, &shape);
    if (detail == ArtDetail::Full) return tree;
    return acacia(variant, seed, kDistantAcacia, &shape, nullptr);
}

render::Model buildRock(int variant, std::uint64_t seed) {
    variant = std::clamp(variant, 0, kRockVariants - 1);
    static constexpr std::array<glm::vec3, kRockVariants> kSizes = {
        {{0.5f, 0.35f, 0.45f}, {1.1f, 0.7f, 0.9f}, {1.8f, 1.2f, 1.5f}, {2.6f, 1.6f, 2.0f}}};
    // Mixing in the variant gives rocks built from one seed different random streams.
    ModelBuilder b("Rock" + std::to_string(variant), seed * 31u + static_cast<std::uint64_t>(variant));
    const glm::vec3 size = kSizes[static_cast<std::size_t>(variant)];
    const glm::vec3 stone = variant % 2 == 0 ? rgb(0x9A7A64) : rgb(0x8A8078);
    b.addPart("body", -1, {0.0f, 0.0f, 0.0f});
    b.setColorJitter(0.08f);
    // A lumpy faceted ball: a coarse sphere grid with every corner pushed in
    // or out, flattened at the bottom and sunk a little into the ground.
    constexpr int kSides = 7;
    constexpr int kRings = 4;
    const auto noiseSeed = static_cast<std::uint32_t>(seed) * 13u + static_cast<std::uint32_t>(variant) * 7u;
    const glm::vec3 centre{0.0f, size.y * 0.35f, 0.0f};
    // Rows run from the bottom pole (j = 0) to the top (j = 4), and kRings bands need kRings + 1
    // rows. Odd rows are turned by half a step, which staggers the facets.
    std::array<std::array<glm::vec3, kSides>, kRings + 1> grid{};
    for (int j = 0; j <= kRings; ++j) {
        const float phi = 3.14159265f * static_cast<float>(j) / kRings;
        for (int k = 0; k < kSides; ++k) {
            const float theta = 6.2831853f * (static_cast<float>(k) + 0.5f * static_cast<float>(j % 2)) / kSides;
            glm::vec3 dir{std::sin(phi) * std::cos(theta), -std::cos(phi), std::sin(phi) * std::sin(theta)};
            // The noise is sampled by direction, so corners that meet at a pole get the same push
            // and stay together. The variant's offset moves the sample to another region of the
            // noise.
            const float lump = 0.78f + 0.44f * valueNoise(dir * 1.7f + glm::vec3(static_cast<float>(variant) * 5.0f), noiseSeed);
            glm::vec3 p = centre + dir * size * 0.5f * lump;
            // For variant 2, 1.2 m high, the centre is at 0.42 m and corners below -0.096 m are
            // lifted to that height, which forms the flat base.
            p.y = std::max(p.y, -0.08f * size.y);  // flat underside, slightly sunk
            grid[static_cast<std::size_t>(j)][static_cast<std::size_t>(k)] = p;
        }
    }
    const Paint paint = [=](const glm::vec3&, const glm::vec3& n) {
        return n.y > 0.6f ? shade(stone, 1.08f) : stone;  // weathered, sun-bleached tops
    };
    for (int j = 0; j < kRings; ++j) {
        for (int k = 0; k < kSides; ++k) {
            const auto& lo = grid[static_cast<std::size_t>(j)];
            const auto& hi = grid[static_cast<std::size_t>(j + 1)];
            // The last column wraps round to column 0 and closes the ball.
            const auto k0 = static_cast<std::size_t>(k), k1 = static_cast<std::size_t>((k + 1) % kSides);
            b.quad(lo[k0], lo[k1], hi[k1], hi[k0], paint, centre);
        }
    }
    return b.finish();
}

render::MeshData buildGrassClump(std::uint64_t seed) {
    ModelBuilder b("Grass", seed);
    // A reference to the builder's own stream, so adding, removing or reordering a draw below
    // changes the blades that follow.
    ArtRandom& random = b.random();
    const glm::vec3 dry = rgb(0xD2B060);
    const glm::vec3 pale = rgb(0xE3C98A);
    const glm::vec3 olive = rgb(0xA89A50);
    b.addPart("body", -1, {0.0f, 0.0f, 0.0f});
    b.setColorJitter(0.1f);
    const int blades = 6 + random.index(3);
    for (int i = 0; i < blades; ++i) {
        const float angle = random.range(0.0f, 6.2831853f);
        const float lean = random.range(0.08f, 0.22f);
        const float height = random.range(0.28f, 0.5f);
        const glm::vec3 out{std::cos(angle), 0.0f, std::sin(angle)};
        const glm::vec3 side{-out.z, 0.0f, out.x};
        const glm::vec3 base = out * random.range(0.0f, 0.06f);
        const glm::vec3 tip = base + out * lean + glm::vec3(0.0f, height, 0.0f);
        const float width = random.range(0.025f, 0.04f);
        // Olive takes one draw and the straw mix takes two, so the colour picked also shifts the
        // numbers the next blade receives.
        const glm::vec3 color = random.unit() < 0.3f ? olive : glm::mix(dry, pale, random.unit());
        // The width is applied to both sides of the base, so the foot of a blade is 5 to 8 cm
        // across.
        const glm::vec3 a = base - side * width, c = base + side * width;
        // Both faces of the blade, so it shows from every side with culling on.
        const glm::vec3 facing = glm::cross(tip - a, c - a);
        // The last argument is a point 0.1 behind the side that should show. The second triangle
        // reverses the corners and puts its point on the opposite side.
        b.triangle(a, tip, c, solid(color), (a + tip + c) / 3.0f - glm::normalize(facing) * 0.1f);
        b.triangle(a, c, tip, solid(color), (a + tip + c) / 3.0f + glm::normalize(facing) * 0.1f);
    }
    return flattenModel(b.finish());
}

render::MeshData buildWaterSurface(const Terrain& terrain) {
    render::MeshData mesh;
    const glm::vec2 c = terrain.waterCentre();
    const float y = terrain.waterLevel();
    // Out past the furthest shore so the edge always hides under the bank.
    const float outer = terrain.waterOuterRadius() * 1.12f;
    const float inner = outer * 0.55f;
    const glm::vec4 deep(rgb(0x2F5A66), 0.9f);
    const glm::vec4 shallow(rgb(0x4F8088), 0.8f);
    constexpr int kSegments = 28;
    const glm::vec3 up{0.0f, 1.0f, 0.0f};
    auto at = [&](float radius, int k) {
        const float angle = 6.2831853f * static_cast<float>(k) / kSegments;
        return glm::vec3(c.x + std::cos(angle) * radius, y, c.y + std::sin(angle) * radius);
    };
    // Turns the triangle to face up when its winding points down, swapping the colours along with
    // the corners so each stays with its own point. Vertices are not shared between triangles: 28
    // segments of 3 triangles give 252.
    auto emit = [&](glm::vec3 p0, glm::vec4 c0, glm::vec3 p1, glm::vec4 c1, glm::vec3 p2, glm::vec4 c2) {
        if (faceNormal(p0, p1, p2).y < 0.0f) {
            std::swap(p1, p2);
            std::swap(c1, c2);
        }
        for (auto [p, col] : {std::pair{p0, c0}, std::pair{p1, c1}, std::pair{p2, c2}}) {
            mesh.indices.push_back(static_cast<std::uint32_t>(mesh.positions.size()));
            mesh.positions.push_back(p);
            mesh.normals.push_back(up);
            mesh.colors.push_back(col);
        }
    };
    const glm::vec3 middle{c.x, y, c.y};
    for (int k = 0; k < kSegments; ++k) {
        // Each segment is one wedge of the inner disc and a quad of the outer band, split into two
        // triangles. At the last k, k + 1 is a full turn and meets the first segment again.
        emit(middle, deep, at(inner, k), deep, at(inner, k + 1), deep);
        emit(at(inner, k), deep, at(outer, k), shallow, at(outer, k + 1), shallow);
        emit(at(inner, k), deep, at(outer, k + 1), shallow, at(inner, k + 1), deep);
    }
    return mesh;
}

}  // namespace sr::art
