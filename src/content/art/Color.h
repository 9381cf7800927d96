#pragma once
// Colours for the art. The palette is written as sRGB hex codes (as an
// artist picks them) and stored linear, as MeshData expects.

#include <cstdint>

#include <glm/glm.hpp>

namespace sr::art {

/// sRGB 0xRRGGBB to linear RGB 0..1.
glm::vec3 rgb(std::uint32_t hex);

/// Linear to sRGB (per channel, 0..1), for writing images.
float linearToSrgb(float linear);
float srgbToLinear(float srgb);

/// Scale brightness, keeping hue.
inline glm::vec3 shade(glm::vec3 c, float factor) { return glm::clamp(c * factor, 0.0f, 1.0f); }

}  // namespace sr::art
