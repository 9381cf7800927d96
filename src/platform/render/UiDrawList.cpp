// UiDrawList's workings: the frame's canvas and clips, the shaped quads
// everything is made of, and each widget drawn with them.
//
// Index:
//   [SECTION] helpers    colour shifts and the gold "AD" badge
//   [SECTION] the frame  canvas, scale, letterbox, clips
//   [SECTION] quads      the one vertex writer, shaped boxes, boxes around a hole
//   [SECTION] panels     panels with shadow and border; images with fill
//   [SECTION] text       glyph runs, laid-out text, measuring
//   [SECTION] buttons    buttons with lip, icon and label; the reticle
//   [SECTION] ads        the full-screen ad card and the banner
#include "platform/render/UiDrawList.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/core/Log.h"

namespace sr::render {

namespace {

// [SECTION] helpers -------------------------------------------------------------------

glm::u8vec4 toBytes(glm::vec4 c) { return glm::u8vec4(glm::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f); }

glm::vec4 scaleRgb(glm::vec4 c, float k) { return {glm::clamp(glm::vec3(c) * k, 0.0f, 1.0f), c.a}; }

// Pulls the colour three quarters of the way to its own luma, then dims and thins it. Opaque red
// (1, 0, 0) has luma 0.299 and becomes about (0.40, 0.19, 0.19) with alpha 0.65.
glm::vec4 greyed(glm::vec4 c) {
    const float luma = glm::dot(glm::vec3(c), glm::vec3(0.299f, 0.587f, 0.114f));
    return {glm::mix(glm::vec3(c), glm::vec3(luma), 0.75f) * 0.85f, c.a * 0.65f};
}

// The gold "AD" badge of the ad overlay's card and of the banner.
void adBadge(UiDrawList& ui, const UiRect& rect, float cornerRadius, float textSize) {
    ui.panel(rect, {.color = {1.0f, 0.78f, 0.16f, 1.0f}, .cornerRadius = cornerRadius});
    ui.text("AD", rect, {.size = textSize, .color = {0.20f, 0.12f, 0.02f, 1.0f}, .bold = true});
}

}  // namespace

// [SECTION] the frame -----------------------------------------------------------------

UiDrawList::UiDrawList(UiAtlas& atlas, FontCache& fonts) : atlas_(atlas), fonts_(fonts) {}

// Must come before the frame's other calls: it undoes the previous frame's setCanvas and drops any
// clip left pushed. A 2560×1080 screen has ratios 1.33 and 1.0, so the scale is 1 and the canvas
// 2560×1080; since the canvas fills the screen, no offset is needed.
void UiDrawList::begin(glm::ivec2 screenPx) {
    // At least one pixel each way, so a zero-sized framebuffer cannot make the scale zero and the
    // division below infinite.
    screen_ = glm::max(glm::vec2(screenPx), glm::vec2(1.0f));
    scale_ = std::min(screen_.x / kReferenceCanvas.x, screen_.y / kReferenceCanvas.y);
    canvas_ = screen_ / scale_;
    offset_ = glm::vec2(0.0f);
    vertices_.clear();
    indices_.clear();
    clips_.clear();
}

// Call it after begin and before the widgets laid out on this canvas: quads and clips already made
// are in pixels and do not move. A 1920×1080 canvas on a 2560×1080 screen gets scale 1 and an
// offset of 320 pixels on the left. A size that is not positive leaves the current canvas in
// force.
void UiDrawList::setCanvas(glm::vec2 canvasSize) {
    if (canvasSize.x <= 0.0f || canvasSize.y <= 0.0f) return;
    canvas_ = canvasSize;
    scale_ = std::min(screen_.x / canvas_.x, screen_.y / canvas_.y);
    offset_ = (screen_ - canvas_ * scale_) * 0.5f;
}

// The y axis flips here, so the rect's max.y gives the top edge. On a 1080-high canvas at scale 1,
// y from 100 to 200 becomes pixels 880 to 980, keeping y0 below y1.
UiDrawList::PixelRect UiDrawList::toPixels(const UiRect& r) const {
    const glm::vec2 topLeft = toPixels(glm::vec2(r.min.x, r.max.y)), bottomRight = toPixels(glm::vec2(r.max.x, r.min.y));
    return {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

// Each entry is stored already cut by the one beneath it, so quad need only look at the last.
// Clips that do not overlap leave an inverted rect, and quad then drops everything until popClip.
void UiDrawList::pushClip(const UiRect& rect) {
    PixelRect p = toPixels(rect);
    if (!clips_.empty()) {
        const PixelRect& c = clips_.back();
        p = {std::max(p.x0, c.x0), std::max(p.y0, c.y0), std::min(p.x1, c.x1), std::min(p.y1, c.y1)};
    }
    clips_.push_back(p);
}

// A pop without a matching push does nothing.
void UiDrawList::popClip() {
    if (!clips_.empty()) clips_.pop_back();
}

// [SECTION] quads ---------------------------------------------------------------------

void UiDrawList::quad(const PixelRect& where, glm::vec2 uv0, glm::vec2 uv1, glm::vec4 top, glm::vec4 bottom,
                      const QuadShape& shape) {
    PixelRect r = where;
    if (!clips_.empty()) {
        const PixelRect& c = clips_.back();
        r = {std::max(r.x0, c.x0), std::max(r.y0, c.y0), std::min(r.x1, c.x1), std::min(r.y1, c.y1)};
    }
    // Also catches quads wholly outside the clip, whose cut edges have crossed over.
    if (r.x1 <= r.x0 || r.y1 <= r.y0) return;
    // Clipping keeps every attribute on its straight line across the quad.
    const float w = where.x1 - where.x0, h = where.y1 - where.y0;
    // Fractions are taken from the uncut rect, not the clipped one. A quad from x = 100 to 200 cut
    // at 150 starts with s = 0.5, so its left edge shows the middle of the picture instead of
    // squeezing the whole picture into what remains.
    auto vertex = [&](float x, float y) {
        const float s = w > 0.0f ? (x - where.x0) / w : 0.0f;
        const float t = h > 0.0f ? (y - where.y0) / h : 0.0f;
        UiVertex v;
        v.pos = {x, y};
        v.uv = {uv0.x + (uv1.x - uv0.x) * s, uv0.y + (uv1.y - uv0.y) * t};
        v.color = toBytes(glm::mix(top, bottom, t));
        // Measured from the shape's centre, not the quad's, so a clipped quad or a single strip
        // still shows its own part of the full rounded shape.
        v.local = glm::vec2(x, y) - shape.centre;
        v.shape = {shape.half, shape.radius, shape.softness};
        v.mode = {shape.mode, shape.outline};
        return v;
    };
    // Indices are relative to the whole vertex list, so the base must be read before the four
    // corners go in: top left, top right, bottom right, bottom left. Both triangles run
    // counter-clockwise as seen on screen.
    const auto first = static_cast<std::uint32_t>(vertices_.size());
    vertices_.push_back(vertex(r.x0, r.y0));
    vertices_.push_back(vertex(r.x1, r.y0));
    vertices_.push_back(vertex(r.x1, r.y1));
    vertices_.push_back(vertex(r.x0, r.y1));
    indices_.insert(indices_.end(), {first, first + 2, first + 1, first, first + 3, first + 2});
}

// `where` says which pixels are covered, `shapeRect` which shape is worked out on them; they
// differ for margins, shadows and partly filled bars. `shapeRect` must not be inverted, as the
// radius clamp needs an upper bound of at least zero.
void UiDrawList::box(const PixelRect& where, const PixelRect& shapeRect, float radiusPx, float softPx,
                     glm::vec4 top, glm::vec4 bottom, float mode, float outlinePx) {
    QuadShape shape;
    shape.centre = {(shapeRect.x0 + shapeRect.x1) * 0.5f, (shapeRect.y0 + shapeRect.y1) * 0.5f};
    shape.half = {(shapeRect.x1 - shapeRect.x0) * 0.5f, (shapeRect.y1 - shapeRect.y0) * 0.5f};
    // At most half the shorter side, which gives a pill: a 420×86 box can have a radius of 43 at
    // most.
    shape.radius = std::clamp(radiusPx, 0.0f, std::min(shape.half.x, shape.half.y));
    shape.softness = softPx;
    shape.mode = mode;
    shape.outline = outlinePx;
    quad(where, {0, 0}, {0, 0}, top, bottom, shape);
}

// Each strip carries the same `shapeRect`, so together they look like one shape with a piece left
// out. The strips assume that `hole` lies within `where`; then they do not overlap, and a
// translucent colour is not blended twice.
void UiDrawList::boxAround(const PixelRect& where, const PixelRect& hole, const PixelRect& shapeRect, float radiusPx,
                           float softPx, glm::vec4 top, glm::vec4 bottom) {
    // Colours follow the shape's own gradient, whichever strip they land in.
    const float h = std::max(shapeRect.y1 - shapeRect.y0, 1e-3f);
    // With a shape from y = 100 to 300, a strip edge at 150 gets a quarter of the way from top to
    // bottom colour. The clamp holds the end colours in margins outside the shape.
    auto at = [&](float y) { return glm::mix(top, bottom, std::clamp((y - shapeRect.y0) / h, 0.0f, 1.0f)); };
    auto strip = [&](PixelRect r) {
        if (r.x1 > r.x0 && r.y1 > r.y0) box(r, shapeRect, radiusPx, softPx, at(r.y0), at(r.y1));
    };
    // The top and bottom strips take the full width; the side strips fill only the height of the
    // hole, so corners are covered once.
    strip({where.x0, where.y0, where.x1, hole.y0});
    strip({where.x0, hole.y1, where.x1, where.y1});
    strip({where.x0, hole.y0, hole.x0, hole.y1});
    strip({hole.x1, hole.y0, where.x1, hole.y1});
}

// [SECTION] panels --------------------------------------------------------------------

void UiDrawList::panel(const UiRect& rect, const PanelStyle& style) {
    // Painted back to front: shadow, fill, then border, since later quads land on top.
    if (rect.empty()) return;
    const PixelRect p = toPixels(rect);
    // Limited here as well as in box, because the inner rect below is measured from it: an
    // oversized radius would otherwise push that rect's edges too far in.
    const float radius = std::min(style.cornerRadius * scale_, std::min(p.x1 - p.x0, p.y1 - p.y0) * 0.5f);
    // A negative red in `bottomColor` means no gradient: the panel is one flat colour.
    const glm::vec4 bottom = style.bottomColor.r < 0.0f ? style.color : style.bottomColor;
    const bool opaque = style.color.a >= 1.0f && bottom.a >= 1.0f;
    // The part of the panel well inside its rounded edge: no shape to work out there.
    const float edge = radius + 2.0f;
    // For a 980×560 card at scale 1 with radius 30, the edge is 32 and this rect is 916×496.
    const PixelRect inside{p.x0 + edge, p.y0 + edge, p.x1 - edge, p.y1 - edge};
    // Small panels are drawn as one box; splitting them into strips and a middle would add quads
    // to save few pixels.
    const bool hasInside = inside.x1 - inside.x0 > 8.0f && inside.y1 - inside.y0 > 8.0f;
    if (style.shadow && style.shadowColor.a > 0.0f) {
        const float blur = std::max(style.shadowBlur * scale_, 1.0f);
        // Style offsets are in canvas units with y up, so y is negated: an offset of -14 at scale
        // 1 moves the shadow 14 pixels down the screen.
        const glm::vec2 off{style.shadowOffset.x * scale_, -style.shadowOffset.y * scale_};
        const PixelRect shape{p.x0 + off.x, p.y0 + off.y, p.x1 + off.x, p.y1 + off.y};
        // The margin is three times the softness passed below, leaving room for the fade: a blur
        // of 40 pixels has softness 20 and reaches 60 pixels beyond the shape.
        const PixelRect grown{shape.x0 - blur * 1.5f, shape.y0 - blur * 1.5f, shape.x1 + blur * 1.5f, shape.y1 + blur * 1.5f};
        // An opaque panel hides the shadow beneath its inside: skip those pixels.
        if (opaque && hasInside && clips_.empty())
            boxAround(grown, inside, shape, radius + blur * 0.5f, blur * 0.5f, style.shadowColor, style.shadowColor);
        else
            box(grown, shape, radius + blur * 0.5f, blur * 0.5f, style.shadowColor, style.shadowColor);
    }
    // One pixel of margin, so the soft edge is not cut off by the quad that carries it.
    const PixelRect aa{p.x0 - 1.0f, p.y0 - 1.0f, p.x1 + 1.0f, p.y1 + 1.0f};
    if (hasInside) {
        boxAround(aa, inside, p, radius, 0.5f, style.color, bottom);
        const float h = std::max(p.y1 - p.y0, 1e-3f);
        // The middle takes its colours from the panel's gradient at its own edges, so it meets the
        // strips around it without a step. On a 560-pixel panel with an edge of 32 it runs from
        // about 0.057 to 0.943 of the way.
        const glm::vec4 insideTop = glm::mix(style.color, bottom, (inside.y0 - p.y0) / h);
        const glm::vec4 insideBottom = glm::mix(style.color, bottom, (inside.y1 - p.y0) / h);
        box(inside, p, radius, 0.5f, insideTop, insideBottom, 3.0f);
    } else {
        box(aa, p, radius, 0.5f, style.color, bottom);
    }
    if (style.borderWidth > 0.0f && style.borderColor.a > 0.0f)
        box(aa, p, radius, 0.5f, style.borderColor, style.borderColor, 2.0f, style.borderWidth * scale_);
}

void UiDrawList::image(const UiRect& rect, const ImageStyle& style) {
    if (rect.empty()) return;
    // `fillAmount` counts only for the horizontal method; with another method the image is drawn
    // whole.
    const float fill = style.fill == FillMethod::Horizontal ? std::clamp(style.fillAmount, 0.0f, 1.0f) : 1.0f;
    if (fill <= 0.0f) return;
    const SpriteRegion* sprite = style.sprite.empty() ? nullptr : atlas_.sprite(style.sprite);
    // An unknown name falls through to the coloured box. It is logged once in the life of this
    // list, since begin does not clear the set; otherwise the log would gain a line every frame.
    if (!style.sprite.empty() && !sprite) {
        if (reportedMissing_.insert(std::string(style.sprite)).second)
            sr::Log::write(fmt::format("ui: no sprite named '{}'; drawing its colour", style.sprite));
    }
    PixelRect p = toPixels(rect);
    if (!sprite) {
        // The shape stays that of the full rect and only the covered part shrinks. A 200-pixel bar
        // at 0.25 keeps its rounded left end and stops in a straight cut after 50 pixels; the
        // right margin is added only when the bar is full.
        PixelRect shown = p;
        shown.x1 = p.x0 + (p.x1 - p.x0) * fill;
        box({shown.x0 - 1.0f, p.y0 - 1.0f, fill < 1.0f ? shown.x1 : shown.x1 + 1.0f, p.y1 + 1.0f}, p,
            style.cornerRadius * scale_, 0.5f, style.color, style.color);
        return;
    }
    if (style.preserveAspect && sprite->sizePx.x > 0 && sprite->sizePx.y > 0) {
        const float aspect = static_cast<float>(sprite->sizePx.x) / static_cast<float>(sprite->sizePx.y);
        const float w = p.x1 - p.x0, h = p.y1 - p.y0;
        // Takes the largest size of the sprite's proportions that fits. A 200×100 sprite in a
        // 300×300 box becomes 300×150, with 75 pixels free above and below.
        const float fitW = std::min(w, h * aspect), fitH = fitW / aspect;
        const float cx = (p.x0 + p.x1) * 0.5f, cy = (p.y0 + p.y1) * 0.5f;
        p = {cx - fitW * 0.5f, cy - fitH * 0.5f, cx + fitW * 0.5f, cy + fitH * 0.5f};
    }
    // Filled after the aspect fit, so the amount is a share of the picture and not of the box. The
    // UVs are cut by the same share, which reveals the sprite from the left without squashing it.
    PixelRect shown = p;
    shown.x1 = p.x0 + (p.x1 - p.x0) * fill;
    const glm::vec2 uv1{sprite->uvMin.x + (sprite->uvMax.x - sprite->uvMin.x) * fill, sprite->uvMax.y};
    quad(shown, sprite->uvMin, uv1, style.color, style.color, QuadShape{});
}

// [SECTION] text ----------------------------------------------------------------------

void UiDrawList::glyphRun(const TextLines& lines, FontKey key, int outlinePx, glm::vec2 origin, float lineHeight,
                          const PixelRect& box, HAlign align, glm::vec4 color) {
    // Read once for the run: allocateGlyph hands out space without changing the atlas size.
    const glm::vec2 inv = 1.0f / glm::vec2(atlas_.size());
    const float boxWidth = box.x1 - box.x0;
    for (const LaidGlyph& g : lines.glyphs) {
        const GlyphBitmap& bitmap = fonts_.glyph(key, g.codepoint, outlinePx, atlas_);
        // Nothing to draw, but the neighbours keep their places, since positions come from the
        // layout.
        if (!bitmap.present) continue;
        const float lineWidth = static_cast<float>(lines.widths[static_cast<std::size_t>(g.line)]);
        float lineX = origin.x;
        // Whole pixels only: a 135-pixel line in a 200-pixel box starts at 32, not 32.5. With the
        // rounding below, each texel lands on one pixel, so glyph UVs need no half-texel inset to
        // stay sharp.
        if (align == HAlign::Center) lineX += std::floor((boxWidth - lineWidth) * 0.5f);
        else if (align == HAlign::Right) lineX += boxWidth - lineWidth;
        const float x = std::round(lineX) + static_cast<float>(g.x + bitmap.offset.x);
        const float y = std::round(origin.y + lineHeight * static_cast<float>(g.line)) + static_cast<float>(bitmap.offset.y);
        const PixelRect where{x, y, x + static_cast<float>(bitmap.size.x), y + static_cast<float>(bitmap.size.y)};
        const glm::vec2 uv0 = glm::vec2(bitmap.atlasPos) * inv;
        const glm::vec2 uv1 = glm::vec2(bitmap.atlasPos + bitmap.size) * inv;
        quad(where, uv0, uv1, color, color, QuadShape{});
    }
}

void UiDrawList::text(std::string_view utf8, const UiRect& rect, const TextStyle& style) {
    if (utf8.empty() || !fonts_.isOpen()) return;
    // Glyphs are made at their final pixel size instead of being stretched: size 64 at scale 0.5
    // asks for 32. The limits keep extreme scales within 4 to 400 pixels.
    const FontKey key{style.bold, std::clamp(static_cast<int>(std::lround(style.size * scale_)), 4, 400)};
    const PixelRect box = toPixels(rect);
    FontCache::Advances advances(fonts_, key);
    const int wrapWidth = style.wrap ? static_cast<int>(std::floor(box.x1 - box.x0)) : 0;
    // A width of 0 means no wrapping, so a wrapped text in a box under a pixel wide passes 1 to
    // keep wrapping on. `lines_` is shared with measureText and holds only the latest layout.
    layoutText(decodeUtf8(utf8), advances, std::max(wrapWidth, style.wrap ? 1 : 0), lines_);
    const FontMetrics metrics = fonts_.metrics(key);
    const float lineHeight = static_cast<float>(metrics.lineSkip) * style.lineSpacing;
    const float blockHeight = lineHeight * static_cast<float>(lines_.widths.size());
    float top = box.y0;
    // Text taller than its box spills out evenly: a 140-pixel block in a 100-pixel box starts 20
    // pixels above it. Nothing here cuts it; use pushClip for that.
    if (style.vertical == VAlign::Middle) top = box.y0 + ((box.y1 - box.y0) - blockHeight) * 0.5f;
    else if (style.vertical == VAlign::Bottom) top = box.y1 - blockHeight;
    const glm::vec2 origin{box.x0, top};
    // The outline is a run of its own glyph bitmaps, drawn first so the fill covers its middle. It
    // is at least one pixel wide, so it does not vanish at small scales.
    if (style.outline && style.outlineColor.a > 0.0f) {
        const int outlinePx = std::max(1, static_cast<int>(std::lround(style.outlineWidth * scale_)));
        glyphRun(lines_, key, outlinePx, origin, lineHeight, box, style.align, style.outlineColor);
    }
    glyphRun(lines_, key, 0, origin, lineHeight, box, style.align, style.color);
}

// Uses the same font key and layout as text, so call it under the scale the text will be drawn
// with. Pixels are turned back into canvas units at the end: 120 pixels at scale 0.5 measure 240.
glm::vec2 UiDrawList::measureText(std::string_view utf8, const TextStyle& style, float maxWidth) {
    if (utf8.empty() || !fonts_.isOpen()) return {0.0f, 0.0f};
    const FontKey key{style.bold, std::clamp(static_cast<int>(std::lround(style.size * scale_)), 4, 400)};
    FontCache::Advances advances(fonts_, key);
    layoutText(decodeUtf8(utf8), advances, maxWidth > 0.0f ? static_cast<int>(maxWidth * scale_) : 0, lines_);
    const int widest = lines_.widths.empty() ? 0 : *std::max_element(lines_.widths.begin(), lines_.widths.end());
    const float lineHeight = static_cast<float>(fonts_.metrics(key).lineSkip) * style.lineSpacing;
    return glm::vec2(static_cast<float>(widest), lineHeight * static_cast<float>(lines_.widths.size())) / scale_;
}

// [SECTION] buttons -------------------------------------------------------------------

void UiDrawList::button(const UiRect& rect, const ButtonStyle& style, ButtonState state, std::string_view label,
                        const TextStyle& labelStyle) {
    if (rect.empty()) return;
    glm::vec4 face = style.color;
    float sink = 0.0f;   // how far the face has gone down into its lip, canvas units
    switch (state) {
        case ButtonState::Normal: break;
        case ButtonState::Hover: face = scaleRgb(face, 1.12f); break;
        // Sinking 4 units into a lip of 7 leaves 3 units of lip showing under the pressed face.
        case ButtonState::Pressed: face = scaleRgb(face, 0.82f), sink = 4.0f; break;
        case ButtonState::Disabled: face = greyed(face); break;
    }
    const float lip = 7.0f;
    const bool raised = state != ButtonState::Disabled;
    // The lip: a darker copy below the face gives the button its thickness.
    PanelStyle lipStyle;
    // Taken from the face after the state change, so the lip brightens and darkens along with it.
    lipStyle.color = scaleRgb(face, 0.62f);
    lipStyle.cornerRadius = style.cornerRadius;
    lipStyle.shadow = style.shadow && raised;
    lipStyle.shadowBlur = state == ButtonState::Pressed ? 6.0f : 14.0f;
    lipStyle.shadowOffset = {0.0f, state == ButtonState::Pressed ? -2.0f : -6.0f};
    lipStyle.shadowColor = {0.0f, 0.0f, 0.0f, 0.30f};
    // The lip reaches 7 units below `rect`, so a layout must leave that room under a button.
    const UiRect lipRect{rect.min - glm::vec2(0.0f, raised ? lip : 0.0f), rect.max - glm::vec2(0.0f, raised ? lip : 0.0f)};
    if (raised) panel(lipRect, lipStyle);

    const UiRect faceRect{rect.min - glm::vec2(0.0f, sink), rect.max - glm::vec2(0.0f, sink)};
    PanelStyle faceStyle;
    faceStyle.color = scaleRgb(face, 1.10f);
    faceStyle.bottomColor = scaleRgb(face, 0.92f);
    faceStyle.cornerRadius = style.cornerRadius;
    // Only one of the two panels casts the shadow: the lip when there is one, or the face of a
    // disabled button, which lies flat.
    faceStyle.shadow = style.shadow && !raised;
    faceStyle.borderWidth = 2.0f;
    faceStyle.borderColor = {1.0f, 1.0f, 1.0f, state == ButtonState::Disabled ? 0.10f : 0.28f};
    panel(faceRect, faceStyle);

    // Built from the face and not from `rect`, so label and icon sink with a pressed button.
    UiRect labelRect = faceRect.inset(8.0f);
    if (!style.sprite.empty()) {
        // On a 400×100 face the icon is 62 units, centred 50 from the left when there is a label;
        // it spans 19 to 81 and the label's box starts at 81. Without a label it sits in the
        // middle.
        const float iconSize = std::min(faceRect.size().y * 0.62f, faceRect.size().x);
        UiRect icon = label.empty() ? UiRect::fromCentre(faceRect.centre(), glm::vec2(iconSize))
                                    : UiRect::fromCentre({faceRect.min.x + faceRect.size().y * 0.5f, faceRect.centre().y},
                                                         glm::vec2(iconSize));
        ImageStyle iconStyle;
        iconStyle.sprite = style.sprite;
        iconStyle.preserveAspect = true;
        iconStyle.color = state == ButtonState::Disabled ? glm::vec4(1.0f, 1.0f, 1.0f, 0.5f) : glm::vec4(1.0f);
        image(icon, iconStyle);
        if (!label.empty()) labelRect.min.x = icon.max.x;
    }
    if (!label.empty()) {
        TextStyle ts = labelStyle;
        if (state == ButtonState::Disabled) ts.color.a *= 0.55f;
        text(label, labelRect, ts);
    }
}

// Without a sprite of this name in the atlas, image draws a plain square in `color` instead.
void UiDrawList::reticle(glm::vec2 centre, float size, glm::vec4 color) {
    ImageStyle style;
    style.sprite = "reticle";
    style.color = color;
    image(UiRect::fromCentre(centre, glm::vec2(size)), style);
}

// [SECTION] ads -----------------------------------------------------------------------

void UiDrawList::adOverlay(const AdOverlayDesc& ad) {
    const UiRect screen{{0.0f, 0.0f}, canvas_};
    panel(screen, {.color = {0.03f, 0.04f, 0.06f, 0.94f}});

    // The card's size is fixed in canvas units, and everything on it is placed from its edges: a
    // change of height moves the top and bottom groups apart or together.
    const UiRect card = UiRect::fromCentre(canvas_ * 0.5f, {980.0f, 560.0f});
    panel(card, {.color = {0.98f, 0.96f, 0.91f, 1.0f},
                 .bottomColor = {0.92f, 0.88f, 0.80f, 1.0f},
                 .cornerRadius = 30.0f,
                 .shadow = true,
                 .shadowBlur = 40.0f,
                 .shadowOffset = {0.0f, -14.0f},
                 .shadowColor = {0.0f, 0.0f, 0.0f, 0.55f}});

    // The "AD" badge in the card's top-left corner.
    const UiRect badge{{card.min.x + 36.0f, card.max.y - 92.0f}, {card.min.x + 136.0f, card.max.y - 36.0f}};
    adBadge(*this, badge, 12.0f, 34.0f);

    text(ad.title, {{card.min.x + 40.0f, card.max.y - 270.0f}, {card.max.x - 40.0f, card.max.y - 120.0f}},
         {.size = 64.0f, .color = {0.14f, 0.10f, 0.06f, 1.0f}, .bold = true});
    text(fmt::format("{} \xC2\xB7 {}", ad.network, ad.format),
         {{card.min.x + 40.0f, card.max.y - 360.0f}, {card.max.x - 40.0f, card.max.y - 280.0f}},
         {.size = 38.0f, .color = {0.36f, 0.30f, 0.24f, 1.0f}});

    // Rounded up, so 0.2 seconds left still reads "1 s"; "Close" and the green pill appear
    // together, only once the time is at zero or below.
    const int seconds = static_cast<int>(std::ceil(std::max(ad.secondsLeft, 0.0f)));
    const UiRect pill = UiRect::fromCentre({card.centre().x, card.min.y + 90.0f}, {420.0f, 86.0f});
    panel(pill, {.color = seconds > 0 ? glm::vec4(0.22f, 0.20f, 0.18f, 1.0f) : glm::vec4(0.18f, 0.55f, 0.25f, 1.0f),
                 .cornerRadius = 43.0f});
    text(seconds > 0 ? fmt::format("{} s", seconds) : std::string("Close"), pill,
         {.size = 40.0f, .color = {1.0f, 1.0f, 1.0f, 1.0f}, .bold = true});
}

// Depends on the current canvas, so ask after begin or setCanvas. On 1920×1080 it spans x 810 to
// 1110 and y 830 to 1080, flush with the top edge.
UiRect UiDrawList::bannerRect() const {
    const glm::vec2 size{300.0f, 250.0f};
    return {{canvas_.x * 0.5f - size.x * 0.5f, canvas_.y - size.y}, {canvas_.x * 0.5f + size.x * 0.5f, canvas_.y}};
}

void UiDrawList::banner(const BannerDesc& desc) {
    const UiRect r = bannerRect();
    panel(r, {.color = {0.99f, 0.97f, 0.92f, 1.0f},
              .bottomColor = {0.90f, 0.86f, 0.78f, 1.0f},
              .cornerRadius = 6.0f,
              .shadow = true,
              .shadowBlur = 14.0f,
              .borderWidth = 2.0f,
              .borderColor = {0.55f, 0.45f, 0.30f, 0.8f}});
    const UiRect badge{{r.min.x + 10.0f, r.max.y - 42.0f}, {r.min.x + 62.0f, r.max.y - 12.0f}};
    adBadge(*this, badge, 6.0f, 20.0f);
    // Kept clear of its neighbours: of the 250 units, measured from the bottom, the network line
    // has 20 to 80, this label 90 to 200 and the badge 208 to 238.
    text(desc.label, {{r.min.x + 12.0f, r.min.y + 90.0f}, {r.max.x - 12.0f, r.max.y - 50.0f}},
         {.size = 34.0f, .color = {0.20f, 0.15f, 0.10f, 1.0f}, .bold = true});
    text(desc.network, {{r.min.x + 12.0f, r.min.y + 20.0f}, {r.max.x - 12.0f, r.min.y + 80.0f}},
         {.size = 24.0f, .color = {0.40f, 0.34f, 0.26f, 1.0f}});
}

}  // namespace sr::render
