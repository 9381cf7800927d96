/*
 * Lays one colour over one pixel and ignores coordinates outside the picture, so callers may draw
 * past its borders.
 */
#include "content/art/Image.h"

#include <algorithm>

namespace sr::art {

void blendPixel(Image& image, int x, int y, glm::vec3 srgb, float alpha) {
    if (x < 0 || y < 0 || x >= image.width || y >= image.height || alpha <= 0.0f) return;
    alpha = std::min(alpha, 1.0f);
    std::uint8_t* p = image.pixel(x, y);
    const float dstA = static_cast<float>(p[3]) / 255.0f;
    const float outA = alpha + dstA * (1.0f - alpha);
    for (int c = 0; c < 3; ++c) {
        const float dst = static_cast<float>(p[c]) / 255.0f;
        const float src = std::clamp(srgb[c], 0.0f, 1.0f);
        // Straight alpha needs the weighted sum divided by the new coverage: white at 0.5 over an
        // empty pixel gives 0.5 / 0.5 = 1 and stays white.
        const float out = outA > 0.0f ? (src * alpha + dst * dstA * (1.0f - alpha)) / outA : 0.0f;
        p[c] = static_cast<std::uint8_t>(std::clamp(out * 255.0f + 0.5f, 0.0f, 255.0f));
    }
    p[3] = static_cast<std::uint8_t>(std::clamp(outA * 255.0f + 0.5f, 0.0f, 255.0f));
}

}  // namespace sr::art
