/*
 * Builds a small savanna in code and draws it to show what the renderer can do. Meshes and
 * placements come from coordinate noise and fixed seeds, not from files. build() uploads the
 * meshes and fills the lists of transforms, and must succeed before draw(). draw() opens a frame
 * with the camera from frameDesc(), submits the ground, props, water and antelope, adds the
 * kill-shot effects and the interface as the options ask, and closes the frame. The terrain mesh,
 * the placements and the eye height all use heightAt(), so they move together when the ground's
 * formula changes.
 */
#include "render_demo/DemoScene.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>

namespace sr::render::demo {

namespace {

// [SECTION] small helpers: colours, noise, a mesh appender

glm::vec4 srgb(std::uint32_t hex, float alpha = 1.0f) {
    // The mask keeps the lowest byte, so the shifts below select red, green and blue. The power
    // 2.2 approximates the sRGB curve: 0x80 becomes about 0.22. Alpha is passed on as it is.
    auto lin = [](std::uint32_t v) { return std::pow(static_cast<float>(v & 0xFF) / 255.0f, 2.2f); };
    return {lin(hex >> 16), lin(hex >> 8), lin(hex), alpha};
}

// A repeatable value from 0 to 1 for a grid point. The arithmetic is unsigned, so negative
// coordinates and overflow wrap in a defined way.
float hash(int x, int y, int seed = 0) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                      static_cast<std::uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // 24 bits fit a float exactly; dividing by the largest such value lets the result reach 1.
    return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

// Blends the hashes of the four surrounding grid points and stretches 0..1 to -1..1. Scaling the
// coordinates sets the size of the features: a factor of 0.05 puts grid points 20 m apart.
float valueNoise(float x, float y, int seed = 0) {
    // A plain cast would round toward zero and send both -0.5 and 0.5 to cell 0; floor gives -1
    // and 0.
    const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(ix), fy = y - static_cast<float>(iy);
    // These weights flatten out at the cell edges, so no creases show there: 0.25 becomes about
    // 0.156, while 0.5 stays 0.5.
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float a = hash(ix, iy, seed), b = hash(ix + 1, iy, seed), c = hash(ix, iy + 1, seed), d = hash(ix + 1, iy + 1, seed);
    return glm::mix(glm::mix(a, b, sx), glm::mix(c, d, sx), sy) * 2.0f - 1.0f;
}

// An xorshift generator. A state of zero would stay zero for good, so seeds must not be zero. One
// extra draw shifts every later value, so adding a call changes the rest of that mesh or layout.
struct Rng {
    std::uint32_t s;
    float next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        // The upper 24 bits over 2^24 give 0 up to, but not including, 1.
        return static_cast<float>(s >> 8) / 16777216.0f;
    }
    float range(float lo, float hi) { return lo + (hi - lo) * next(); }
};

// Collects triangles that share no vertices. Each corner can then carry its own face's normal and
// colour, which gives the flat, faceted look.
struct Mesher {
    MeshData mesh;

