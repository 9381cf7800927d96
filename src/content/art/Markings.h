#pragma once
// Markings: coat patterns as paints over model-space positions, so a
// stripe or a spot runs on from the body onto the neck and legs. Sizes are
// in metres. All patterns are seeded and deterministic.

#include <cstdint>

#include "content/art/ModelBuilder.h"

namespace sr::art {

/// `belly` on faces looking down (normal.y below `threshold`), `top` elsewhere.
Paint countershade(Paint top, glm::vec3 belly, float threshold = -0.55f);

/// Bands of `stripe` across `base`: a stripe wherever the coordinate
/// `dot(position, across)` (metres) falls in the dark fraction of a period.
/// `wobble` (metres) bends the bands with smooth noise.
Paint bands(Paint base, glm::vec3 stripe, glm::vec3 across, float periodMetres, float darkFraction,
            float wobbleMetres = 0.0f, std::uint32_t seed = 0);

/// Round spots of `spot` (cells of `cellMetres`, spot radius `radiusMetres`)
/// over `base`; `coverage` 0..1 keeps that share of the cells.
Paint spots(Paint base, glm::vec3 spot, float cellMetres, float radiusMetres, float coverage, std::uint32_t seed);

/// Giraffe-like patches: polygons of `patch` separated by lines of `base`
/// about `lineMetres` wide, on cells of `cellMetres`.
Paint patches(glm::vec3 base, glm::vec3 patch, float cellMetres, float lineMetres, std::uint32_t seed);

/// Large irregular blotches of `blotch` over `base` (pinto), from smooth noise.
Paint blotches(Paint base, glm::vec3 blotch, float scaleMetres, float threshold, std::uint32_t seed);

/// `paint` where `test(position)` holds, else `otherwise`.
template <typename Test>
Paint where(Test test, Paint paint, Paint otherwise) {
    return [test, paint = std::move(paint), otherwise = std::move(otherwise)](const glm::vec3& p, const glm::vec3& n) {
        return test(p, n) ? paint(p, n) : otherwise(p, n);
    };
}

}  // namespace sr::art
