#include <gtest/gtest.h>

#include <algorithm>

#include "platform/render/AtlasPacker.h"
#include "platform/render/FontCache.h"
#include "platform/render/Sprites.h"
#include "platform/render/UiDrawList.h"

using namespace sr::render;

namespace {

struct Ui {
    UiAtlas atlas;
    FontCache fonts;  // not opened: text is skipped, shapes still draw
    UiDrawList list{atlas, fonts};
    glm::vec4 bounds() const {
        glm::vec4 b{1e9f, 1e9f, -1e9f, -1e9f};
        for (const UiVertex& v : list.vertices()) b = {std::min(b.x, v.pos.x), std::min(b.y, v.pos.y), std::max(b.z, v.pos.x), std::max(b.w, v.pos.y)};
        return b;
    }
};

}  // namespace

TEST(UiDrawList, CanvasScalesByTheSmallerAxisWithYUp) {
    Ui ui;
    ui.list.begin({1280, 720});
    EXPECT_NEAR(ui.list.scale(), 2.0f / 3.0f, 1e-6f);
    EXPECT_EQ(ui.list.toPixels({0, 1080}), glm::vec2(0, 0));     // canvas top-left = pixel (0, 0)
    EXPECT_EQ(ui.list.toPixels({1920, 0}), glm::vec2(1280, 720));
    ui.list.begin({2560, 1080});  // ultra-wide: the canvas grows sideways
    EXPECT_FLOAT_EQ(ui.list.canvasSize().x, 2560.0f);
    EXPECT_FLOAT_EQ(ui.list.canvasSize().y, 1080.0f);
}

TEST(UiDrawList, FillAndClipCropTheQuadButNotTheShape) {
    Ui ui;
    ui.list.begin({1920, 1080});
    ui.list.image({{100, 100}, {500, 140}}, {.fill = FillMethod::Horizontal, .fillAmount = 0.25f, .cornerRadius = 20});
    glm::vec4 b = ui.bounds();
    EXPECT_NEAR(b.z, 200.0f, 0.01f);  // a quarter of 400 units
    // The rounded shape is still the whole bar: its half width is 200.
    EXPECT_NEAR(ui.list.vertices().front().shape.x, 200.0f, 0.01f);

    ui.list.begin({1920, 1080});
    ui.list.pushClip({{0, 0}, {300, 1080}});
    ui.list.panel({{250, 500}, {350, 600}}, {});
    b = ui.bounds();
    EXPECT_LE(b.z, 300.0f);
    ui.list.popClip();
    const std::size_t before = ui.list.vertices().size();
    ui.list.pushClip({{0, 0}, {100, 100}});
    ui.list.panel({{500, 500}, {600, 600}}, {.shadow = true});  // wholly clipped: nothing emitted
    ui.list.popClip();
    EXPECT_EQ(ui.list.vertices().size(), before);
}

TEST(UiDrawList, SpritesComeFromTheAtlasAndUnknownOnesFallBackToColour) {
    Ui ui;
    for (const NamedSprite& s : makeBuiltinSprites(32)) ASSERT_TRUE(ui.atlas.addSprite(s.name, s.image)) << s.name;
    for (const char* name : {"coin", "lock", "reticle", "joystick_base", "joystick_knob"}) EXPECT_NE(ui.atlas.sprite(name), nullptr) << name;
    ui.list.begin({1920, 1080});
    ui.list.image({{0, 0}, {64, 64}}, {.sprite = "coin"});
    ASSERT_EQ(ui.list.vertices().size(), 4u);
    EXPECT_EQ(ui.list.vertices()[0].mode.x, 0.0f);  // textured
    ui.list.image({{0, 0}, {64, 64}}, {.sprite = "no_such_sprite"});
    ASSERT_EQ(ui.list.vertices().size(), 8u);
    EXPECT_EQ(ui.list.vertices()[4].mode.x, 1.0f);  // plain shape instead
}

TEST(UiAtlas, ReplacingASpriteKeepsTheOthers) {
    UiAtlas atlas;
    Rgba8Image red = Rgba8Image::blank(16, 16), blue = Rgba8Image::blank(40, 40);
    ASSERT_TRUE(atlas.addSprite("a", red));
    ASSERT_TRUE(atlas.addSprite("b", red));
    const std::uint64_t epoch = atlas.glyphEpoch();
    ASSERT_TRUE(atlas.addSprite("a", blue));
    EXPECT_EQ(atlas.sprite("a")->sizePx, glm::ivec2(40, 40));
    EXPECT_NE(atlas.sprite("b"), nullptr);
    EXPECT_GT(atlas.glyphEpoch(), epoch);  // glyph caches must forget their places
    EXPECT_FALSE(atlas.addSprite("huge", Rgba8Image::blank(UiAtlas::kMaxSide + 1, 4)));
    EXPECT_EQ(atlas.size(), UiAtlas::kFirstSize);  // refused without growing for it
}

