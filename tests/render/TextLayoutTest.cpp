/*
 * Checks text layout and UTF-8 decoding without a real font. A fixed-advance stub feeds
 * layoutText, so each expected wrap point is plain arithmetic, and the laid glyphs are regrouped
 * into strings by line for comparison.
 */
#include <gtest/gtest.h>

#include "platform/render/TextLayout.h"

using namespace sr::render;

namespace {

// Every glyph 10 px wide, no kerning: widths are easy to reason about.
class Monospace : public GlyphAdvances {
public:
    int advance(char32_t) override { return 10; }
    int kerning(char32_t, char32_t) override { return 0; }
};

// Sized from widths rather than glyphs, so a blank line with no glyphs still yields an empty
// string. Trailing spaces are cut because a wrapped line can keep its space glyph.
std::vector<std::u32string> lines(const TextLines& t) {
    std::vector<std::u32string> out(t.widths.size());
    for (const LaidGlyph& g : t.glyphs) out[static_cast<std::size_t>(g.line)].push_back(g.codepoint);
    for (auto& l : out)
        while (!l.empty() && l.back() == U' ') l.pop_back();
    return out;
}

}  // namespace

TEST(TextLayout, WrapsAtSpacesAndKeepsLongWordsWhole) {
    struct Case {
        const char* text;
        // In pixels; 0 turns wrapping off. An exact fit stays on the line: "to close" is 8 glyphs,
        // 80 px.
        int width;
        std::vector<std::u32string> expected;
    } cases[] = {
        {"one two three", 0, {U"one two three"}},
        {"one two three", 75, {U"one two", U"three"}},
        {"one two three", 40, {U"one", U"two", U"three"}},
        {"unbreakable word", 50, {U"unbreakable", U"word"}},  // overflows rather than splits
        {"a\nb\n\nc", 0, {U"a", U"b", U"", U"c"}},
        {"Ad \xE2\x80\x94 tap to close", 80, {U"Ad \u2014 tap", U"to close"}},
    };
    Monospace font;
    // Shared by the cases, so layoutText must replace earlier results, not append.
    TextLines out;
    for (const Case& c : cases) {
        layoutText(decodeUtf8(c.text), font, c.width, out);
        EXPECT_EQ(lines(out), c.expected) << c.text << " @ " << c.width;
    }
}

TEST(TextLayout, LineWidthsIgnoreTrailingSpacesAndRestartAtZero) {
    Monospace font;
    TextLines out;
    layoutText(U"ab cd", font, 30, out);
    ASSERT_EQ(out.widths.size(), 2u);
    EXPECT_EQ(out.widths[0], 20);  // "ab", not "ab "
    EXPECT_EQ(out.widths[1], 20);
    // Index 3, since the space at the break keeps glyph 2.
    EXPECT_EQ(out.glyphs[3].x, 0);  // 'c' starts its line
    EXPECT_EQ(out.glyphs[4].x, 10);
}

TEST(Utf8, DecodesAndReplacesMalformedBytes) {
    EXPECT_EQ(decodeUtf8("A\xC2\xB7\xE2\x80\x94\xF0\x9F\x90\x98"), U"A\u00B7\u2014\U0001F418");
    // Malformed input gives one U+FFFD per byte, not per sequence.
    EXPECT_EQ(decodeUtf8("\xFF"), U"\uFFFD");
    EXPECT_EQ(decodeUtf8("\xE2\x80"), U"\uFFFD\uFFFD");      // truncated
    EXPECT_EQ(decodeUtf8("\xC0\xAF"), U"\uFFFD\uFFFD");      // overlong '/'
    EXPECT_EQ(decodeUtf8("\xED\xA0\x80"), U"\uFFFD\uFFFD\uFFFD");  // surrogate
    EXPECT_EQ(decodeUtf8("x\xC3"), U"x\uFFFD");
}
