// The outline brush: each pixel of the grown coverage is the largest of its
// neighbours' coverage within r + ½ pixels, weighted by how far inside that
// reach they lie (the definition, gathered pixel by pixel, is the reference).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "platform/render/GlyphOutline.h"

using namespace sr::render;

namespace {

GlyphCoverage referenceDilate(const GlyphCoverage& in, int r) {
    GlyphCoverage out;
    out.w = in.w + 2 * r;
    out.h = in.h + 2 * r;
    out.offset = in.offset - glm::ivec2(r);
    const float reach = static_cast<float>(r) + 0.5f;
    for (int y = 0; y < out.h; ++y)
        for (int x = 0; x < out.w; ++x) {
            float best = 0.0f;
            for (int dy = -r; dy <= r; ++dy)
                for (int dx = -r; dx <= r; ++dx) {
                    const int sx = x - r + dx, sy = y - r + dy;
                    if (sx < 0 || sy < 0 || sx >= in.w || sy >= in.h) continue;
                    const float weight = std::clamp(reach - std::sqrt(float(dx * dx + dy * dy)), 0.0f, 1.0f);
                    best = std::max(best, weight * float(in.alpha[std::size_t(sy * in.w + sx)]));
                }
            out.alpha.push_back(static_cast<std::uint8_t>(best + 0.5f));
        }
    return out;
}

GlyphCoverage randomGlyph(int w, int h, unsigned seed) {
    std::mt19937 rng(seed);
    GlyphCoverage g;
    g.w = w;
    g.h = h;
    g.offset = {3, -2};
    // Mostly empty, some full, some edge values: the mix a rasterised glyph has.
    for (int i = 0; i < w * h; ++i) {
        const unsigned roll = rng() % 4;
        g.alpha.push_back(roll == 0 ? 0 : roll == 1 ? 255 : static_cast<std::uint8_t>(rng() % 256));
    }
    return g;
}

}  // namespace

TEST(GlyphOutline, MatchesTheBrushDefinitionByteForByte) {
    struct Case { int w, h, r; };
    for (const Case c : {Case{1, 1, 1}, Case{1, 1, 4}, Case{11, 7, 1}, Case{11, 7, 2}, Case{5, 13, 3}, Case{23, 19, 6}}) {
        const GlyphCoverage in = randomGlyph(c.w, c.h, static_cast<unsigned>(c.w * 31 + c.r));
        const GlyphCoverage got = dilateCoverage(in, c.r), want = referenceDilate(in, c.r);
        EXPECT_EQ(got.w, want.w);
        EXPECT_EQ(got.h, want.h);
        EXPECT_EQ(got.offset, want.offset);
        EXPECT_EQ(got.alpha, want.alpha) << c.w << "x" << c.h << " r " << c.r;
    }
}
