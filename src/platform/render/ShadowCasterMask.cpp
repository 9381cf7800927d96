/*
 * Keeps one bit per cell of the shadow map's square and sets it wherever a bounding sphere could
 * land. Marks only add up: addSphere ORs bits in, so a new set of casters needs clear() first,
 * while markAll() sets the whole grid. marked() and addSphere share one word and bit layout, which
 * must change in both together.
 */
#include "platform/render/ShadowCasterMask.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace sr::render {

void ShadowCasterMask::clear() { bits_.fill(0u); }

void ShadowCasterMask::markAll() { bits_.fill(~0u); }

void ShadowCasterMask::addSphere(const glm::mat4& shadowMatrix, const glm::vec3& centreWorld, float radiusMetres,
                                 float marginTexture) {
    const glm::vec2 centre = glm::vec2(shadowMatrix * glm::vec4(centreWorld, 1.0f));
    // Texture units per metre along the map's two axes: the rows of the
    // matrix's linear part (the sun's view is orthographic, so this holds
    // everywhere on the map).
    const glm::vec2 perMetre{glm::length(glm::vec3(shadowMatrix[0][0], shadowMatrix[1][0], shadowMatrix[2][0])),
                             glm::length(glm::vec3(shadowMatrix[0][1], shadowMatrix[1][1], shadowMatrix[2][1]))};
    const glm::vec2 reach = perMetre * std::max(radiusMetres, 0.0f) + std::max(marginTexture, 0.0f);
    // Written as a negated test so that a NaN reach is turned away too, before any value is cast
    // to a cell index.
    if (!(reach.x > 0.0f && reach.y > 0.0f) || !std::isfinite(centre.x) || !std::isfinite(centre.y)) return;
    const float cell = 1.0f / kCells;
    // The clamp keeps a place on the far edge in the grid: 1.0 gives cell 128, held to 127.
    const auto firstCell = [&](float at) { return std::clamp(static_cast<int>(std::floor(at / cell)), 0, kCells - 1); };
    const glm::vec2 low = centre - reach, high = centre + reach;
    if (high.x < 0.0f || high.y < 0.0f || low.x > 1.0f || low.y > 1.0f) return;  // off the map
    for (int y = firstCell(low.y); y <= firstCell(high.y); ++y) {
        // The cell's nearest point to the centre, in units of the reach.
        const float nearY = std::clamp(centre.y, y * cell, (y + 1) * cell);
        const float dy = (nearY - centre.y) / reach.y;
        for (int x = firstCell(low.x); x <= firstCell(high.x); ++x) {
            const float nearX = std::clamp(centre.x, x * cell, (x + 1) * cell);
            const float dx = (nearX - centre.x) / reach.x;
            // The footprint is an ellipse when the axes scale differently; dividing by the reach
            // turns it into a unit circle.
            if (dx * dx + dy * dy > 1.0f) continue;
            // Column 70 of row 3 is bit 6 of word 14 (3 * 4 + 2).
            bits_[static_cast<std::size_t>(y * kWordsPerRow + x / 32)] |= 1u << (x % 32);
        }
    }
}

bool ShadowCasterMask::marked(const glm::vec2& texture) const {
    if (!(texture.x >= 0.0f && texture.x < 1.0f && texture.y >= 0.0f && texture.y < 1.0f)) return false;
    const int x = std::min(static_cast<int>(texture.x * kCells), kCells - 1);
    const int y = std::min(static_cast<int>(texture.y * kCells), kCells - 1);
    return (bits_[static_cast<std::size_t>(y * kWordsPerRow + x / 32)] >> (x % 32) & 1u) != 0;
}

int ShadowCasterMask::markedCells() const {
    int count = 0;
    for (const std::uint32_t word : bits_) count += std::popcount(word);
    return count;
}

}  // namespace sr::render
