#pragma once
// Image: the pictures the art makes in code (UI sprites, the app icon,
// thumbnails) are the renderer's images (platform/render/Image.h: RGBA 8 bits
// per channel, sRGB, straight alpha, rows top to bottom; writePng), plus the
// art's way of painting into them.

#include <glm/glm.hpp>

#include "platform/render/Image.h"

namespace sr::art {

using Image = render::Rgba8Image;

/// Straight-alpha "over": paints sRGB colour `rgb` with coverage `alpha` (0..1) onto the pixel.
void blendPixel(Image& image, int x, int y, glm::vec3 srgb, float alpha);

}  // namespace sr::art
