#pragma once
// Image: a small RGBA picture made in code (UI sprites, the app icon,
// thumbnails). 8 bits per channel, sRGB, straight (not premultiplied) alpha,
// rows top to bottom.

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace sr::art {

struct Image {
    int w = 0;
    int h = 0;
    std::vector<std::uint8_t> rgba;  ///< w * h * 4 bytes

    static Image blank(int width, int height) {
        Image image;
        image.w = width;
        image.h = height;
        image.rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u, 0u);
        return image;
    }
    bool empty() const { return w <= 0 || h <= 0; }
    std::uint8_t* pixel(int x, int y) { return &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4u]; }
    const std::uint8_t* pixel(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4u]; }
};

/// Writes a PNG; false (and nothing written) when the image is empty or the
/// file cannot be created.
bool writePng(const std::string& path, const Image& image);

/// Straight-alpha "over": paints sRGB colour `rgb` with coverage `alpha` (0..1) onto the pixel.
void blendPixel(Image& image, int x, int y, glm::vec3 srgb, float alpha);

}  // namespace sr::art
