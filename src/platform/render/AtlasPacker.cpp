#include "platform/render/AtlasPacker.h"

#include <algorithm>

namespace sr::render {

AtlasPacker::AtlasPacker(int width, int height) : width_(width), height_(height) {}

std::optional<glm::ivec2> AtlasPacker::allocate(int w, int h) {
    if (w <= 0 || h <= 0) return glm::ivec2(0, 0);
    const int pw = w + kPadding * 2;
    const int ph = h + kPadding * 2;
    if (pw > width_ || ph > height_) return std::nullopt;
    // Best shelf: tall enough, not much taller (so small glyphs don't waste big shelves).
    Shelf* best = nullptr;
    for (Shelf& s : shelves_) {
        if (s.height >= ph && s.usedWidth + pw <= width_ && s.height <= ph + ph / 2 + 4) {
            if (!best || s.height < best->height) best = &s;
        }
    }
    if (!best) {
        const int top = shelves_.empty() ? 0 : shelves_.back().y + shelves_.back().height;
        if (top + ph > height_) return std::nullopt;
        shelves_.push_back({top, ph, 0});
        best = &shelves_.back();
    }
    glm::ivec2 at{best->usedWidth + kPadding, best->y + kPadding};
    best->usedWidth += pw;
    return at;
}

void AtlasPacker::mark() { marked_ = shelves_; }
void AtlasPacker::resetToMark() { shelves_ = marked_; }
void AtlasPacker::grow(int width, int height) {
    // Shelves run from the top down and fill from the left, so a wider or
    // taller area keeps every shelf valid: later rects just find more room.
    width_ = std::max(width_, width);
    height_ = std::max(height_, height);
}

void AtlasPacker::reset() {
    shelves_.clear();
    marked_.clear();
}

}  // namespace sr::render
