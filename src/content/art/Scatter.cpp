/*
 * Scatters objects over a terrain by drawing random candidates and dropping those that break a
 * rule. scatter tests each candidate against clumping, water, cleared circles, spacing and slope,
 * and records it in a SpacingGrid only once it has passed them all. It stops at the wanted count
 * or after 30 tries per object, so crowded settings can return fewer. The preset functions supply
 * settings for trees, rocks and grass.
 */
#include "content/art/Scatter.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "content/art/ArtRandom.h"
#include "content/art/Noise.h"

namespace sr::art {
namespace {

/// Buckets of placed points by spacing-sized cells, for the spacing test.
class SpacingGrid {
public:
    // Cells are never smaller than the spacing, so a point that is too close must lie in the same
    // or an adjoining cell. The 0.01 floor applies to the cells alone: with zero spacing nothing
    // is blocked.
    explicit SpacingGrid(float spacing) : cell_(std::max(spacing, 0.01f)), spacing_(spacing) {}

    // Only tests the point; add must follow for later points to see it. A distance of exactly the
    // spacing is allowed.
    bool free(glm::vec2 p) const {
        const int cx = cellOf(p.x), cz = cellOf(p.y);
        for (int dz = -1; dz <= 1; ++dz) {
            for (int dx = -1; dx <= 1; ++dx) {
                const auto it = cells_.find(key(cx + dx, cz + dz));
                if (it == cells_.end()) continue;
                for (const glm::vec2& q : it->second) {
                    if (glm::length(q - p) < spacing_) return false;
                }
            }
        }
        return true;
    }
    void add(glm::vec2 p) { cells_[key(cellOf(p.x), cellOf(p.y))].push_back(p); }

private:
    // floor keeps cells equal across zero: with 11 m cells, -0.5 falls in cell -1, not in cell 0
    // beside 0.5.
    int cellOf(float v) const { return static_cast<int>(std::floor(v / cell_)); }
    // X fills the high half and Z the low. The unsigned cast stops a negative Z from spreading
    // into X's bits.
    static std::int64_t key(int x, int z) { return (static_cast<std::int64_t>(x) << 32) ^ static_cast<std::uint32_t>(z); }

    float cell_;
    float spacing_;
    std::unordered_map<std::int64_t, std::vector<glm::vec2>> cells_;
};

}  // namespace

std::vector<Placement> scatter(const Terrain& terrain, const ScatterSettings& s) {
    std::vector<Placement> out;
    if (s.count <= 0) return out;
    ArtRandom random(s.seed);
    SpacingGrid grid(s.minSpacingMetres);
    // A margin wider than the terrain gives 0, which puts every candidate at the centre.
    const float reach = std::max(0.0f, terrain.halfSize() - s.edgeMarginMetres);
    const glm::vec2 water = terrain.waterCentre();
    const float waterKeep = terrain.waterOuterRadius() + s.waterMarginMetres;
    const int attempts = s.count * 30;
    out.reserve(static_cast<std::size_t>(s.count));
    for (int attempt = 0; attempt < attempts && static_cast<int>(out.size()) < s.count; ++attempt) {
        // Every draw is taken up front so a rejection never shifts the stream.
        const glm::vec2 p{random.range(-reach, reach), random.range(-reach, reach)};
        const float keepChance = random.unit();
        const float yaw = random.range(0.0f, 360.0f);
        const float scale = random.range(s.minScale, std::max(s.minScale, s.maxScale));
        const int variant = random.index(s.variants);
        // With clumping 0.6 the limit is 0.4 where the noise is 0, 0.88 at 0.5 and 1 from 0.625
        // up, so thin patches lose candidates and dense ones keep them.
        if (s.clumping > 0.0f) {
            const float density = valueNoise(p / 14.0f, s.seed + 5u);
            if (keepChance > 1.0f - s.clumping + s.clumping * density * 1.6f) continue;
        }
        if (glm::length(p - water) < waterKeep) continue;
        bool blocked = false;
        // Each entry holds a ground position in x and y and a radius in z.
        for (const glm::vec3& clear : s.keepClear) blocked = blocked || glm::length(p - glm::vec2(clear.x, clear.y)) < clear.z;
        if (blocked || !grid.free(p)) continue;
        if (terrain.slopeDegrees(p.x, p.y) > s.maxSlopeDegrees) continue;
        grid.add(p);
        // The sink grows with scale: a rock at 1.3 with 0.1 m sink goes down 0.13 m.
        out.push_back({{p.x, terrain.height(p.x, p.y) - s.sinkMetres * scale, p.y}, yaw, scale, variant});
    }
    return out;
}

// Designated initialisers must follow the member order of ScatterSettings. The sink is left at its
// default here.
ScatterSettings treeScatter(std::uint32_t seed) {
    return {.count = 70, .minSpacingMetres = 11.0f, .waterMarginMetres = 4.0f, .edgeMarginMetres = 4.0f,
            .maxSlopeDegrees = 20.0f, .minScale = 0.8f, .maxScale = 1.2f, .variants = 3, .clumping = 0.3f,
            .keepClear = {}, .seed = seed};
}

ScatterSettings rockScatter(std::uint32_t seed) {
    return {.count = 60, .minSpacingMetres = 5.0f, .waterMarginMetres = 1.0f, .edgeMarginMetres = 2.0f,
            .maxSlopeDegrees = 35.0f, .minScale = 0.7f, .maxScale = 1.3f, .variants = 4, .clumping = 0.6f,
            .sinkMetres = 0.1f, .keepClear = {}, .seed = seed};
}

// For 4000 tufts the loop may make up to 120,000 attempts, so raising the count also raises the
// worst-case work.
ScatterSettings grassScatter(std::uint32_t seed) {
    return {.count = 4000, .minSpacingMetres = 1.2f, .waterMarginMetres = 0.5f, .edgeMarginMetres = 1.0f,
            .maxSlopeDegrees = 30.0f, .minScale = 0.7f, .maxScale = 1.4f, .variants = 1, .clumping = 0.5f,
            .keepClear = {}, .seed = seed};
}

}  // namespace sr::art
