#pragma once
// UiAtlas: one RGBA texture (kept on the CPU as well) holding every UI
// sprite and every rasterised glyph, so a whole UI layer draws in one call.
// Sprites are packed first; glyphs fill the rest and are dropped together
// when the atlas runs out (the glyph epoch tells caches to forget them).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include <glm/glm.hpp>

#include "platform/render/AtlasPacker.h"
#include "platform/render/Image.h"

namespace sr::render {

struct SpriteRegion {
    glm::vec2 uvMin{0.0f};
    glm::vec2 uvMax{0.0f};
    glm::ivec2 sizePx{0};
};

class UiAtlas {
public:
    static constexpr int kSize = 2048;  ///< texels per side

    UiAtlas();

    /// Adds or replaces a sprite. Drops the glyphs (they are re-rasterised on
    /// demand), so register sprites between frames. false when it cannot fit.
    bool addSprite(std::string_view name, const Rgba8Image& image);
    const SpriteRegion* sprite(std::string_view name) const;

    /// Space for a glyph bitmap; nothing when full (see `requestGlyphReset`).
    std::optional<glm::ivec2> allocateGlyph(int w, int h);
    /// Copies a w×h block of RGBA into the atlas at `at`.
    void write(glm::ivec2 at, int w, int h, const std::uint8_t* rgba);
    /// Asks for the glyphs to be dropped at the next `beginFrame` (not mid-frame:
    /// quads of this frame still point at them).
    void requestGlyphReset() { glyphResetWanted_ = true; }
    /// Applies a pending glyph reset; true when it did.
    bool applyGlyphReset();
    std::uint64_t glyphEpoch() const { return glyphEpoch_; }

    const Rgba8Image& image() const { return image_; }
    /// Texels changed since the last `clearDirty`, as min/max corners (empty when min > max).
    glm::ivec4 dirty() const { return dirty_; }
    bool isDirty() const { return dirty_.x <= dirty_.z; }
    void clearDirty() { dirty_ = {kSize, kSize, -1, -1}; }

private:
    void markDirty(glm::ivec2 at, int w, int h);
    void dropGlyphs();

    Rgba8Image image_;
    AtlasPacker packer_;
    std::unordered_map<std::string, SpriteRegion> sprites_;
    std::unordered_map<std::string, Rgba8Image> spriteSources_;  // to repack on replace
    glm::ivec4 dirty_{0, 0, kSize - 1, kSize - 1};
    std::uint64_t glyphEpoch_ = 1;
    bool glyphResetWanted_ = false;
};

}  // namespace sr::render