    /// A face wound counter-clockwise seen from outside: the side away from `inside`.
    void tri(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec4 color, glm::vec3 inside) {
        // With a at the origin, b on +X and c on +Z this gives +Y. If `inside` lies below, the dot
        // product is positive and the order stays; if it lies above, b and c trade places and the
        // normal turns over.
        glm::vec3 n = glm::cross(c - a, b - a);
        if (glm::dot(n, (a + b + c) / 3.0f - inside) < 0.0f) {
            std::swap(b, c);
            n = -n;
        }
        push(a, b, c, glm::normalize(n), color, color, color);
    }
    /// A face seen from both sides, with its own normal (grass blades).
    void twoSided(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 normal, glm::vec4 ca, glm::vec4 cb, glm::vec4 cc) {
        push(a, b, c, normal, ca, cb, cc);
        push(a, c, b, normal, ca, cc, cb);
    }
    void push(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 n, glm::vec4 ca, glm::vec4 cb, glm::vec4 cc) {
        // Taken before the vertices go in: with 6 present, the new triangle is 6, 7, 8. The
        // position, normal and colour arrays must grow in step, as one index serves all three.
        const auto first = static_cast<std::uint32_t>(mesh.positions.size());
        mesh.positions.insert(mesh.positions.end(), {a, b, c});
        mesh.normals.insert(mesh.normals.end(), {n, n, n});
        mesh.colors.insert(mesh.colors.end(), {ca, cb, cc});
        mesh.indices.insert(mesh.indices.end(), {first, first + 1, first + 2});
    }
    /// A tapered prism from `from` to `to` with `sides` faces and closed ends.
    void prism(glm::vec3 from, glm::vec3 to, float r0, float r1, int sides, glm::vec4 color, float twist = 0.0f) {
        // The two ends must differ, or there is no direction to normalise.
        glm::vec3 axis = glm::normalize(to - from);
        // Crossing a nearly vertical axis with Y would give almost nothing, so such prisms, tree
        // trunks for one, use X as the helper.
        glm::vec3 side = glm::normalize(glm::cross(axis, std::abs(axis.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0)));
        glm::vec3 other = glm::cross(axis, side);
        auto ring = [&](glm::vec3 c, float r, int i) {
            // With 6 sides the points are 60 degrees apart, and i = sides comes round to the first
            // one to close the shape.
            float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(sides) + twist;
            return c + (side * std::cos(a) + other * std::sin(a)) * r;
        };
        // The middle of the axis lies behind all walls and caps, so tri() can turn each of them
        // outward from this one point.
        const glm::vec3 mid = (from + to) * 0.5f;
        for (int i = 0; i < sides; ++i) {
            glm::vec3 a0 = ring(from, r0, i), a1 = ring(from, r0, i + 1), b0 = ring(to, r1, i), b1 = ring(to, r1, i + 1);
            tri(a0, b0, b1, color, mid);
            tri(a0, b1, a1, color, mid);
            tri(from, a0, a1, color, mid);
            if (r1 > 0.0f) tri(to, b0, b1, color, mid);
        }
    }
};

// Scales brightness and leaves alpha alone. With an amount of 0.07 and t from -1 to 1, the factor
// runs from 0.93 to 1.07.
glm::vec4 jitter(glm::vec4 c, float amount, float t) { return {glm::vec3(c) * (1.0f + amount * t), c.a}; }

// [SECTION] terrain
constexpr glm::vec2 kWaterCentre{14.0f, 34.0f};
// The basin in heightAt() goes down to -2, which leaves about 1.55 m of water in the middle.
constexpr float kWaterLevel = -0.45f;
constexpr float kWaterRadius = 15.0f;
constexpr float kTerrainHalf = 240.0f;  // metres
// 480 m across 120 cells makes each cell 4 m wide.
constexpr int kTerrainCells = 120;
// A point on the ground plan: its y is the world's z, as with the water's centre.
constexpr glm::vec2 kViewpoint{6.0f, -4.0f};   // on the ridge south of the water hole
constexpr float kEyeHeight = 2.6f;               // a rider's eyes, metres above the ground

MeshData makeTerrain() {
    Mesher m;
    const float cell = kTerrainHalf * 2.0f / static_cast<float>(kTerrainCells);
    const glm::vec4 gold = srgb(0xc49a4e), light = srgb(0xd8bb78), olive = srgb(0x8c8744), sage = srgb(0x7b8748),
                    earth = srgb(0x9a6844), mud = srgb(0x5e4631), wetSand = srgb(0x8a6d4c);
    // Neighbouring cells ask for the same corner again. The nudge depends on i and j alone, so
    // they get the same point and no cracks open between them.
    auto vertexAt = [&](int i, int j) {
        float x = -kTerrainHalf + static_cast<float>(i) * cell, z = -kTerrainHalf + static_cast<float>(j) * cell;
        // Irregular facets: nudge interior vertices off the grid.
        if (i > 0 && j > 0 && i < kTerrainCells && j < kTerrainCells) {
            // At most a quarter cell, 1 m, each way. Two neighbours 4 m apart still keep 2 m
            // between them, so cells cannot fold over.
            x += (hash(i, j, 7) - 0.5f) * cell * 0.5f;
            z += (hash(i, j, 8) - 0.5f) * cell * 0.5f;
        }
        // The height is taken at the nudged place, so the vertex lies on the surface that the
        // props stand on.
        return glm::vec3(x, DemoScene::heightAt(x, z), z);
    };
    for (int j = 0; j < kTerrainCells; ++j) {
        for (int i = 0; i < kTerrainCells; ++i) {
            glm::vec3 p00 = vertexAt(i, j), p10 = vertexAt(i + 1, j), p01 = vertexAt(i, j + 1), p11 = vertexAt(i + 1, j + 1);
            // Choosing the diagonal at random per cell breaks up the regular stripes a single
            // direction would show.
            const bool flip = hash(i, j, 3) > 0.5f;
            // Flipped, the cut runs from p00 to p11; otherwise from p10 to p01. Either way the two
            // triangles cover the whole cell.
            const glm::vec3 tris[2][3] = {{p00, p10, flip ? p11 : p01}, {flip ? p00 : p10, p11, p01}};
            for (int t = 0; t < 2; ++t) {
                const glm::vec3 a = tris[t][0], b = tris[t][1], c = tris[t][2];
                const glm::vec3 centre = (a + b + c) / 3.0f;
                glm::vec3 n = glm::normalize(glm::cross(c - a, b - a));
                // The slope test below reads n.y, and the last argument of tri() steps down along
                // n, so it has to point up.
                if (n.y < 0.0f) n = -n;
                // The colour is built in layers, and a later mix covers an earlier one. This noise
                // varies over some 22 m for broad patches, the next one over about 3 m for flecks.
                const float patch = valueNoise(centre.x * 0.045f, centre.z * 0.045f, 11);
                const float fleck = valueNoise(centre.x * 0.3f, centre.z * 0.3f, 12);
                glm::vec4 color = glm::mix(gold, light, std::clamp(fleck * 0.8f + 0.4f, 0.0f, 1.0f));
                // Olive starts at patch values above 0.125 and sage, next, below about -0.28, so
                // one face does not get both.
                color = glm::mix(color, olive, std::clamp(patch * 1.6f - 0.2f, 0.0f, 0.85f));
                color = glm::mix(color, sage, std::clamp(-patch * 1.8f - 0.5f, 0.0f, 0.7f));
                const float bare = valueNoise(centre.x * 0.11f, centre.z * 0.11f, 13);
                color = glm::mix(color, earth, std::clamp(bare * 2.5f - 1.6f, 0.0f, 0.6f));
                // Bare earth begins to show where n.y falls under 0.93, a slope of about 22
                // degrees, and covers the face fully from about 40 degrees.
                color = glm::mix(color, earth, std::clamp((0.93f - n.y) * 6.0f, 0.0f, 1.0f));
                const float shore = glm::distance(glm::vec2(centre.x, centre.z), kWaterCentre);
                // Sand fades in 19 m from the centre and is complete at the water's radius of 15
                // m.
                color = glm::mix(color, wetSand, std::clamp((kWaterRadius + 4.0f - shore) * 0.25f, 0.0f, 1.0f));
                const float nearWater = std::clamp((kWaterRadius + 6.0f - shore) * 0.2f, 0.0f, 1.0f);
                // Mud needs a face both near the water and low: it starts at a height of -0.10 and
                // is full at -0.50. The product keeps hollows elsewhere on the plain free of it.
                color = glm::mix(color, mud, nearWater * std::clamp((kWaterLevel + 0.35f - centre.y) * 2.5f, 0.0f, 1.0f));
                // i * 2 + t gives the two triangles of a cell different hash inputs, so each gets
                // its own shade.
                color = jitter(color, 0.07f, hash(i * 2 + t, j, 5) * 2.0f - 1.0f);
                // A point one metre under the face serves as the inside, which keeps the ground
                // facing up.
                m.tri(a, b, c, color, centre - n);
            }
        }
    }
    return m.mesh;
}

// [SECTION] props
MeshData makeAcacia(std::uint32_t seed, float size) {
    Mesher m;
    Rng rng{seed};
    const glm::vec4 bark = srgb(0x5b4331), barkDark = srgb(0x45322a);
    const glm::vec4 leafTop = srgb(0x61772f), leafTop2 = srgb(0x536a29), leafUnder = srgb(0x34431c);
    const float trunkTop = 2.6f * size;
    const glm::vec3 fork{0.25f * size, trunkTop, 0.1f * size};
    // The trunk starts 0.2 m below the origin, so a slope does not leave a gap under it.
    m.prism({0, -0.2f, 0}, fork, 0.24f * size, 0.16f * size, 6, bark);
    // Two or three limbs spread into the flat crown, the acacia's silhouette.
    const int limbs = 3;
    std::vector<glm::vec3> crowns;
    for (int k = 0; k < limbs; ++k) {
        // Limbs stand 120 degrees apart, give or take 0.4 radians (about 23 degrees), so they
        // spread to all sides but not evenly.
        const float angle = 6.2831853f * (static_cast<float>(k) / limbs) + rng.range(-0.4f, 0.4f);
        const float reach = rng.range(1.2f, 2.2f) * size;
        glm::vec3 end = fork + glm::vec3(std::cos(angle) * reach, rng.range(1.3f, 1.9f) * size, std::sin(angle) * reach);
        m.prism(fork, end, 0.13f * size, 0.07f * size, 5, k % 2 ? bark : barkDark);
        crowns.push_back(end);
    }
    // Each limb end carries one flat pad of leaves: a low cone above a ragged rim and a shallower,
    // darker one below.
    for (std::size_t k = 0; k < crowns.size(); ++k) {
        const glm::vec3 c = crowns[k] + glm::vec3(0, 0.15f * size, 0);
        const float radius = rng.range(1.9f, 2.6f) * size;
        const int sides = 9;
        const glm::vec3 top = c + glm::vec3(0, 0.45f * size, 0), bottom = c + glm::vec3(0, -0.25f * size, 0);
        std::vector<glm::vec3> rim;
        for (int i = 0; i < sides; ++i) {
            // Rim points are 40 degrees apart and shift by less than 9, so they keep their order
            // and the edge cannot cross itself.
            const float a = 6.2831853f * static_cast<float>(i) / sides + rng.range(-0.15f, 0.15f);
            const float r = radius * rng.range(0.82f, 1.08f);
            rim.push_back(c + glm::vec3(std::cos(a) * r, rng.range(-0.12f, 0.18f) * size, std::sin(a) * r));
        }
        for (int i = 0; i < sides; ++i) {
            // The remainder joins the last point, 8, to point 0.
            const glm::vec3 a = rim[static_cast<std::size_t>(i)], b = rim[static_cast<std::size_t>((i + 1) % sides)];
            const glm::vec4 t = (i % 2) ? leafTop : leafTop2;
            // Upper faces are turned away from a point below the pad's centre, lower ones from a
            // point above it. The rim is uneven, and the offset leaves more room to tell the sides
            // apart.
            m.tri(top, a, b, jitter(t, 0.08f, rng.range(-1, 1)), c - glm::vec3(0, 0.3f, 0));
            m.tri(bottom, b, a, leafUnder, c + glm::vec3(0, 0.2f, 0));
        }
    }
    return m.mesh;
}

MeshData makeRock(std::uint32_t seed) {
    Mesher m;
    Rng rng{seed};
    // A jittered icosahedron, squashed: a weathered boulder.
    const float t = 1.618034f;
    std::vector<glm::vec3> v = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
                                {0, -1, -t}, {0, 1, -t}, {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
    // Each corner is moved once, before any face uses it, so the faces still meet. Normalising
    // first makes the random factor the radius; then come the squash and the lift of 0.25, which
    // leaves part of the rock below its origin.
    for (glm::vec3& p : v) p = glm::normalize(p) * rng.range(0.8f, 1.15f) * glm::vec3(1.0f, 0.62f, 0.85f) + glm::vec3(0, 0.25f, 0);
    const int faces[20][3] = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
                              {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
                              {3, 8, 9},  {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
    const glm::vec4 stone = srgb(0x8d8273), stoneDark = srgb(0x6f665b);
    for (const auto& f : faces) {
        const glm::vec4 c = jitter(rng.next() > 0.5f ? stone : stoneDark, 0.1f, rng.range(-1, 1));
        // The inside point is the lifted centre, so it has to follow the 0.25 used for the
        // corners.
        m.tri(v[static_cast<std::size_t>(f[0])], v[static_cast<std::size_t>(f[1])], v[static_cast<std::size_t>(f[2])], c, {0, 0.25f, 0});
    }
    return m.mesh;
}

MeshData makeGrassClump(std::uint32_t seed) {
    Mesher m;
    Rng rng{seed};
    const glm::vec4 base = srgb(0x8f7b3c), tipA = srgb(0xe2c985), tipB = srgb(0xcdb36a);
    const int blades = 7;
    for (int k = 0; k < blades; ++k) {
        const float angle = rng.range(0.0f, 6.2831853f);
        const glm::vec3 out{std::cos(angle), 0.0f, std::sin(angle)};
        // Out turned by a quarter in the ground plane, so the blade's width lies across its lean.
        const glm::vec3 side{-out.z, 0.0f, out.x};
        const glm::vec3 root = out * rng.range(0.0f, 0.12f);
        const float height = rng.range(0.32f, 0.7f);
        const glm::vec3 tip = root + out * rng.range(0.12f, 0.3f) + glm::vec3(0, height, 0);
        const float w = rng.range(0.035f, 0.055f);
        // Lit like the ground beneath (normal mostly up): blades glow in low sun.
        const glm::vec3 n = glm::normalize(glm::vec3(0, 1, 0) + out * 0.35f);
        // Uses push() because tri() would put the face's own normal in place of n. The colours run
        // from dark roots to a light tip.
        m.push(root - side * w, root + side * w, tip, n, base, base, k % 2 ? tipA : tipB);  // drawn double-sided
    }
    return m.mesh;
}

/// A low-poly antelope with a head and four legs as separate parts.
Model makeAntelope() {
    const glm::vec4 coat = srgb(0xb87a45), back = srgb(0x9c6233), belly = srgb(0xefe3cc), dark = srgb(0x2a1d14),
                    horn = srgb(0x3b2f25);
    Model model;
    model.name = "antelope";
    // A part names its parent by position in the list, so the body goes in first as 0. draw()
    // supplies one matrix per part in this same order: body, head, then the four legs.
    auto part = [&](std::string name, int parent, glm::vec3 pivot, MeshData mesh) {
        model.parts.push_back({std::move(name), parent, pivot, std::move(mesh)});
    };
    // Body: rings along +Z, coat on top, cream belly underneath.
    Mesher body;
    {
        const int sides = 8;
        const float zs[] = {-0.62f, -0.45f, -0.1f, 0.25f, 0.52f, 0.66f};
        const float rw[] = {0.10f, 0.22f, 0.26f, 0.25f, 0.22f, 0.12f};
        const float rh[] = {0.12f, 0.25f, 0.28f, 0.29f, 0.26f, 0.14f};
        const float ys[] = {0.04f, 0.0f, -0.02f, 0.0f, 0.05f, 0.1f};
        // Angle 0 points to +X and a quarter turn to the top; rw and rh are half the width and
        // height of ring r, and ys its centre.
        auto ringAt = [&](int r, int i) {
            const float a = 6.2831853f * static_cast<float>(i) / sides;
            return glm::vec3(std::cos(a) * rw[r], ys[r] + std::sin(a) * rh[r], zs[r]);
        };
        for (int r = 0; r + 1 < 6; ++r) {
            const glm::vec3 inside{0, (ys[r] + ys[r + 1]) * 0.5f, (zs[r] + zs[r + 1]) * 0.5f};
            for (int i = 0; i < sides; ++i) {
                const glm::vec3 a0 = ringAt(r, i), a1 = ringAt(r, i + 1), b0 = ringAt(r + 1, i), b1 = ringAt(r + 1, i + 1);
                const float y = (a0.y + a1.y + b0.y + b1.y) * 0.25f;
                // Coloured by the mean height of the whole panel, so both its triangles match:
                // below -0.12 cream, above 0.18 the darker back.
                const glm::vec4 c = y < -0.12f ? belly : (y > 0.18f ? back : coat);
                body.tri(a0, b0, b1, c, inside);
                body.tri(a0, b1, a1, c, inside);
            }
        }
        for (int i = 0; i < sides; ++i) {
            // Each end closes with a fan to a point 2 cm beyond the last ring. The inside point
            // lies 10 cm within the body, so the fan faces outward.
            body.tri({0, ys[0], zs[0] - 0.02f}, ringAt(0, i), ringAt(0, i + 1), coat, {0, ys[0], zs[0] + 0.1f});
            body.tri({0, ys[5], zs[5] + 0.02f}, ringAt(5, i), ringAt(5, i + 1), coat, {0, ys[5], zs[5] - 0.1f});
        }
        body.prism({0, 0.05f, -0.6f}, {0, -0.25f, -0.75f}, 0.04f, 0.015f, 4, dark);  // tail
    }
    part("body", -1, {0, 0.95f, 0}, body.mesh);
    // Neck and head, pivoting at the shoulders.
    Mesher head;
    head.prism({0, 0, 0}, {0, 0.48f, 0.2f}, 0.11f, 0.08f, 6, coat);
    head.prism({0, 0.48f, 0.12f}, {0, 0.42f, 0.42f}, 0.095f, 0.05f, 6, coat);
    head.prism({0, 0.40f, 0.40f}, {0, 0.38f, 0.46f}, 0.05f, 0.03f, 5, dark);  // muzzle
    // s mirrors horns and ears across the middle of the head.
    for (float s : {-1.0f, 1.0f}) {
        head.prism({s * 0.05f, 0.56f, 0.16f}, {s * 0.12f, 0.84f, 0.05f}, 0.018f, 0.012f, 4, horn);
        head.prism({s * 0.12f, 0.84f, 0.05f}, {s * 0.07f, 1.02f, 0.12f}, 0.012f, 0.0f, 4, horn);
        head.prism({s * 0.07f, 0.54f, 0.14f}, {s * 0.19f, 0.60f, 0.08f}, 0.035f, 0.01f, 4, coat);  // ear
    }
    part("head", 0, {0, 0.12f, 0.5f}, head.mesh);
    // Legs from hip to hoof.
    for (int k = 0; k < 4; ++k) {
        // Odd k is the +X side and k below 2 the front, giving front left, front right, back left,
        // back right. The hips array in draw() repeats this order and these offsets.
        const float sx = k % 2 ? 0.13f : -0.13f;
        const float sz = k < 2 ? 0.42f : -0.42f;
        Mesher leg;
        leg.prism({0, 0, 0}, {0, -0.45f, k < 2 ? 0.02f : -0.05f}, 0.07f, 0.04f, 5, coat);
        leg.prism({0, -0.45f, k < 2 ? 0.02f : -0.05f}, {0, -0.88f, 0.0f}, 0.035f, 0.028f, 5, belly);
        // The hoof ends 0.95 below a hip that stands at 0.95 - 0.02, so it sinks 2 cm into level
        // ground and does not hover.
        leg.prism({0, -0.86f, 0.0f}, {0, -0.95f, 0.02f}, 0.032f, 0.03f, 5, dark);
        part(k < 2 ? (k ? "leg_fr" : "leg_fl") : (k == 3 ? "leg_br" : "leg_bl"), 0, {sx, -0.02f, sz}, leg.mesh);
    }
    return model;
}

glm::mat4 placed(glm::vec3 at, float yawDegrees, float scale) {
    // Applied to a point from the right: scale, turn, then move. In another order the scale or the
    // turn would act on the position as well.
    return glm::scale(glm::rotate(glm::translate(glm::mat4(1.0f), at), glm::radians(yawDegrees), glm::vec3(0, 1, 0)),
                      glm::vec3(scale));
}

}  // namespace

float DemoScene::heightAt(float x, float z) {
    // Long waves up to 2.4 m high carry the shape, with noise at roughly 20 m and 5 m on top.
    float h = 2.4f * std::sin(x * 0.028f + 1.3f) * std::cos(z * 0.023f + 0.4f) + 1.5f * valueNoise(x * 0.05f, z * 0.05f, 1) +
              0.35f * valueNoise(x * 0.18f, z * 0.18f, 2);
    // Low hills ring the plain and close the horizon.
    const float r = std::sqrt(x * x + z * z);
    // Nothing within 110 m of the origin, in full from 230 m. The noise varies the added height
    // between 1 and 19 m.
    h += glm::smoothstep(110.0f, 230.0f, r) * (10.0f + 9.0f * valueNoise(x * 0.02f, z * 0.02f, 3));
    // The water hole: a basin below the water line.
    const float d = glm::distance(glm::vec2(x, z), kWaterCentre);
    // Keep the banks above the water line so the water's rim never shows.
    if (d < kWaterRadius + 14.0f) h = glm::mix(std::max(h, kWaterLevel + 0.5f), h, glm::smoothstep(kWaterRadius + 6.0f, kWaterRadius + 14.0f, d));
    // Runs from 0 at 24 m from the centre to 1 at 8 m. Coming after the raised banks, it can still
    // pull the ground down to the basin floor.
    const float k = glm::smoothstep(kWaterRadius + 9.0f, kWaterRadius - 7.0f, d);
    return glm::mix(h, -2.0f, k);
}

// Call it once: the placement lists are appended to and not cleared, so a second call would double
// the props. A false result means that at least one upload is not valid.
bool DemoScene::build(Renderer& renderer) {
    terrain_ = renderer.createMesh(makeTerrain(), "terrain");
    acacia_ = renderer.createMesh(makeAcacia(7, 1.0f), "acacia");
    acaciaSmall_ = renderer.createMesh(makeAcacia(19, 0.75f), "acacia_small");
    rock_ = renderer.createMesh(makeRock(3), "rock");
    grassClump_ = renderer.createMesh(makeGrassClump(5), "grass");
    antelope_ = renderer.createModel(makeAntelope());

    // A generator apart from those inside the meshes, so changing a rock's shape does not move the
    // trees.
    Rng rng{2024};
    auto ground = [](float x, float z) { return glm::vec3(x, heightAt(x, z), z); };
    // Keeps props 1.5 m clear of the water's edge.
    auto dry = [](float x, float z) { return glm::distance(glm::vec2(x, z), kWaterCentre) > kWaterRadius + 1.5f; };
    // The y values are placeholders; ground() puts in the real height.
    const glm::vec3 treeSpots[] = {{-3, 0, 13}, {32, 0, 48}, {-38, 0, 70}, {48, 0, 18}, {6, 0, 86}, {-62, 0, 40},
                                   {70, 0, 90}, {-22, 0, 120}, {96, 0, 40}, {-90, 0, 110}, {30, 0, 140}, {-4, 0, 55}};
    // Spots 2, 5, 8 and 11 get the small tree, the other eight the large one.
    for (std::size_t i = 0; i < std::size(treeSpots); ++i) {
        const glm::vec3 p = ground(treeSpots[i].x, treeSpots[i].z);
        (i % 3 == 2 ? smallAcacias_ : acacias_).push_back(placed(p, rng.range(0, 360), rng.range(0.85f, 1.2f)));
    }
    for (int i = 0; i < 26; ++i) {
        const float x = rng.range(-70, 90), z = rng.range(-10, 130);
        // A spot in the water is dropped, not drawn again, so 26 is an upper limit.
        if (!dry(x, z)) continue;
        // Set 0.15 m into the ground so that the underside does not show on a slope.
        rocks_.push_back(placed(ground(x, z) - glm::vec3(0, 0.15f, 0), rng.range(0, 360), rng.range(0.35f, 1.3f)));
    }
    // Grass thickest near the viewpoint, thinning out with distance.
    for (int i = 0; i < 6000; ++i) {
        // About 17 to 160 degrees from +X, a fan toward +Z, which is where the usual camera looks.
        // Grass behind the viewer would be wasted.
        const float angle = rng.range(0.3f, 2.8f);
        // Distances from 4 to 114 m come out nearly even, but the same number of clumps spreads
        // over a wider arc further out, so the cover thins.
        const float dist = 4.0f + std::pow(rng.next(), 0.9f) * 110.0f;
        const float x = kViewpoint.x + std::cos(angle) * dist, z = kViewpoint.y + std::sin(angle) * dist;
        if (!dry(x, z)) continue;
        if (valueNoise(x * 0.08f, z * 0.08f, 9) < -0.35f) continue;  // bare patches
        grass_.push_back(placed(ground(x, z), rng.range(0, 360), rng.range(0.7f, 1.35f)));
    }
    antelopeAt_ = placed(ground(9.0f, 13.0f), 75.0f, 1.0f);

    for (MeshHandle h : {terrain_, acacia_, acaciaSmall_, rock_, grassClump_, antelope_})
        if (renderer.meshState(h) != ResourceState::Valid) return false;
    return true;
}

// Reads antelopeAt_ for the kill-shot camera, so build() must have run.
FrameDesc DemoScene::frameDesc(const DemoOptions& options) const {
    FrameDesc f;
    f.timeSeconds = options.timeSeconds;
    f.shadow.enabled = options.shadows;
    f.renderScale = options.renderScale;
    f.nearestUpscale = options.nearestUpscale;
    // Late afternoon from the west: light across the view, shadows toward the right.
    f.sun.directionToSun = glm::normalize(glm::vec3(-0.80f, 0.40f, 0.30f));
    if (options.killShot) {
        // Beside the bullet's path, on the animal's right flank, looking at the wound.
        const glm::vec3 chest = glm::vec3(antelopeAt_ * glm::vec4(0.0f, 1.0f, 0.35f, 1.0f));
        const glm::vec3 right = glm::vec3(antelopeAt_ * glm::vec4(1.0f, 0.0f, 0.0f, 0.0f));
        const glm::vec3 forward = glm::vec3(antelopeAt_ * glm::vec4(0.0f, 0.0f, 1.0f, 0.0f));
        // 2.4 m to the right, 1.3 m back and 0.35 m up from the chest, with a narrower field of
        // view than the wide shot.
        f.camera = CameraView::lookAt(chest + right * 2.4f - forward * 1.3f + glm::vec3(0, 0.35f, 0), chest - forward * 0.1f, 45.0f);
    } else {
        // kViewpoint.y goes in as z, both for the height and for the position.
        const glm::vec3 eye{kViewpoint.x, heightAt(kViewpoint.x, kViewpoint.y) + kEyeHeight, kViewpoint.y};
        f.camera = CameraView::lookAt(eye, {13.0f, -2.0f, 40.0f}, 60.0f);
    }
    return f;
}

const FrameStats& DemoScene::draw(Renderer& renderer, const DemoOptions& options) {
    renderer.beginFrame(frameDesc(options));
    // The ground receives shadows but casts none: its hills barely shade
    // each other and casting would run all its vertices a second time.
    renderer.drawMesh(terrain_, glm::mat4(1.0f), glm::vec4(1.0f), {.castShadow = false});
    renderer.drawInstanced(acacia_, acacias_);
    renderer.drawInstanced(acaciaSmall_, smallAcacias_);
    renderer.drawInstanced(rock_, rocks_);
    if (options.grass) renderer.drawInstanced(grassClump_, grass_, glm::vec4(1.0f), 
                                                             {.castShadow = false, .windSway = 0.07f, .doubleSided = true, .maxDistanceMetres = 70.0f});
    // The water lies flat at kWaterLevel; its edge is hidden because heightAt() lifts the banks
    // above that height.
    renderer.drawWater({.centre = {kWaterCentre.x, kWaterLevel, kWaterCentre.y}, .radiusMetres = kWaterRadius});

    // The antelope grazing: head lowered, one foreleg forward.
    const float t = options.timeSeconds;
    // World matrices, one per part, in the order makeAntelope() added them. A new part there needs
    // an entry at the same position here.
    std::vector<glm::mat4> pose;
    const std::vector<glm::mat4> rest = {glm::mat4(1.0f)};
    // Repeats the body's pivot height from makeAntelope(); if the two differ, the animal floats or
    // sinks.
    glm::mat4 body = antelopeAt_ * glm::translate(glm::mat4(1.0f), {0, 0.95f, 0});
    pose.push_back(body);
    // A positive pitch lowers the head. While grazing it swings between 32 and 44 degrees about
    // every 4.8 s; the kill shot holds it still at 10.
    const float headPitch = options.killShot ? 10.0f : 38.0f + 6.0f * std::sin(t * 1.3f);
    // Moving to the neck before turning makes the head pivot at the shoulders and not at the
    // body's centre.
    pose.push_back(body * glm::translate(glm::mat4(1.0f), {0, 0.12f, 0.5f}) *
                   glm::rotate(glm::mat4(1.0f), glm::radians(headPitch), glm::vec3(1, 0, 0)));
    const glm::vec3 hips[4] = {{-0.13f, -0.02f, 0.42f}, {0.13f, -0.02f, 0.42f}, {-0.13f, -0.02f, -0.42f}, {0.13f, -0.02f, -0.42f}};
    // Degrees about X. A leg hangs down, so a negative angle brings its hoof forward: -12 puts the
    // front left one about 0.2 m ahead.
    const float swing[4] = {-12.0f, 4.0f, 6.0f, -5.0f};
    for (int k = 0; k < 4; ++k)
        pose.push_back(body * glm::translate(glm::mat4(1.0f), hips[k]) *
                       glm::rotate(glm::mat4(1.0f), glm::radians(swing[k]), glm::vec3(1, 0, 0)));
    renderer.drawModel(antelope_, pose);

    if (options.killShot) {
        // The same local point that frameDesc() aims at, so a change to one has to be made in both
        // to keep the wound in view.
        const glm::vec3 chest = glm::vec3(antelopeAt_ * glm::vec4(0.0f, 1.0f, 0.35f, 1.0f));
        // The round arrives from the right, slightly from behind and above.
        const glm::vec3 shotDir = glm::normalize(glm::vec3(antelopeAt_ * glm::vec4(-1.0f, -0.08f, 0.25f, 0.0f)));
        // 0.24 m to the right of the chest's centre, close to the flank, where the body is about
        // 0.25 m wide on each side.
        const glm::vec3 entry = chest + glm::vec3(antelopeAt_ * glm::vec4(0.24f, 0.0f, 0.0f, 0.0f));
        // The bullet is shown 0.45 m short of the entry point, on its way in.
        renderer.drawBullet({.position = entry - shotDir * 0.45f, .direction = shotDir, .streakLengthMetres = 3.0f, .scale = 2.5f});
        spray_.groundHeight = heightAt(chest.x, chest.z);
        // The spray flies back along the shot, with a slight lift, out of the side the bullet
        // enters.
        spray_.start({.origin = entry, .direction = -shotDir + glm::vec3(0, 0.3f, 0), .droplets = 40, .speedMetresPerSecond = 1.6f,
                      .spreadDegrees = 50.0f, .seed = 9});
        // A fixed step, not the frame's time, so options.timeSeconds does not move the droplets
        // on.
        spray_.update(0.12f);
        renderer.drawParticles(spray_.particles());
    }
    // The kill shot replaces the normal interface with one line of text. The banner and the
    // overlay below have switches of their own and go on top of either.
    if (options.ui && !options.killShot) drawUi(renderer);
    if (options.ui && options.killShot)
        renderer.ui().text("PERFECT SHOT", UiRect::fromCentre({960, 930}, {1400, 140}),
                           {.size = 92.0f, .color = {1.0f, 0.86f, 0.35f, 1.0f}, .bold = true, .outline = true, .outlineWidth = 5.0f});
    if (options.banner) renderer.ui().banner({.network = "primary"});
    if (options.adOverlay) renderer.ui().adOverlay({.network = "primary", .format = "interstitial", .secondsLeft = 4.2f});
    return renderer.endFrame();
}

// Positions count up from the bottom of a 1920 by 1080 layout, so a larger y is higher. Each panel
// is submitted before its text so that the text lands on it.
void DemoScene::drawUi(Renderer& renderer) {
    UiDrawList& ui = renderer.ui();
    const glm::vec4 cream{1.0f, 0.95f, 0.84f, 1.0f};

    PanelStyle title;
    title.color = DemoLayout::kTitleColor;
    title.cornerRadius = 26.0f;
    title.shadow = true;
    title.shadowBlur = 22.0f;
    title.borderWidth = 2.0f;
    title.borderColor = {1.0f, 0.85f, 0.55f, 0.35f};
    const UiRect titleRect{DemoLayout::kTitleMin, DemoLayout::kTitleMax};
    ui.panel(titleRect, title);
    // Leaves the lower 50 units of the panel to the level line, which gets a strip from 10 to 56.
    ui.text("Savanna Rider", {titleRect.min + glm::vec2(30, 50), titleRect.max - glm::vec2(30, 8)},
            {.size = 66.0f, .color = cream, .bold = true, .align = HAlign::Left});
    ui.text("Level 7 \xC2\xB7 The Water Hole", {titleRect.min + glm::vec2(32, 10), {titleRect.max.x - 30, titleRect.min.y + 56}},
            {.size = 32.0f, .color = {0.98f, 0.78f, 0.42f, 1.0f}, .align = HAlign::Left});

    // Coins, top right.
    const UiRect coins{{1560, 940}, {1860, 1020}};
    ui.panel(coins, {.color = {0.10f, 0.07f, 0.04f, 0.75f}, .cornerRadius = 40.0f, .shadow = true});
    // The coin takes 10 to 74 units from the left edge, and the amount's box starts at 84, so they
    // do not touch.
    ui.image(UiRect::fromCentre({coins.min.x + 42, coins.centre().y}, {64, 64}), {.sprite = "coin"});
    ui.text("1 250", {{coins.min.x + 84, coins.min.y}, coins.max - glm::vec2(24, 0)},
            {.size = 46.0f, .color = cream, .bold = true, .align = HAlign::Right});

    ui.reticle({960, 540}, 84.0f, {1.0f, 1.0f, 1.0f, 0.95f});
    ui.text("Impala \xC2\xB7 38 m", UiRect::fromCentre({960, 470}, {600, 60}),
            {.size = 38.0f, .color = {1, 1, 1, 1}, .bold = true, .outline = true});

    // Mission note: wrapped text in a panel.
    const UiRect note{{1400, 430}, {1860, 720}};
    ui.panel(note, {.color = {0.98f, 0.94f, 0.84f, 0.92f}, .cornerRadius = 20.0f, .shadow = true});
    ui.text("Track the herd to the water hole.\nA clean shot pays double, a wounded animal runs.",
            note.inset(26.0f), {.size = 34.0f, .color = {0.22f, 0.15f, 0.09f, 1.0f}, .align = HAlign::Left, .vertical = VAlign::Top});

    // Buttons in their four looks.
    const char* labels[4] = {"Play", "Shop", "Pressed", "Locked"};
    const ButtonState states[4] = {ButtonState::Normal, ButtonState::Hover, ButtonState::Pressed, ButtonState::Disabled};
    for (int i = 0; i < 4; ++i) {
        // Each button is 220 wide and starts 235 after the one before, leaving gaps of 15; the
        // last ends at 1865.
        const UiRect r{{940.0f + i * 235.0f, 190.0f}, {1160.0f + i * 235.0f, 275.0f}};
        ui.button(r, {.color = i == 1 ? glm::vec4(0.36f, 0.62f, 0.26f, 1.0f) : glm::vec4(0.96f, 0.62f, 0.18f, 1.0f),
                      .sprite = i == 3 ? "lock" : ""},
                  states[i], labels[i], {.size = 38.0f, .color = {1, 1, 1, 1}, .bold = true});
    }

    // Loading bar with its fill.
    const UiRect bar{DemoLayout::kLoadingMin, DemoLayout::kLoadingMax};
    // A negative inset grows the rectangle, which leaves a dark frame of 6 units round the bar.
    ui.panel(bar.inset(-6.0f), {.color = {0.08f, 0.06f, 0.04f, 0.8f}, .cornerRadius = 26.0f});
    ui.image(bar, {.color = DemoLayout::kLoadingColor, .fill = FillMethod::Horizontal,
                   .fillAmount = DemoLayout::kLoadingFill, .cornerRadius = 20.0f});
    // Uses the constant that fills the bar, so number and bar agree. The cast drops the fraction:
    // 0.625 would read 62.
    ui.text(fmt::format("Loading\xE2\x80\xA6 {}%", static_cast<int>(DemoLayout::kLoadingFill * 100.0f)),
            {{bar.min.x, bar.max.y + 10}, {bar.max.x, bar.max.y + 60}}, {.size = 32.0f, .color = cream, .outline = true});

    // Touch joystick.
    ui.image(UiRect::fromCentre({230, 250}, {300, 300}), {.sprite = "joystick_base"});
    // The knob is 32 units right of and above the base's centre, as if a thumb were pushing it
    // that way.
    ui.image(UiRect::fromCentre({262, 282}, {130, 130}), {.sprite = "joystick_knob"});
}

}  // namespace sr::render::demo
