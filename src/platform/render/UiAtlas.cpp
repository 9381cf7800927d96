#include "platform/render/UiAtlas.h"

#include <algorithm>
#include <cstring>

namespace sr::render {

UiAtlas::UiAtlas() : packer_(kFirstSize.x, kFirstSize.y) {}

// Rolls the packer back to the mark that addSprite sets after the last sprite, so only glyph space
// is freed.
void UiAtlas::dropGlyphs() {
    packer_.resetToMark();
    ++glyphEpoch_;
    // Glyphs not uploaded yet are never drawn now: their place is free again.
    std::erase_if(pending_, [](const AtlasWrite& w) { return w.glyph; });
}

bool UiAtlas::grow() {
    glm::ivec2 next = size_;
    if (next.y < kMaxSide) next.y *= 2;
    else if (next.x < kMaxSide) next.x *= 2;
    else return false;
    dropGlyphs();
    size_ = next;
    ++sizeGeneration_;
    packer_.grow(next.x, next.y);
    // The sprites keep their texels (the renderer copies the old texture
    // into the bigger one) and their places; only their UVs follow the size.
    for (auto& [name, region] : sprites_) region = regionAt(region.atPx, region.sizePx);
    return true;
}

SpriteRegion UiAtlas::regionAt(glm::ivec2 at, glm::ivec2 sizePx) const {
    // Sample half a texel inside so linear filtering never reaches a neighbour.
    const glm::vec2 inv = 1.0f / glm::vec2(size_);
    SpriteRegion region;
    region.uvMin = (glm::vec2(at) + 0.5f) * inv;
    region.uvMax = (glm::vec2(at) + glm::vec2(sizePx) - 0.5f) * inv;
    region.sizePx = sizePx;
    region.atPx = at;
    return region;
}

void UiAtlas::placeSprite(const std::string& name, glm::ivec2 at, const Rgba8Image& image) {
    queueWrite(at, image.width, image.height, image.pixels.data(), false);
    sprites_[name] = regionAt(at, {image.width, image.height});
}

bool UiAtlas::addSprite(std::string_view name, const Rgba8Image& image) {
    if (image.empty()) return false;
    constexpr int padded = 2 * AtlasPacker::kPadding;
    if (image.width + padded > kMaxSide || image.height + padded > kMaxSide) return false;  // never fits
    const std::string key(name);
    dropGlyphs();
    if (auto old = sprites_.find(key); old != sprites_.end() && old->second.sizePx == glm::ivec2(image.width, image.height)) {
        placeSprite(key, old->second.atPx, image);  // the same size: written over in its place
        return true;
    }
    // New, or replaced by one of another size: a place of its own (a
    // replaced sprite's old place stays unused; no sprite is replaced in play).
    std::optional<glm::ivec2> at = packer_.allocate(image.width, image.height);
    while (!at && grow()) at = packer_.allocate(image.width, image.height);
    if (!at) {
        packer_.mark();
        return false;
    }
    placeSprite(key, *at, image);
    packer_.mark();
    return true;
}

const SpriteRegion* UiAtlas::sprite(std::string_view name) const {
    auto it = sprites_.find(std::string(name));
    return it == sprites_.end() ? nullptr : &it->second;
}

std::optional<glm::ivec2> UiAtlas::allocateGlyph(int w, int h) { return packer_.allocate(w, h); }

void UiAtlas::write(glm::ivec2 at, int w, int h, const std::uint8_t* rgba) { queueWrite(at, w, h, rgba, true); }

void UiAtlas::queueWrite(glm::ivec2 at, int w, int h, const std::uint8_t* rgba, bool glyph) {
    if (w <= 0 || h <= 0) return;
    constexpr int border = AtlasPacker::kPadding;
    // The border is cut off at the atlas edge: for a sprite at x 0 the block starts at column 0
    // and has no left border.
    const glm::ivec2 lo = glm::max(at - border, glm::ivec2(0));
    const glm::ivec2 hi = glm::min(at + glm::ivec2(w, h) + border, size_);
    if (lo.x >= hi.x || lo.y >= hi.y) return;
    AtlasWrite block;
    block.at = lo;
    block.size = hi - lo;
    block.glyph = glyph;
    block.rgba.assign(static_cast<std::size_t>(block.size.x) * static_cast<std::size_t>(block.size.y) * 4u, 0);
    // The part of the source inside the atlas, copied row by row into the cleared block.
    const int x0 = std::max(at.x, 0), x1 = std::min(at.x + w, size_.x);
    const int y0 = std::max(at.y, 0), y1 = std::min(at.y + h, size_.y);
    for (int y = y0; y < y1 && x0 < x1; ++y) {
        // Source rows are w texels long and start at `at`; block rows are size.x long and start at
        // `lo`, so the two offsets differ.
        const std::uint8_t* src = rgba + (static_cast<std::size_t>(y - at.y) * static_cast<std::size_t>(w) +
                                          static_cast<std::size_t>(x0 - at.x)) * 4u;
        std::uint8_t* dst = block.rgba.data() + (static_cast<std::size_t>(y - lo.y) * static_cast<std::size_t>(block.size.x) +
                                                 static_cast<std::size_t>(x0 - lo.x)) * 4u;
        std::memcpy(dst, src, static_cast<std::size_t>(x1 - x0) * 4u);
    }
    pending_.push_back(std::move(block));
}

bool UiAtlas::applyGlyphReset() {
    if (!glyphResetWanted_) return false;
    glyphResetWanted_ = false;
    // grow drops the glyphs itself, so they are dropped here only when the atlas is at its
    // largest.
    if (!grow()) dropGlyphs();
    return true;
}


}  // namespace sr::render
