#pragma once
// Rgba8Image: the game's one picture type: pixels read back from the GPU,
// UI sprites, the app icon and the art's thumbnails. RGBA 8 bits per
// channel, sRGB, straight (not premultiplied) alpha, rows top to bottom (as
// a PNG stores them).

#include <cstddef>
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

    /// Transparent black; a negative size gives an empty image.
    static Rgba8Image blank(int width, int height);
    bool empty() const { return width <= 0 || height <= 0 || pixels.empty(); }
    /// The pixel at (x, y), y down from the top; zero outside.
    glm::u8vec4 at(int x, int y) const;
    /// Sets the pixel at (x, y); nothing outside.
    void set(int x, int y, glm::u8vec4 rgba);
    /// The four bytes of the pixel at (x, y), for painting in place; (x, y) must be inside.
    std::uint8_t* pixel(int x, int y) { return &pixels[offset(x, y)]; }
    const std::uint8_t* pixel(int x, int y) const { return &pixels[offset(x, y)]; }

private:
    std::size_t offset(int x, int y) const {
        return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4u;
    }
};

/// Writes a PNG. Fails (and writes nothing) on an empty image, a pixel buffer
/// of the wrong size, an empty path or a file that cannot be created; the
/// message says which ("cannot write shots/a.png").
Status writePng(const Rgba8Image& image, const std::string& path);
/// The bytes of a PNG of `image`, for a caller that opens the file itself;
/// empty for an empty image.
std::vector<std::uint8_t> encodePng(const Rgba8Image& image);

}  // namespace sr::render
