#pragma once
// GlyphCoverage: a glyph's coverage (0..255), cropped to its ink, and where
// the crop sits; dilateCoverage grows it into the glyph's outline (the HUD's
// dark rim), so the rim sits evenly around the fill glyph at any size.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace sr::render {

struct GlyphCoverage {
    int w = 0, h = 0;
    std::vector<std::uint8_t> alpha;  ///< rows top to bottom
    glm::ivec2 offset{0};             ///< top-left from (pen x, line top), pixels, y down
};

/// Grows coverage by `r` pixels with a round, anti-aliased brush: each
/// pixel becomes the largest of its neighbours' coverage within r + ½,
/// weighted by how far inside that reach they are.
GlyphCoverage dilateCoverage(const GlyphCoverage& in, int r);

}  // namespace sr::render
