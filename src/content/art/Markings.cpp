/*
 * Builds paints by nesting: a function returns a closure that holds its settings and, except in
 * patches, the paint beneath, which it calls where its own marking does not apply. The outermost
 * marking therefore wins.
 */
#include "content/art/Markings.h"

#include <cmath>

#include "content/art/Noise.h"

namespace sr::art {

Paint countershade(Paint top, glm::vec3 belly, float threshold) {
    return [top = std::move(top), belly, threshold](const glm::vec3& p, const glm::vec3& n) {
        return n.y < threshold ? belly : top(p, n);
    };
}

Paint bands(Paint base, glm::vec3 stripe, glm::vec3 across, float period, float dark, float wobble,
            std::uint32_t seed) {
    return [=, base = std::move(base)](const glm::vec3& p, const glm::vec3& n) {
        float u = glm::dot(p, across);
        if (wobble > 0.0f) u += wobble * (valueNoise(p * 3.0f, seed) * 2.0f - 1.0f);
        // Subtracting the floor keeps the phase in 0..1 for negative coordinates too: u = -0.1
        // with period 0.4 gives -0.25 + 1 = 0.75.
        const float phase = u / period - std::floor(u / period);
        return phase < dark ? stripe : base(p, n);
    };
}

Paint spots(Paint base, glm::vec3 spot, float cell, float radius, float coverage, std::uint32_t seed) {
    return [=, base = std::move(base)](const glm::vec3& p, const glm::vec3& n) {
        const CellDistances d = cellNoise(p / cell, seed);
        // The id without its low 8 bits, divided by 2^24, serves as the cell's fixed lot, so a
        // whole spot is kept or dropped.
        const bool kept = static_cast<float>(d.nearestId >> 8) * (1.0f / 16777216.0f) < coverage;
        return kept && d.nearest * cell < radius ? spot : base(p, n);
    };
}

Paint patches(glm::vec3 base, glm::vec3 patch, float cell, float line, std::uint32_t seed) {
    return [=](const glm::vec3& p, const glm::vec3&) {
        const CellDistances d = cellNoise(p / cell, seed);
        // Per-patch shade variety, as on a real coat.
        const float tone = 0.85f + 0.3f * static_cast<float>(d.nearestId & 0xFF) / 255.0f;
        // The two nearest distances are almost equal at a cell border, which is where the line
        // runs.
        return (d.second - d.nearest) * cell < line ? base : glm::clamp(patch * tone, 0.0f, 1.0f);
    };
}

Paint blotches(Paint base, glm::vec3 blotch, float scale, float threshold, std::uint32_t seed) {
    return [=, base = std::move(base)](const glm::vec3& p, const glm::vec3& n) {
        return valueNoise(p / scale, seed) > threshold ? blotch : base(p, n);
    };
}

}  // namespace sr::art
