#include "content/art/Image.h"

#include <algorithm>

// stb_image_write is compiled privately here (static functions) so that
// another library defining its implementation cannot clash with ours.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace sr::art {

bool writePng(const std::string& path, const Image& image) {
    if (image.empty() || image.rgba.size() != static_cast<std::size_t>(image.w) * static_cast<std::size_t>(image.h) * 4u) {
        return false;
    }
    return stbi_write_png(path.c_str(), image.w, image.h, 4, image.rgba.data(), image.w * 4) != 0;
}

void blendPixel(Image& image, int x, int y, glm::vec3 srgb, float alpha) {
    if (x < 0 || y < 0 || x >= image.w || y >= image.h || alpha <= 0.0f) return;
    alpha = std::min(alpha, 1.0f);
    std::uint8_t* p = image.pixel(x, y);
    const float dstA = static_cast<float>(p[3]) / 255.0f;
    const float outA = alpha + dstA * (1.0f - alpha);
    for (int c = 0; c < 3; ++c) {
        const float dst = static_cast<float>(p[c]) / 255.0f;
        const float src = std::clamp(srgb[c], 0.0f, 1.0f);
        const float out = outA > 0.0f ? (src * alpha + dst * dstA * (1.0f - alpha)) / outA : 0.0f;
        p[c] = static_cast<std::uint8_t>(std::clamp(out * 255.0f + 0.5f, 0.0f, 255.0f));
    }
    p[3] = static_cast<std::uint8_t>(std::clamp(outA * 255.0f + 0.5f, 0.0f, 255.0f));
}

}  // namespace sr::art
