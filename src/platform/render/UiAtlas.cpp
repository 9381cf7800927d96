#include "platform/render/UiAtlas.h"

#include <cstring>

namespace sr::render {

UiAtlas::UiAtlas() : image_(Rgba8Image::blank(kSize, kSize)), packer_(kSize, kSize) {}

void UiAtlas::dropGlyphs() {
    packer_.resetToMark();
    ++glyphEpoch_;
}

bool UiAtlas::addSprite(std::string_view name, const Rgba8Image& image) {
    if (image.empty()) return false;
    const std::string key(name);
    dropGlyphs();
    if (spriteSources_.count(key)) {
        // Replacing: repack every sprite from its source so the old area is not leaked.
        spriteSources_[key] = image;
        packer_.reset();
        sprites_.clear();
        auto sources = std::move(spriteSources_);
        spriteSources_.clear();
        bool all = true;
        for (auto& [n, img] : sources) all = addSprite(n, img) && all;
        return all;
    }
    std::optional<glm::ivec2> at = packer_.allocate(image.width, image.height);
    if (!at) {
        packer_.mark();
        return false;
    }
    write(*at, image.width, image.height, image.pixels.data());
    // Sample half a texel inside so linear filtering never reaches a neighbour.
    const glm::vec2 inv(1.0f / static_cast<float>(kSize));
    SpriteRegion region;
    region.uvMin = (glm::vec2(*at) + 0.5f) * inv;
    region.uvMax = (glm::vec2(*at) + glm::vec2(image.width, image.height) - 0.5f) * inv;
    region.sizePx = {image.width, image.height};
    sprites_[key] = region;
    spriteSources_[key] = image;
    packer_.mark();
    return true;
}

const SpriteRegion* UiAtlas::sprite(std::string_view name) const {
    auto it = sprites_.find(std::string(name));
    return it == sprites_.end() ? nullptr : &it->second;
}

std::optional<glm::ivec2> UiAtlas::allocateGlyph(int w, int h) { return packer_.allocate(w, h); }

void UiAtlas::write(glm::ivec2 at, int w, int h, const std::uint8_t* rgba) {
    if (w <= 0 || h <= 0) return;
    for (int row = 0; row < h; ++row) {
        std::uint8_t* dst = &image_.pixels[(static_cast<std::size_t>(at.y + row) * kSize + static_cast<std::size_t>(at.x)) * 4u];
        std::memcpy(dst, rgba + static_cast<std::size_t>(row) * static_cast<std::size_t>(w) * 4u, static_cast<std::size_t>(w) * 4u);
    }
    markDirty(at, w, h);
}

bool UiAtlas::applyGlyphReset() {
    if (!glyphResetWanted_) return false;
    glyphResetWanted_ = false;
    dropGlyphs();
    return true;
}

void UiAtlas::markDirty(glm::ivec2 at, int w, int h) {
    dirty_.x = std::min(dirty_.x, at.x);
    dirty_.y = std::min(dirty_.y, at.y);
    dirty_.z = std::max(dirty_.z, at.x + w - 1);
    dirty_.w = std::max(dirty_.w, at.y + h - 1);
}

}  // namespace sr::render
