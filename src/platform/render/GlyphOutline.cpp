#include "platform/render/GlyphOutline.h"

#include <algorithm>
#include <cmath>

namespace sr::render {

GlyphCoverage dilateCoverage(const GlyphCoverage& in, int r) {
    GlyphCoverage out;
    out.w = in.w + 2 * r;
    out.h = in.h + 2 * r;
    out.offset = in.offset - glm::ivec2(r);
    out.alpha.assign(static_cast<std::size_t>(out.w) * static_cast<std::size_t>(out.h), 0);
    // The brush's weight by offset, worked out once rather than per pixel and tap.
    const int side = 2 * r + 1;
    const float reach = static_cast<float>(r) + 0.5f;
    std::vector<float> brush(static_cast<std::size_t>(side) * static_cast<std::size_t>(side));
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx)
            brush[static_cast<std::size_t>((dy + r) * side + dx + r)] =
                std::clamp(reach - std::sqrt(static_cast<float>(dx * dx + dy * dy)), 0.0f, 1.0f);
    // Each inked source pixel stamps the brush around itself; untouched
    // pixels stay 0 and a pixel keeps the strongest stamp (the same maximum
    // of the same products as gathering its neighbours, so the same bytes).
    std::vector<float> best(out.alpha.size(), 0.0f);
    for (int sy = 0; sy < in.h; ++sy) {
        for (int sx = 0; sx < in.w; ++sx) {
            const std::uint8_t a = in.alpha[static_cast<std::size_t>(sy * in.w + sx)];
            if (a == 0) continue;
            const float coverage = static_cast<float>(a);
            // The brush centred on the source pixel, whose place in `out` is (sx + r, sy + r).
            for (int by = 0; by < side; ++by) {
                float* row = best.data() + static_cast<std::size_t>((sy + by) * out.w + sx);
                const float* weights = brush.data() + static_cast<std::size_t>(by * side);
                for (int bx = 0; bx < side; ++bx) row[bx] = std::max(row[bx], weights[bx] * coverage);
            }
        }
    }
    for (std::size_t i = 0; i < best.size(); ++i) out.alpha[i] = static_cast<std::uint8_t>(best[i] + 0.5f);
    return out;
}

}  // namespace sr::render
