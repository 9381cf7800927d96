#pragma once
// TextLayout: UTF-8 text to lines of positioned glyphs, in pixels.
// Line feeds break lines; with a width limit, lines wrap at spaces (a word
// wider than the limit stays whole and overflows, as a label would). Trailing spaces do not count
// toward a line's width, so centred and right-aligned lines sit true.

#include <string>
#include <string_view>
#include <vector>

namespace sr::render {

/// Decodes UTF-8; malformed bytes become U+FFFD.
std::u32string decodeUtf8(std::string_view utf8);

/// Advances of one font at one size, in pixels.
class GlyphAdvances {
public:
    virtual ~GlyphAdvances() = default;
    virtual int advance(char32_t codepoint) = 0;
    virtual int kerning(char32_t previous, char32_t codepoint) = 0;
};

struct LaidGlyph {
    char32_t codepoint;
    int x;     ///< pen position from the line's start, pixels
    int line;  ///< 0-based
};

struct TextLines {
    std::vector<LaidGlyph> glyphs;
    std::vector<int> widths;  ///< per line, pixels
    void clear() {
        glyphs.clear();
        widths.clear();
    }
};

/// Lays out `text`; `maxWidthPx` ≤ 0 means no wrapping.
void layoutText(std::u32string_view text, GlyphAdvances& font, int maxWidthPx, TextLines& out);

}  // namespace sr::render
