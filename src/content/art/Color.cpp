/*
 * Converts single channels between sRGB and linear light with the standard piecewise curve, and
 * unpacks hex codes through it, so palette colours come out linear and linearToSrgb, which clamps
 * to 0..1 first, turns them back.
 */
#include "content/art/Color.h"

#include <cmath>

namespace sr::art {

float srgbToLinear(float s) {
    return s <= 0.04045f ? s / 12.92f : std::pow((s + 0.055f) / 1.055f, 2.4f);
}

float linearToSrgb(float l) {
    l = l < 0.0f ? 0.0f : (l > 1.0f ? 1.0f : l);
    return l <= 0.0031308f ? l * 12.92f : 1.055f * std::pow(l, 1.0f / 2.4f) - 0.055f;
}

glm::vec3 rgb(std::uint32_t hex) {
    const float r = static_cast<float>((hex >> 16) & 0xFF) / 255.0f;
    const float g = static_cast<float>((hex >> 8) & 0xFF) / 255.0f;
    const float b = static_cast<float>(hex & 0xFF) / 255.0f;
    return {srgbToLinear(r), srgbToLinear(g), srgbToLinear(b)};
}

}  // namespace sr::art