namespace {

Rgba8Image filled(int w, int h, std::uint8_t value) {
    Rgba8Image image = Rgba8Image::blank(w, h);
    std::fill(image.pixels.begin(), image.pixels.end(), value);
    return image;
}

// The texel at atlas (x, y) as the pending blocks would leave it (later blocks win); -1 when none covers it.
int pendingTexel(const UiAtlas& atlas, int x, int y) {
    int value = -1;
    for (const AtlasWrite& w : atlas.pendingWrites())
        if (x >= w.at.x && y >= w.at.y && x < w.at.x + w.size.x && y < w.at.y + w.size.y)
            value = w.rgba[(static_cast<std::size_t>(y - w.at.y) * static_cast<std::size_t>(w.size.x) + static_cast<std::size_t>(x - w.at.x)) * 4u];
    return value;
}

}  // namespace

TEST(UiAtlas, WritesWaitAsBlocksWithAClearBorderUntilUploaded) {
    UiAtlas atlas;
    ASSERT_TRUE(atlas.addSprite("a", filled(6, 4, 200)));
    const SpriteRegion* a = atlas.sprite("a");
    const glm::ivec2 at = glm::ivec2(a->uvMin * glm::vec2(atlas.size()) - 0.5f + 0.01f);
    constexpr int pad = AtlasPacker::kPadding;
    struct Case { glm::ivec2 texel; int value; };
    for (const Case& c : {Case{at, 200}, Case{at + glm::ivec2(5, 3), 200}, Case{at - 1, 0}, Case{at - pad, 0},
                          Case{at + glm::ivec2(6 + pad - 1, 4 + pad - 1), 0}, Case{at + glm::ivec2(6 + pad, 0), -1}})
        EXPECT_EQ(pendingTexel(atlas, c.texel.x, c.texel.y), c.value) << c.texel.x << "," << c.texel.y;

    // A glyph written, then the glyphs dropped before any upload: only the sprite is left to send.
    const std::optional<glm::ivec2> glyph = atlas.allocateGlyph(3, 3);
    ASSERT_TRUE(glyph);
    const Rgba8Image g = filled(3, 3, 90);
    atlas.write(*glyph, 3, 3, g.pixels.data());
    EXPECT_EQ(pendingTexel(atlas, glyph->x + 1, glyph->y + 1), 90);
    atlas.requestGlyphReset();
    ASSERT_TRUE(atlas.applyGlyphReset());
    EXPECT_EQ(pendingTexel(atlas, glyph->x + 1, glyph->y + 1), -1);
    ASSERT_EQ(atlas.pendingWrites().size(), 1u);

    // Once uploaded nothing is kept; a new sprite and a replaced one are each sent once.
    atlas.clearPendingWrites();
    ASSERT_TRUE(atlas.addSprite("b", filled(2, 2, 50)));
    ASSERT_TRUE(atlas.addSprite("a", filled(8, 8, 120)));
    EXPECT_EQ(atlas.pendingWrites().size(), 2u);
    const glm::ivec2 b = glm::ivec2(atlas.sprite("b")->uvMin * glm::vec2(atlas.size()) - 0.5f + 0.01f);
    EXPECT_EQ(pendingTexel(atlas, b.x, b.y), 50);
}

// The atlas grows 1024² → 1024×2048 → 2048² when full, each time keeping
// every sprite where it was (the renderer copies the old texture's texels
// into the new one, so nothing is written again but the sprite that did not
// fit); glyphs are dropped. At its largest it only drops the glyphs.
TEST(UiAtlas, GrowsWhenFullKeepingSpritePlacesAndDropsGlyphsAtItsLargest) {
    UiAtlas atlas;
    const std::vector<glm::ivec2> sizes = {{1024, 1024}, {1024, 2048}, {2048, 2048}};
    std::vector<glm::ivec2> seen = {atlas.size()};
    std::vector<std::string> names;
    // 500² sprites: four fit in 1024² (two shelves of two), eight in 1024×2048.
    for (int i = 0; i < 12; ++i) {
        const std::uint64_t generation = atlas.sizeGeneration();
        const glm::ivec2 before = atlas.size();
        std::vector<glm::ivec2> placesBefore;
        for (const std::string& n : names) placesBefore.push_back(atlas.sprite(n)->atPx);
        names.push_back("s" + std::to_string(i));
        ASSERT_TRUE(atlas.addSprite(names.back(), filled(500, 500, static_cast<std::uint8_t>(i + 1)))) << i;
        if (atlas.size() == before) {
            atlas.clearPendingWrites();  // uploaded
            continue;
        }
        EXPECT_EQ(atlas.sizeGeneration(), generation + 1);
        seen.push_back(atlas.size());
        for (std::size_t k = 0; k + 1 < names.size(); ++k) EXPECT_EQ(atlas.sprite(names[k])->atPx, placesBefore[k]) << k;
        // Only the new sprite waits to be sent; every sprite's UVs follow the new size.
        ASSERT_EQ(atlas.pendingWrites().size(), 1u);
        const SpriteRegion* added = atlas.sprite(names.back());
        EXPECT_EQ(pendingTexel(atlas, added->atPx.x, added->atPx.y), static_cast<int>(names.size()));
        for (std::size_t k = 0; k < names.size(); ++k) {
            const SpriteRegion* r = atlas.sprite(names[k]);
            EXPECT_EQ(glm::ivec2(r->uvMin * glm::vec2(atlas.size()) - 0.5f + 0.01f), r->atPx) << k;
        }
        atlas.clearPendingWrites();
    }
    EXPECT_EQ(seen, sizes);

    // Full of sprites at its largest: a glyph that does not fit asks for room, and gets its
    // place back by the glyphs being dropped, the size and the sprites' texels untouched.
    atlas.clearPendingWrites();
    int glyphs = 0;
    while (atlas.allocateGlyph(20, 20)) ++glyphs;  // in the 32 rows below the sprites
    EXPECT_GT(glyphs, 0);
    atlas.requestGlyphReset();
    const std::uint64_t epoch = atlas.glyphEpoch(), generation = atlas.sizeGeneration();
    ASSERT_TRUE(atlas.applyGlyphReset());
    EXPECT_EQ(atlas.size(), sizes.back());
    EXPECT_EQ(atlas.sizeGeneration(), generation);
    EXPECT_GT(atlas.glyphEpoch(), epoch);
    EXPECT_TRUE(atlas.pendingWrites().empty());
    EXPECT_TRUE(atlas.allocateGlyph(20, 20));
}

