/*
 * Scatters trees, rocks and grass over one shared default terrain and checks the placements
 * against the settings that produced them. The rules sit in expectPlacementsObey, which the cases
 * call after scatter with the same settings, so changed counts, margins or clearings are followed
 * without new limits here. Repeatability and requests that cannot be met are checked separately.
 */
#include <cmath>

#include "ArtTestSupport.h"
#include "content/art/Scatter.h"

namespace sr::art {
namespace {

// Built on first use and then shared, so the terrain is generated once for these cases; it is
// const, so no case can alter it for another.
const Terrain& savanna() {
    static const Terrain terrain;
    return terrain;
}

void expectPlacementsObey(const std::vector<Placement>& placed, const ScatterSettings& s, const char* what) {
    const Terrain& t = savanna();
    const float reach = t.halfSize() - s.edgeMarginMetres;
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const Placement& p = placed[i];
        const glm::vec2 xz{p.position.x, p.position.z};
        EXPECT_LE(std::fabs(xz.x), reach) << what;
        EXPECT_LE(std::fabs(xz.y), reach) << what;
        EXPECT_GT(glm::length(xz - t.waterCentre()), t.waterOuterRadius() + s.waterMarginMetres) << what;
        EXPECT_FALSE(t.underWater(xz.x, xz.y, 0.3f)) << what;
        EXPECT_LE(t.slopeDegrees(xz.x, xz.y), s.maxSlopeDegrees) << what;
        // Sinking grows with scale: 0.1 m at scale 1.5 puts the origin 0.15 m below the surface.
        EXPECT_NEAR(p.position.y, t.height(xz.x, xz.y) - s.sinkMetres * p.scale, 1e-4f) << what << " on the ground";
        EXPECT_GE(p.scale, s.minScale);
        EXPECT_LE(p.scale, s.maxScale);
        EXPECT_GE(p.variant, 0);
        // With zero variants the limit is still 1, so variant 0 stays valid.
        EXPECT_LT(p.variant, std::max(1, s.variants));
        // A clear circle packs x, z and radius into a vec3: its y is a ground z, and its z is the
        // radius.
        for (const glm::vec3& clear : s.keepClear) { EXPECT_GE(glm::length(xz - glm::vec2(clear.x, clear.y)), clear.z) << what; }
    }
    // Spacing: every pair at least the minimum apart (checked on the trees and rocks).
    if (placed.size() <= 200) {
        // The work grows with the square of the count: 200 placements make 19,900 pairs, hence the
        // limit above.
        for (std::size_t i = 0; i < placed.size(); ++i) {
            for (std::size_t j = i + 1; j < placed.size(); ++j) {
                const glm::vec3 d = placed[i].position - placed[j].position;
                // Horizontal distance only, so a height difference on a slope does not count as
                // spacing.
                EXPECT_GE(std::hypot(d.x, d.z), s.minSpacingMetres) << what;
            }
        }
    }
}

TEST(Scatter, DefaultsFillTheMapKeepingOutOfTheWater) {
    for (const auto& [what, settings] : {std::pair{"trees", treeScatter()}, std::pair{"rocks", rockScatter()},
                                         std::pair{"grass", grassScatter()}}) {
        const auto placed = scatter(savanna(), settings);
        // Some shortfall is allowed, since the rules may reject spots: a count of 100 needs at
        // least 81.
        EXPECT_GT(placed.size(), static_cast<std::size_t>(settings.count) * 8 / 10) << what;
        EXPECT_LE(placed.size(), static_cast<std::size_t>(settings.count)) << what;
        expectPlacementsObey(placed, settings, what);
    }
}

TEST(Scatter, ClearCirclesStayEmptyAndSeedsRepeat) {
    ScatterSettings s = treeScatter(9);
    s.keepClear = {{0.0f, 0.0f, 30.0f}, {60.0f, -40.0f, 15.0f}};
    const auto a = scatter(savanna(), s);
    expectPlacementsObey(a, s, "trees with clearings");
    const auto b = scatter(savanna(), s);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) { EXPECT_EQ(a[i].position, b[i].position); }
    s.seed = 10;
    // The first placement is enough to show that the seed changes the layout.
    EXPECT_NE(scatter(savanna(), s).front().position, a.front().position);
}

TEST(Scatter, ImpossibleRequestsGiveFewerOrNone) {
    ScatterSettings s = treeScatter();
    s.count = 0;
    EXPECT_TRUE(scatter(savanna(), s).empty());
    s.count = -4;
    EXPECT_TRUE(scatter(savanna(), s).empty());
    // More than fit at this spacing: stops short instead of crowding.
    s.count = 500;
    s.minSpacingMetres = 40.0f;
    const auto placed = scatter(savanna(), s);
    EXPECT_LT(placed.size(), 50u);
    expectPlacementsObey(placed, s, "sparse");
    // The whole map kept clear.
    s.keepClear = {{0.0f, 0.0f, 1000.0f}};
    // The circle must reach the corners: on a 256 m map they lie about 181 m from the centre.
    EXPECT_TRUE(scatter(savanna(), s).empty());
}

}  // namespace
}  // namespace sr::art
