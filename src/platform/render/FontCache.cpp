/*
 * Turns characters into measurements and atlas bitmaps through SDL_ttf, doing the work on first
 * request and keeping the results. Metrics, advances, kerning and glyphs all go through font(),
 * which opens the face on demand, so nothing but fallback values comes back until open() has
 * succeeded. A new glyph is rendered, cropped to its ink, dilated if an outline is wanted, then
 * written to the atlas. Stored glyphs are tied to the atlas's glyph epoch and are dropped when it
 * changes.
 */
#include "platform/render/FontCache.h"

#include <algorithm>
#include <vector>

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <fmt/format.h>

#include "platform/core/Log.h"
#include "platform/render/GlyphOutline.h"

namespace sr::render {

// Every font is hinted alike; setting it again is also how SDL_ttf's own
// glyph cache is emptied (forgetLibraryGlyphs).
constexpr int kHinting = TTF_HINTING_LIGHT;

Status FontCache::open(const std::string& regularPath, const std::string& boldPath) {
    close();
    if (TTF_Init() != 0) return Status::failure(fmt::format("text: TTF_Init failed: {}", TTF_GetError()));
    ttfStarted_ = true;
    paths_[0] = regularPath;
    paths_[1] = boldPath;
    for (const std::string& path : paths_) {
        TTF_Font* probe = TTF_OpenFont(path.c_str(), 16);
        if (!probe) {
            // The message is built before close(), while SDL_ttf is still running and its error
            // text still belongs to the failed open.
            Status failed = Status::failure(fmt::format("text: cannot open font {}: {}", path, TTF_GetError()));
            close();
            return failed;
        }
        TTF_CloseFont(probe);
    }
    return Status::success();
}

// Fonts must be closed before TTF_Quit. The flag pairs one quit with one successful init, so
// calling this twice, or before open(), does nothing harmful.
void FontCache::close() {
    for (auto& [key, f] : fonts_)
        if (f.ttf) TTF_CloseFont(f.ttf);
    fonts_.clear();
    glyphs_.clear();
    if (ttfStarted_) TTF_Quit();
    ttfStarted_ = false;
}

// Returns null when SDL_ttf is not started or the face cannot be opened. The pointer stays valid
// while other fonts are added, since unordered_map never moves its elements, but not past the
// clearing below or close().
FontCache::Font* FontCache::font(FontKey key) {
    if (!ttfStarted_) return nullptr;
    key.pixelSize = std::clamp(key.pixelSize, 4, 400);
    auto it = fonts_.find(keyOf(key));
    // An entry with a null ttf records an earlier failed open, so the same font is neither tried
    // nor logged again on each call.
    if (it != fonts_.end()) return it->second.ttf ? &it->second : nullptr;
    if (fonts_.size() >= kMaxOpenFonts) {
        // Window resizes leave many sizes behind: start over rather than grow.
        for (auto& [k, f] : fonts_)
            if (f.ttf) TTF_CloseFont(f.ttf);
        // Advances go with their fonts and are measured again later. glyphs_ can stay, because its
        // bitmaps refer to the atlas and not to a TTF_Font.
        fonts_.clear();
    }
    Font& f = fonts_[keyOf(key)];
    f.ttf = TTF_OpenFont(paths_[key.bold ? 1 : 0].c_str(), key.pixelSize);
    if (!f.ttf) {
        sr::Log::write(fmt::format("text: cannot open {} at {} px: {}", paths_[key.bold ? 1 : 0], key.pixelSize, TTF_GetError()));
        return nullptr;
    }
    TTF_SetFontHinting(f.ttf, kHinting);
    TTF_SetFontKerning(f.ttf, 1);
    f.metrics.ascent = TTF_FontAscent(f.ttf);
    f.metrics.lineSkip = TTF_FontLineSkip(f.ttf);
    return &f;
}

void FontCache::forgetLibraryGlyphs() {
    // SDL_ttf empties a font's glyph cache whenever its hinting is set; the
    // same hinting again changes nothing else.
    for (auto& [k, f] : fonts_)
        if (f.ttf && f.libraryHoldsGlyphs) {
            TTF_SetFontHinting(f.ttf, kHinting);
            f.libraryHoldsGlyphs = false;
        }
}

FontMetrics FontCache::metrics(FontKey key) {
    Font* f = font(key);
    return f ? f->metrics : FontMetrics{};
}

int FontCache::advance(FontKey key, char32_t c) {
    Font* f = font(key);
    if (!f) return 0;
    auto it = f->advances.find(c);
    if (it != f->advances.end()) return it->second;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
    // A failed lookup is stored as advance 0, so it is asked only once per open font.
    if (TTF_GlyphMetrics32(f->ttf, c, &minx, &maxx, &miny, &maxy, &adv) != 0) adv = 0;
    f->libraryHoldsGlyphs = true;
    f->advances.emplace(c, adv);
    return adv;
}

int FontCache::kerning(FontKey key, char32_t previous, char32_t c) {
    Font* f = font(key);
    return f ? TTF_GetFontKerningSizeGlyphs32(f->ttf, previous, c) : 0;
}

// The reference points into glyphs_ or at the shared empty bitmap. It survives later insertions,
// but not an epoch change or close().
const GlyphBitmap& FontCache::glyph(FontKey key, char32_t c, int outlinePx, UiAtlas& atlas) {
    static const GlyphBitmap kNone;
    if (atlas.glyphEpoch() != glyphEpoch_) {
        glyphs_.clear();
        glyphEpoch_ = atlas.glyphEpoch();
    }
    // Clamping comes before the key is built, so sizes 2 and 4 share one entry, and size and
    // outline fit their bit fields in the key.
    key.pixelSize = std::clamp(key.pixelSize, 4, 400);
    outlinePx = std::clamp(outlinePx, 0, 32);
    const std::uint64_t gk = glyphKeyOf(key, c, outlinePx);
    auto it = glyphs_.find(gk);
    if (it != glyphs_.end()) return it->second;
    Font* f = font(key);
    if (!f) return kNone;
    GlyphBitmap bitmap = rasterise(*f, c, outlinePx, atlas);
    // A glyph that did not fit is not cached: it is retried after the atlas reset.
    if (!bitmap.present && bitmap.size.x < 0) return kNone;
    return glyphs_.emplace(gk, bitmap).first->second;
}

namespace {

// The glyph's coverage, cropped to its ink.
GlyphCoverage render(TTF_Font* ttf, char32_t c, int ascent) {
    GlyphCoverage out;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
    if (TTF_GlyphMetrics32(ttf, c, &minx, &maxx, &miny, &maxy, &adv) != 0) return out;
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(ttf, c, SDL_Color{255, 255, 255, 255});
    if (!rendered) return out;
    // In ARGB8888 alpha is the top byte of the 32-bit value, so the shift by 24 below works on
    // either byte order.
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    // For example, minx -2 gives x origin -2; ascent 40 with maxy 44 gives y origin -4, while maxy
    // 30 gives 0.
    if (!surface) return out;
    // SDL_ttf puts the surface's column 0 at the pen (or at the ink when it
    // starts left of the pen) and row 0 at the line's top (or higher ink).
    const glm::ivec2 origin{std::min(0, minx), std::min(0, ascent - maxy)};
    SDL_LockSurface(surface);
    const auto* pixels = static_cast<const std::uint8_t*>(surface->pixels);
    auto alphaAt = [&](int x, int y) {
        const auto* p = reinterpret_cast<const std::uint32_t*>(pixels + static_cast<std::ptrdiff_t>(y) * surface->pitch) + x;
        return static_cast<std::uint8_t>(*p >> 24);
    };
    // The box starts inside out, so a surface without ink leaves x1 below x0 and the result empty.
    // Ink in columns 3 to 9 gives a width of 7.
    int x0 = surface->w, y0 = surface->h, x1 = -1, y1 = -1;
    for (int y = 0; y < surface->h; ++y)
        for (int x = 0; x < surface->w; ++x)
            if (alphaAt(x, y)) {
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
    if (x1 >= x0) {
        out.w = x1 - x0 + 1;
        out.h = y1 - y0 + 1;
        out.offset = origin + glm::ivec2(x0, y0);
        out.alpha.resize(static_cast<std::size_t>(out.w) * static_cast<std::size_t>(out.h));
        for (int y = 0; y < out.h; ++y)
            for (int x = 0; x < out.w; ++x)
                out.alpha[static_cast<std::size_t>(y * out.w + x)] = alphaAt(x0 + x, y0 + y);
    }
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
    return out;
}

}  // namespace

GlyphBitmap FontCache::rasterise(Font& f, char32_t c, int outlinePx, UiAtlas& atlas) {
    GlyphBitmap bitmap;
    GlyphCoverage coverage = render(f.ttf, c, f.metrics.ascent);
    f.libraryHoldsGlyphs = true;
    if (coverage.w == 0) return bitmap;  // no ink: a space
    // Dilation precedes allocation, so the atlas is asked for room for the widened glyph.
    if (outlinePx > 0) coverage = dilateCoverage(coverage, outlinePx);
    std::optional<glm::ivec2> at = atlas.allocateGlyph(coverage.w, coverage.h);
    if (!at) {
        atlas.requestGlyphReset();
        bitmap.size = {-1, -1};  // "retry later"
        return bitmap;
    }
    std::vector<std::uint8_t> rgba(coverage.alpha.size() * 4u);
    for (std::size_t i = 0; i < coverage.alpha.size(); ++i) {
        rgba[i * 4 + 0] = 255;
        rgba[i * 4 + 1] = 255;
        rgba[i * 4 + 2] = 255;
        rgba[i * 4 + 3] = coverage.alpha[i];
    }
    atlas.write(*at, coverage.w, coverage.h, rgba.data());
    bitmap.present = true;
    bitmap.atlasPos = *at;
    bitmap.size = {coverage.w, coverage.h};
    bitmap.offset = coverage.offset;
    return bitmap;
}

}  // namespace sr::render
