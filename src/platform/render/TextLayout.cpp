/*
 * Decodes UTF-8 into code points and places them as glyphs on lines, asking the font for advances
 * and kerning. Layout is one pass: glyphs are appended to the current line, and when one runs past
 * the limit, the word it belongs to moves down by re-basing the glyphs already placed. Line widths
 * come last, once no glyph can move any more.
 */
#include "platform/render/TextLayout.h"

#include <algorithm>

namespace sr::render {

std::u32string decodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b0 = static_cast<unsigned char>(s[i]);
        std::size_t extra;
        char32_t cp;
        if (b0 < 0x80) {
            out.push_back(b0);
            ++i;
            continue;
        }
        if ((b0 & 0xE0) == 0xC0) extra = 1, cp = b0 & 0x1F;
        else if ((b0 & 0xF0) == 0xE0) extra = 2, cp = b0 & 0x0F;
        else if ((b0 & 0xF8) == 0xF0) extra = 3, cp = b0 & 0x07;
        else extra = 0, cp = 0;
        // The last continuation byte must still lie inside the string. A stray continuation byte
        // has extra 0 and fails here too.
        bool ok = extra > 0 && i + extra < s.size();
        for (std::size_t k = 1; ok && k <= extra; ++k) {
            const auto b = static_cast<unsigned char>(s[i + k]);
            ok = (b & 0xC0) == 0x80;
            cp = (cp << 6) | (b & 0x3F);
        }
        // Reject overlong forms, surrogates and values past Unicode.
        static constexpr char32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
        if (!ok || cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(U'\uFFFD');
            // Skipping a single byte lets decoding pick up at the next one: a cut-off E2 82 gives
            // two U+FFFD, and a letter after a broken lead byte survives.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

namespace {

bool isSpace(char32_t c) { return c == U' ' || c == U'\t'; }

}  // namespace

void layoutText(std::u32string_view text, GlyphAdvances& font, int maxWidthPx, TextLines& out) {
    out.clear();
    int line = 0;
    int pen = 0;
    std::size_t lineStart = 0;           // index in out.glyphs of the line's first glyph
    std::size_t lastSpace = SIZE_MAX;    // index of the last space on this line
    char32_t previous = 0;

    auto startLine = [&](std::size_t firstGlyph) {
        ++line;
        lineStart = firstGlyph;
        lastSpace = SIZE_MAX;
        previous = 0;
        // Re-base the glyphs carried over to the new line.
        int shift = firstGlyph < out.glyphs.size() ? out.glyphs[firstGlyph].x : pen;
        for (std::size_t g = firstGlyph; g < out.glyphs.size(); ++g) {
            out.glyphs[g].x -= shift;
            out.glyphs[g].line = line;
        }
        pen -= shift;
        if (!out.glyphs.empty() && firstGlyph < out.glyphs.size()) previous = out.glyphs.back().codepoint;
    };

    for (char32_t c : text) {
        if (c == U'\r') continue;
        if (c == U'\n') {
            pen = 0;
            startLine(out.glyphs.size());
            continue;
        }
        const int kern = previous ? font.kerning(previous, c) : 0;
        const int advance = font.advance(c);
        int x = pen + kern;
        // A space may run past the limit without breaking the line, and the first glyph of a line
        // is placed however wide it is.
        const bool overflows = maxWidthPx > 0 && !isSpace(c) && x + advance > maxWidthPx && out.glyphs.size() > lineStart;
        // Break at the last space; a word wider than the line stays whole and overflows.
        if (overflows && lastSpace != SIZE_MAX) {
            // With advances of 10, no kerning and a limit of 40, "ab cd" has c at 30 when d would
            // end at 50. The new line starts at c: shift is 30, c moves to 0, pen falls from 40 to
            // 10, and d lands there.
            startLine(lastSpace + 1);
            x = pen + (previous ? font.kerning(previous, c) : 0);
        }
        if (isSpace(c)) lastSpace = out.glyphs.size();
        out.glyphs.push_back({c, x, line});
        pen = x + advance;
        previous = c;
    }

    // Widths: the far edge of each line's last visible glyph.
    out.widths.assign(static_cast<std::size_t>(line) + 1, 0);
    // Lines without a visible glyph keep width 0: empty text has one such line, and a final line
    // feed adds one.
    for (const LaidGlyph& g : out.glyphs) {
        if (isSpace(g.codepoint)) continue;
        int& w = out.widths[static_cast<std::size_t>(g.line)];
        w = std::max(w, g.x + font.advance(g.codepoint));
    }
}

}  // namespace sr::render