TEST(UiAtlas, AGlyphThatDoesNotFitMakesTheAtlasGrowAtTheNextFrame) {
    UiAtlas atlas;
    ASSERT_TRUE(atlas.addSprite("a", filled(6, 4, 200)));
    atlas.clearPendingWrites();
    int glyphs = 0;
    while (atlas.allocateGlyph(60, 60)) ++glyphs;
    EXPECT_GT(glyphs, 200);  // 1024² holds 16 × 16 of them
    atlas.requestGlyphReset();
    const std::uint64_t epoch = atlas.glyphEpoch();
    ASSERT_TRUE(atlas.applyGlyphReset());
    EXPECT_EQ(atlas.size(), glm::ivec2(1024, 2048));
    EXPECT_GT(atlas.glyphEpoch(), epoch);  // the glyphs' places are free again
    EXPECT_TRUE(atlas.pendingWrites().empty());  // the sprite comes along with the old texture's texels
    EXPECT_EQ(atlas.sprite("a")->atPx, glm::ivec2(AtlasPacker::kPadding));
    EXPECT_FALSE(atlas.applyGlyphReset());  // nothing asked since
}

TEST(FontCache, GlyphsSitOnOneBaseline) {
    FontCache fonts;
    ASSERT_TRUE(fonts.open().ok) << "fonts-dejavu-core must be installed";
    UiAtlas atlas;
    const FontKey key{false, 48};
    const GlyphBitmap H = fonts.glyph(key, U'H', 0, atlas);
    const GlyphBitmap x = fonts.glyph(key, U'x', 0, atlas);
    const GlyphBitmap g = fonts.glyph(key, U'g', 0, atlas);
    const GlyphBitmap space = fonts.glyph(key, U' ', 0, atlas);
    ASSERT_TRUE(H.present && x.present && g.present);
    EXPECT_FALSE(space.present);
    const int baseline = fonts.metrics(key).ascent;
    EXPECT_NEAR(H.offset.y + H.size.y, baseline, 1);
    EXPECT_NEAR(x.offset.y + x.size.y, baseline, 1);
    EXPECT_GT(g.offset.y + g.size.y, baseline + 5);  // the descender
    EXPECT_LT(H.offset.y, x.offset.y);               // capitals are taller
    // The outline glyph is the fill glyph grown evenly on every side.
    const GlyphBitmap rim = fonts.glyph(key, U'H', 3, atlas);
    EXPECT_EQ(rim.size, H.size + glm::ivec2(6));
    EXPECT_EQ(rim.offset, H.offset - glm::ivec2(3));
}

TEST(UiDrawList, AGivenCanvasIsFittedAndCentred) {
    Ui ui;
    ui.list.begin({1280, 1024});        // a 5:4 framebuffer...
    ui.list.setCanvas({1920, 1080});    // ...showing a 16:9 layout
    EXPECT_NEAR(ui.list.scale(), 1280.0f / 1920.0f, 1e-6f);
    const float bar = (1024.0f - 1080.0f * ui.list.scale()) * 0.5f;
    EXPECT_NEAR(ui.list.toPixels({0, 1080}).y, bar, 1e-3f);           // top edge below the bar
    EXPECT_NEAR(ui.list.toPixels({1920, 0}).y, 1024.0f - bar, 1e-3f);
    ui.list.panel({{0, 0}, {1920, 1080}}, {});
    EXPECT_NEAR(ui.bounds().y, bar - 1.0f, 1e-3f);  // (the panel's 1 px anti-aliasing margin)
}
