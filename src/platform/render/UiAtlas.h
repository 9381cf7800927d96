#pragma once
// UiAtlas: the layout of one RGBA texture holding every UI sprite and every
// rasterised glyph, so a whole UI layer draws in one call. Sprites are packed
// first; glyphs fill the rest.
//
// The atlas starts at 1024² (4 MB in the driver: the main menu's sprites and
// text fit) and grows when full, first down to 1024×2048 (a whole
// play-through's sprites and glyphs: the horse pictures alone are half of
// 1024²), then to 2048². Growing keeps every place (AtlasPacker::grow), and
// the renderer copies the old texture into the bigger one, so the sprites
// keep their texels; the glyphs are dropped, to be made again on demand, as
// they are when the atlas at its largest runs out (the glyph epoch tells
// caches to forget them). Either happens between frames (`applyGlyphReset`),
// so quads already built never point at texels that moved.
//
// The texels themselves live only in the texture: what is written waits here
// as small blocks until the renderer uploads them, then it is freed (a CPU
// copy of the whole 2048² atlas would be 16 MB nobody reads, and a copy of
// each sprite's image kept to write it again another 4 MB). Each block
// carries a clear border as wide as the packer's padding, so filtering at a
// rect's edge reads transparent texels as it would in a fresh texture.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/AtlasPacker.h"
#include "platform/render/Image.h"

namespace sr::render {

/// A block of texels waiting for upload: `size` texels at `at`, RGBA rows.
struct AtlasWrite {
    glm::ivec2 at{0};
    glm::ivec2 size{0};
    std::vector<std::uint8_t> rgba;
    bool glyph = false;  ///< dropped, not uploaded, when the glyphs are
};

struct SpriteRegion {
    glm::vec2 uvMin{0.0f};
    glm::vec2 uvMax{0.0f};
    glm::ivec2 sizePx{0};
    glm::ivec2 atPx{0};  ///< top-left texel
};

class UiAtlas {
public:
    static constexpr glm::ivec2 kFirstSize{1024, 1024};  ///< texels, at start
    static constexpr int kMaxSide = 2048;                 ///< texels per side at the largest

    UiAtlas();

    /// Texels now (the texture must be made at this size; see `sizeGeneration`).
    glm::ivec2 size() const { return size_; }
    /// Changes each time the atlas grows: the texture is made again at the
    /// new size, the old one's texels copied to its corner (every place is
    /// kept), then the pending blocks are sent to it.
    std::uint64_t sizeGeneration() const { return sizeGeneration_; }

    /// Adds or replaces a sprite, growing the atlas if it must (a sprite
    /// replaced by one of the same size keeps its place). Drops the glyphs
    /// (they are re-rasterised on demand), so register sprites between
    /// frames. false when it cannot fit even at the largest size.
    bool addSprite(std::string_view name, const Rgba8Image& image);
    const SpriteRegion* sprite(std::string_view name) const;

    /// Space for a glyph bitmap; nothing when full (see `requestGlyphReset`).
    std::optional<glm::ivec2> allocateGlyph(int w, int h);
    /// Copies a w×h block of glyph RGBA into the atlas at `at`.
    void write(glm::ivec2 at, int w, int h, const std::uint8_t* rgba);
    /// Asks for room at the next `beginFrame` (not mid-frame: quads of this
    /// frame still point at the glyphs): the atlas grows, or at its largest
    /// drops the glyphs.
    void requestGlyphReset() { glyphResetWanted_ = true; }
    /// Applies a pending request for room; true when it did (the glyphs are gone either way).
    bool applyGlyphReset();
    std::uint64_t glyphEpoch() const { return glyphEpoch_; }

    /// Blocks written since the last `clearPendingWrites`, oldest first
    /// (later blocks may cover earlier ones: upload in order).
    const std::vector<AtlasWrite>& pendingWrites() const { return pending_; }
    void clearPendingWrites() { pending_.clear(); }

private:
    void queueWrite(glm::ivec2 at, int w, int h, const std::uint8_t* rgba, bool glyph);
    void dropGlyphs();
    /// The next size up (1024² → 1024×2048 → 2048²); false at the largest.
    bool grow();
    void placeSprite(const std::string& name, glm::ivec2 at, const Rgba8Image& image);
    SpriteRegion regionAt(glm::ivec2 at, glm::ivec2 sizePx) const;

    std::vector<AtlasWrite> pending_;
    AtlasPacker packer_;
    std::unordered_map<std::string, SpriteRegion> sprites_;
    glm::ivec2 size_ = kFirstSize;
    std::uint64_t sizeGeneration_ = 1;
    std::uint64_t glyphEpoch_ = 1;
    bool glyphResetWanted_ = false;
};

}  // namespace sr::render
