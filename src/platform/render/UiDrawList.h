#pragma once
// UiDrawList: the frame's UI as screen-space quads, in submission order
// (later calls on top). Panels, images with fill, text, buttons, the aim
// reticle, the ad overlay and the banner all become vertices of one kind,
// reading one atlas, so a whole UI layer is a single draw call.
//
// Input is in canvas units (1920×1080 reference, origin bottom-left, y up);
// `begin(screen)` fixes the scale (the smaller axis ratio) for the frame.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/FontCache.h"
#include "platform/render/TextLayout.h"
#include "platform/render/UiAtlas.h"
#include "platform/render/UiTypes.h"

namespace sr::render {

struct UiVertex {
    glm::vec2 pos;       ///< pixels, origin top-left, y down
    glm::vec2 uv;
    glm::u8vec4 color;
    glm::vec2 local;     ///< pixels from the shape's centre
    glm::vec4 shape;     ///< half width, half height, corner radius, edge softness (pixels)
    glm::vec2 mode;      ///< 0 textured, 1 box, 2 outline, 3 solid; outline width (pixels)
};

inline constexpr glm::vec2 kReferenceCanvas{1920.0f, 1080.0f};

class UiDrawList {
public:
    UiDrawList(UiAtlas& atlas, FontCache& fonts);

    /// Starts a frame on a `screenPx` framebuffer; the canvas is the screen
    /// divided by the smaller axis ratio to the 1920×1080 reference.
    void begin(glm::ivec2 screenPx);
    /// Uses the canvas a UI model laid its widgets out on instead, scaled to
    /// fit and centred (bars on the sides if its shape differs from the screen's).
    void setCanvas(glm::vec2 canvasSize);
    float scale() const { return scale_; }                 ///< pixels per canvas unit
    glm::vec2 canvasSize() const { return canvas_; }       ///< the whole screen in canvas units
    glm::vec2 toPixels(glm::vec2 canvas) const {
        return {offset_.x + canvas.x * scale_, offset_.y + (canvas_.y - canvas.y) * scale_};
    }

    // [SECTION] primitives
    void panel(const UiRect& rect, const PanelStyle& style);
    void image(const UiRect& rect, const ImageStyle& style);
    void text(std::string_view utf8, const UiRect& rect, const TextStyle& style);
    /// Size in canvas units the text would take (wrapped to `maxWidth` when > 0).
    glm::vec2 measureText(std::string_view utf8, const TextStyle& style, float maxWidth = 0.0f);
    void button(const UiRect& rect, const ButtonStyle& style, ButtonState state, std::string_view label,
                const TextStyle& labelStyle);
    /// The aim reticle centred at `centre`, `size` canvas units across.
    void reticle(glm::vec2 centre, float size, glm::vec4 color = glm::vec4(1.0f));
    /// Full-screen ad panel: its title ("Ad — tap to close"), network, format and countdown.
    void adOverlay(const AdOverlayDesc& ad);
    /// The 300×250 banner at the top centre.
    void banner(const BannerDesc& banner);
    /// Where the banner sits (canvas units), for hit tests and probes.
    UiRect bannerRect() const;

    /// Clips what follows to `rect` (intersected with the current clip) until popClip.
    void pushClip(const UiRect& rect);
    void popClip();

    const std::vector<UiVertex>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }
    bool empty() const { return indices_.empty(); }

private:
    struct PixelRect {
        float x0, y0, x1, y1;  // top-left origin, y down
    };
    struct QuadShape {
        glm::vec2 centre{0.0f};  // pixels
        glm::vec2 half{0.0f};
        float radius = 0.0f;
        float softness = 0.5f;
        float mode = 0.0f;
        float outline = 0.0f;
    };
    PixelRect toPixels(const UiRect& r) const;
    void quad(const PixelRect& where, glm::vec2 uv0, glm::vec2 uv1, glm::vec4 top, glm::vec4 bottom,
              const QuadShape& shape);
    void box(const PixelRect& where, const PixelRect& shapeRect, float radiusPx, float softPx, glm::vec4 top,
             glm::vec4 bottom, float mode = 1.0f, float outlinePx = 0.0f);
    /// `where` minus `hole` (up to four strips) as shaped quads.
    void boxAround(const PixelRect& where, const PixelRect& hole, const PixelRect& shapeRect, float radiusPx, float softPx,
                   glm::vec4 top, glm::vec4 bottom);
    void glyphRun(const TextLines& lines, FontKey key, int outlinePx, glm::vec2 origin, float lineHeight,
                  const PixelRect& box, HAlign align, glm::vec4 color);

    UiAtlas& atlas_;
    FontCache& fonts_;
    float scale_ = 1.0f;
    glm::vec2 canvas_ = kReferenceCanvas;
    glm::vec2 offset_{0.0f};  // pixels: letterbox bars
    glm::vec2 screen_ = kReferenceCanvas;
    std::vector<UiVertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<PixelRect> clips_;
    TextLines lines_;  // scratch
    std::unordered_set<std::string> reportedMissing_;
};

}  // namespace sr::render
