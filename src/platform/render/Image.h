#pragma once
// Pixels read back from the GPU or made on the CPU: RGBA 8 bits per channel,
// straight alpha, rows top to bottom (as a PNG stores them).

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Status.h"

namespace sr::render {

struct Rgba8Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  ///< width * height * 4 bytes

    static Rgba8Image blank(int width, int height);
    bool empty() const { return width <= 0 || height <= 0 || pixels.empty(); }
    /// The pixel at (x, y), y down from the top; zero outside.
    glm::u8vec4 at(int x, int y) const;
    void set(int x, int y, glm::u8vec4 rgba);
};

/// Writes a PNG. Fails (and writes nothing) on an empty image or an empty path.
Status writePng(const Rgba8Image& image, const std::string& path);
/// The bytes of a PNG of `image`, for a caller that opens the file itself;
/// empty for an empty image.
std::vector<std::uint8_t> encodePng(const Rgba8Image& image);

}  // namespace sr::render
