/*
 * Creates RGBA images, reads and writes single pixels with bounds checks, and turns whole images
 * into PNG data through stb. Both PNG functions hand stb the raw pixel array with rows of width *
 * 4 bytes, one to a named file and the other to a byte vector.
 */
#include "platform/render/Image.h"

#include <algorithm>

#include <fmt/format.h>

// The one translation unit that compiles stb's PNG writer (static functions,
// so another library compiling it too cannot clash with ours).
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace sr::render {

Rgba8Image Rgba8Image::blank(int width, int height) {
    Rgba8Image image;
    image.width = std::max(width, 0);
    image.height = std::max(height, 0);
    // Widened before multiplying, so a large image does not overflow int.
    image.pixels.assign(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4u, 0u);
    return image;
}

glm::u8vec4 Rgba8Image::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    const std::uint8_t* p = pixel(x, y);
    return {p[0], p[1], p[2], p[3]};
}

void Rgba8Image::set(int x, int y, glm::u8vec4 rgba) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    std::uint8_t* p = pixel(x, y);
    p[0] = rgba.r;
    p[1] = rgba.g;
    p[2] = rgba.b;
    p[3] = rgba.a;
}

Status writePng(const Rgba8Image& image, const std::string& path) {
    if (image.empty()) return Status::failure("nothing to write (empty image)");
    // stb gets no buffer length and reads height rows of width * 4 bytes, so a short buffer would
    // be read past its end.
    if (image.pixels.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4u)
        return Status::failure(fmt::format("a {}x{} image with {} bytes of pixels", image.width, image.height,
                                           image.pixels.size()));
    if (path.empty()) return Status::failure("empty file name");
    const int ok = stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(), image.width * 4);
    if (!ok) return Status::failure(fmt::format("cannot write {}", path));
    return Status::success();
}

std::vector<std::uint8_t> encodePng(const Rgba8Image& image) {
    std::vector<std::uint8_t> bytes;
    if (image.empty()) return bytes;
    // stb calls this with pieces of output, which are appended in order. It captures nothing, so
    // it converts to the plain function pointer stb takes; the vector travels through `context`.
    auto append = [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<std::uint8_t>*>(context);
        const auto* begin = static_cast<const std::uint8_t*>(data);
        out->insert(out->end(), begin, begin + size);
    };
    // A failed encode may leave part of a PNG behind; clearing it makes failure look like an empty
    // result.
    if (!stbi_write_png_to_func(append, &bytes, image.width, image.height, 4, image.pixels.data(), image.width * 4))
        bytes.clear();
    return bytes;
}

}  // namespace sr::render
