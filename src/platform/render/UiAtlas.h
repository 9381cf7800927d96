#pragma once
// UiAtlas: the layout of one RGBA texture holding every UI sprite and every
// rasterised glyph, so a whole UI layer draws in one call. Sprites are packed
// first; glyphs fill the rest and are dropped together when the atlas runs
// out (the glyph epoch tells caches to forget them).
//
// The texels themselves live only in the texture: what is written waits here
// as small blocks until the renderer uploads them, then it is freed (a CPU
// copy of the whole 2048² atlas would be 16 MB nobody reads). Each block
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
    /// Copies a w×h block of glyph RGBA into the atlas at `at`.
    void write(glm::ivec2 at, int w, int h, const std::uint8_t* rgba);
    /// Asks for the glyphs to be dropped at the next `beginFrame` (not mid-frame:
    /// quads of this frame still point at them).
    void requestGlyphReset() { glyphResetWanted_ = true; }
    /// Applies a pending glyph reset; true when it did.
    bool applyGlyphReset();
    std::uint64_t glyphEpoch() const { return glyphEpoch_; }

    /// Blocks written since the last `clearPendingWrites`, oldest first
    /// (later blocks may cover earlier ones: upload in order).
    const std::vector<AtlasWrite>& pendingWrites() const { return pending_; }
    void clearPendingWrites() { pending_.clear(); }

private:
    void queueWrite(glm::ivec2 at, int w, int h, const std::uint8_t* rgba, bool glyph);
    void dropGlyphs();

    std::vector<AtlasWrite> pending_;
    AtlasPacker packer_;
    std::unordered_map<std::string, SpriteRegion> sprites_;
    std::unordered_map<std::string, Rgba8Image> spriteSources_;  // to repack on replace
    std::uint64_t glyphEpoch_ = 1;
    bool glyphResetWanted_ = false;
};

}  // namespace sr::render
