#include "content/art/Terrain.h"

#include <algorithm>
#include <cmath>

#include "content/art/Color.h"
#include "content/art/Noise.h"

namespace sr::art {
namespace {

float smoothstep(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

/// The bowl's profile: 1 at the centre falling smoothly to 0 (with zero
/// slope) at d = 1, d being the distance over the bowl radius.
float bowlProfile(float d) {
    if (d >= 1.0f) return 0.0f;
    const float u = 1.0f - d * d;
    return u * u;
}

}  // namespace

float Heightfield::sample(float x, float z) const {
    if (columns <= 0 || rows <= 0 || cellSize <= 0.0f) return 0.0f;
    const float fx = std::clamp((x - origin.x) / cellSize, 0.0f, static_cast<float>(columns - 1));
    const float fz = std::clamp((z - origin.y) / cellSize, 0.0f, static_cast<float>(rows - 1));
    const int c0 = std::min(static_cast<int>(fx), columns - 1);
    const int r0 = std::min(static_cast<int>(fz), rows - 1);
    const int c1 = std::min(c0 + 1, columns - 1);
    const int r1 = std::min(r0 + 1, rows - 1);
    const float tx = fx - static_cast<float>(c0);
    const float tz = fz - static_cast<float>(r0);
    const float a = at(c0, r0) + (at(c1, r0) - at(c0, r0)) * tx;
    const float b = at(c0, r1) + (at(c1, r1) - at(c0, r1)) * tx;
    return a + (b - a) * tz;
}

Terrain::Terrain(TerrainSettings settings) : settings_(settings) {
    settings_.sizeMetres = std::max(settings_.sizeMetres, 1.0f);
    settings_.waterRadiusMetres = std::max(settings_.waterRadiusMetres, 0.5f);
    settings_.waterDepthMetres = std::max(settings_.waterDepthMetres, 0.05f);
    bowlRadius_ = settings_.waterRadiusMetres / kShoreFraction;
    // The carve is split so that the shoreline (at kShoreFraction of the
    // bowl) sits exactly at the water surface and the centre lies
    // waterDepth below it.
    const float shoreShare = bowlProfile(kShoreFraction);
    bowlDepth_ = settings_.waterDepthMetres / (1.0f - shoreShare);
    centreHeight_ = hills(settings_.waterCentre.x, settings_.waterCentre.y);
    waterLevel_ = centreHeight_ - bowlDepth_ * shoreShare;
}

float Terrain::hills(float x, float z) const {
    const glm::vec2 p{x, z};
    const std::uint32_t seed = settings_.seed;
    // Broad swells, smaller hills, and a little unevenness underfoot.
    const float broad = valueNoise(p / 95.0f, seed) * 2.0f - 1.0f;
    const float mid = valueNoise(p / 38.0f, seed + 11u) * 2.0f - 1.0f;
    const float small = valueNoise(p / 11.0f, seed + 23u) * 2.0f - 1.0f;
    float h = settings_.hillHeightMetres * (0.7f * broad + 0.3f * mid) + 0.25f * small;
    // Rising ground toward the edge frames the map.
    const float edge = std::max(std::fabs(x), std::fabs(z)) / halfSize();
    const float rim = smoothstep(0.75f, 1.0f, edge);
    h += settings_.rimHeightMetres * rim * rim;
    return h;
}

float Terrain::bowlRadiusAt(float x, float z) const {
    const glm::vec2 offset = glm::vec2(x, z) - settings_.waterCentre;
    const float len = glm::length(offset);
    const glm::vec2 dir = len > 1e-4f ? offset / len : glm::vec2(1.0f, 0.0f);
    // Noise around a circle: a shore that wobbles but closes on itself.
    const float wobble = valueNoise(dir * 2.5f + glm::vec2(50.0f), settings_.seed + 41u) * 2.0f - 1.0f;
    return bowlRadius_ * (1.0f + kShoreWobble * wobble);
}

float Terrain::height(float x, float z) const {
    const float half = halfSize();
    x = std::clamp(x, -half, half);
    z = std::clamp(z, -half, half);
    float h = hills(x, z);
    const float dist = glm::length(glm::vec2(x, z) - settings_.waterCentre);
    // Most of the map lies beyond the levelled ring round the water hole.
    if (dist > 2.2f * bowlRadius_ * (1.0f + kShoreWobble)) return h;
    const float radius = bowlRadiusAt(x, z);
    const float d = dist / radius;
    // Level the ground around the hole, then carve the bowl.
    h += (centreHeight_ - h) * smoothstep(2.2f, 1.0f, d);
    h -= bowlDepth_ * bowlProfile(d);
    return h;
}

glm::vec3 Terrain::normal(float x, float z, float step) const {
    step = std::max(step, 0.01f);
    const float dx = height(x + step, z) - height(x - step, z);
    const float dz = height(x, z + step) - height(x, z - step);
    return glm::normalize(glm::vec3(-dx, 2.0f * step, -dz));
}

float Terrain::slopeDegrees(float x, float z) const {
    return glm::degrees(std::acos(std::clamp(normal(x, z).y, -1.0f, 1.0f)));
}

bool Terrain::underWater(float x, float z, float margin) const {
    if (glm::length(glm::vec2(x, z) - settings_.waterCentre) > waterOuterRadius() + margin + 1.0f) return false;
    return height(x, z) < waterLevel_ + margin;
}

glm::vec4 Terrain::color(float x, float z) const {
    static const glm::vec3 golden = rgb(0xC9A45A);
    static const glm::vec3 straw = rgb(0xD8BC7A);
    static const glm::vec3 olive = rgb(0xA39650);
    static const glm::vec3 green = rgb(0x7E9A45);
    static const glm::vec3 earth = rgb(0xA5603A);
    static const glm::vec3 soil = rgb(0xB07848);
    static const glm::vec3 sand = rgb(0xC2A77C);
    static const glm::vec3 mud = rgb(0x6E5A3E);
    const std::uint32_t seed = settings_.seed + 97u;
    const glm::vec2 p{x, z};
    const float h = height(x, z);

    // Dry grass: drifts of golden, straw and olive.
    const float drift = valueNoise(p / 17.0f, seed);
    glm::vec3 c = glm::mix(golden, straw, smoothstep(0.45f, 0.8f, drift));
    c = glm::mix(c, olive, smoothstep(0.55f, 0.85f, valueNoise(p / 29.0f, seed + 1u)) * 0.7f);
    // Bare soil patches.
    c = glm::mix(c, soil, smoothstep(0.72f, 0.85f, valueNoise(p / 9.0f, seed + 2u)) * 0.6f);
    // Greener toward the water.
    const float waterDistance = glm::length(p - settings_.waterCentre);
    c = glm::mix(c, green, 1.0f - smoothstep(bowlRadius_ * 0.8f, bowlRadius_ * 2.4f, waterDistance));
    // Reddish earth where it is steep.
    c = glm::mix(c, earth, smoothstep(11.0f, 24.0f, slopeDegrees(x, z)));
    // Sand on the shore, mud under the water, darker with depth. Only the
    // water hole holds water: low ground elsewhere stays dry grass.
    const float aboveWater = h - waterLevel_;
    const bool atHole = waterDistance < bowlRadius_ * 1.1f;
    if (!atHole) return {shade(c, 0.95f + 0.1f * valueNoise(p / 2.5f, seed + 3u)), 1.0f};
    c = glm::mix(c, sand, 1.0f - smoothstep(0.15f, 0.55f, aboveWater));
    if (aboveWater < 0.05f) {
        c = glm::mix(sand, mud, smoothstep(0.05f, -0.4f, aboveWater));
        c = shade(c, 1.0f - 0.3f * smoothstep(0.0f, -settings_.waterDepthMetres, aboveWater));
    }
    // A touch of per-spot variation so flat ground is not one colour.
    c = shade(c, 0.95f + 0.1f * valueNoise(p / 2.5f, seed + 3u));
    return {c, 1.0f};
}

Heightfield Terrain::heightfield(float cellSize) const {
    Heightfield field;
    if (!(cellSize > 0.0f)) return field;
    const int cells = std::max(1, static_cast<int>(std::lround(settings_.sizeMetres / cellSize)));
    field.cellSize = settings_.sizeMetres / static_cast<float>(cells);
    field.columns = field.rows = cells + 1;
    field.origin = glm::vec2(-halfSize());
    field.heights.resize(static_cast<std::size_t>(field.columns) * static_cast<std::size_t>(field.rows));
    field.minHeight = 1e30f;
    field.maxHeight = -1e30f;
    for (int row = 0; row < field.rows; ++row) {
        const float z = field.origin.y + static_cast<float>(row) * field.cellSize;
        for (int column = 0; column < field.columns; ++column) {
            const float x = field.origin.x + static_cast<float>(column) * field.cellSize;
            const float h = height(x, z);
            field.heights[static_cast<std::size_t>(row) * static_cast<std::size_t>(field.columns) + static_cast<std::size_t>(column)] = h;
            field.minHeight = std::min(field.minHeight, h);
            field.maxHeight = std::max(field.maxHeight, h);
        }
    }
    return field;
}

render::MeshData Terrain::mesh(float cellSize, int tileX, int tileZ, int tilesPerSide, const GroundLevels& levels) const {
    return groundMesh(*this, cellSize, tileX, tileZ, tilesPerSide, levels);
}

}  // namespace sr::art
