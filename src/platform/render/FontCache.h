#pragma once
// FontCache: DejaVu Sans (regular and bold) through SDL2_ttf, one open font
// per pixel size, glyphs rasterised on first use into the UI atlas.
//
// Outlines are made here, not by SDL_ttf: the glyph's coverage is dilated
// by the outline width, so the rim sits exactly around the fill glyph.

#include <cstdint>
#include <string>
#include <unordered_map>

#include <glm/glm.hpp>

#include "platform/render/NonCopyable.h"
#include "platform/render/Status.h"
#include "platform/render/TextLayout.h"
#include "platform/render/UiAtlas.h"

typedef struct _TTF_Font TTF_Font;

namespace sr::render {

inline constexpr const char* kRegularFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kBoldFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

struct FontKey {
    bool bold = false;
    int pixelSize = 16;  ///< [Limit: 4..400]
    friend bool operator==(const FontKey&, const FontKey&) = default;
};

struct GlyphBitmap {
    bool present = false;        ///< false when the glyph has no ink (space) or could not be placed
    glm::ivec2 atlasPos{0};      ///< texels
    glm::ivec2 size{0};          ///< texels
    glm::ivec2 offset{0};        ///< bitmap top-left from (pen x, line top), pixels, y down
};

struct FontMetrics {
    int ascent = 0;    ///< pixels above the baseline
    int lineSkip = 0;  ///< baseline to baseline
};

class FontCache : NonCopyable {
public:
    ~FontCache() { close(); }

    /// Starts SDL_ttf and checks both font files open.
    Status open(const std::string& regularPath = kRegularFontPath, const std::string& boldPath = kBoldFontPath);
    void close();
    bool isOpen() const { return ttfStarted_; }

    FontMetrics metrics(FontKey key);
    int advance(FontKey key, char32_t codepoint);
    int kerning(FontKey key, char32_t previous, char32_t codepoint);
    /// The glyph's bitmap in `atlas` (rasterised now if new); `outlinePx` > 0 gives its dilated rim.
    const GlyphBitmap& glyph(FontKey key, char32_t codepoint, int outlinePx, UiAtlas& atlas);

    /// GlyphAdvances of one font, for layoutText.
    class Advances : public GlyphAdvances {
    public:
        Advances(FontCache& cache, FontKey key) : cache_(cache), key_(key) {}
        int advance(char32_t c) override { return cache_.advance(key_, c); }
        int kerning(char32_t a, char32_t b) override { return cache_.kerning(key_, a, b); }
    private:
        FontCache& cache_;
        FontKey key_;
    };

    /// Lets SDL_ttf drop the glyphs it loaded and rendered for us: each is
    /// kept here (its advance) and in the atlas (its texels) already, and
    /// SDL_ttf would keep its own copy of every one for as long as the font
    /// is open (about 1.1 kB a glyph at 48 px). Between frames.
    void forgetLibraryGlyphs();

    /// Fonts kept open at once before the least useful are closed.
    static constexpr std::size_t kMaxOpenFonts = 24;

private:
    struct Font {
        TTF_Font* ttf = nullptr;
        FontMetrics metrics;
        std::unordered_map<char32_t, int> advances;
        bool libraryHoldsGlyphs = false;  ///< SDL_ttf loaded a glyph since `forgetLibraryGlyphs`
    };
    Font* font(FontKey key);
    GlyphBitmap rasterise(Font& font, char32_t codepoint, int outlinePx, UiAtlas& atlas);

    static std::uint64_t keyOf(FontKey key) { return (static_cast<std::uint64_t>(key.bold) << 32) | static_cast<std::uint32_t>(key.pixelSize); }
    static std::uint64_t glyphKeyOf(FontKey key, char32_t c, int outlinePx) {
        return (static_cast<std::uint64_t>(c) << 24) | (static_cast<std::uint64_t>(outlinePx & 0xFF) << 16) |
               (static_cast<std::uint64_t>(key.bold) << 15) | static_cast<std::uint64_t>(key.pixelSize & 0x7FFF);
    }

    std::string paths_[2];
    std::unordered_map<std::uint64_t, Font> fonts_;
    std::unordered_map<std::uint64_t, GlyphBitmap> glyphs_;
    std::uint64_t glyphEpoch_ = 0;
    bool ttfStarted_ = false;
};

}  // namespace sr::render
