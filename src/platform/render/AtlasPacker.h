#pragma once
// AtlasPacker: shelf packing of rectangles into a texture that may grow.
// Sprites are packed first and `mark()`ed; glyphs follow and can be dropped
// all at once with `resetToMark()` when the atlas fills up.

#include <optional>
#include <vector>

#include <glm/glm.hpp>

namespace sr::render {

class AtlasPacker {
public:
    static constexpr int kPadding = 2;  ///< texels kept clear around each rect against bleeding

    AtlasPacker(int width, int height);

    /// Top-left corner of a free w×h area, or nothing when the atlas is full.
    std::optional<glm::ivec2> allocate(int w, int h);
    void mark();
    void resetToMark();
    void reset();
    /// More room to the right and below; every rect placed so far stays where it is.
    void grow(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }

private:
    struct Shelf {
        int y, height, usedWidth;
    };
    int width_, height_;
    std::vector<Shelf> shelves_;
    std::vector<Shelf> marked_;
};

}  // namespace sr::render
