#pragma once
// UI model: retained widgets laid out on a 1920×1080 reference canvas scaled
// to the window. Canvas units, origin bottom-left, y up.
//
// A widget is a scene object with a `Widget` component: a size in canvas units
// and a pivot; its Transform's local x/y is the pivot's offset from the
// parent widget's pivot (like a rect transform's local position), so moving a
// scroll view's content is setting its local position. `stretch` makes a
// widget fill its parent minus insets (full-screen panels, viewports).
//
// Drawing order is hierarchy order (later siblings on top); hit testing walks
// the reverse. Text, Image, Button, ScrollView, HorizontalLayout add facets.

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace sr::ui {

struct Rect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    glm::vec2 size() const { return max - min; }
    glm::vec2 center() const { return (min + max) * 0.5f; }
    bool contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    Rect intersect(const Rect& o) const {
        return {glm::max(min, o.min), glm::min(max, o.max)};
    }
    bool empty() const { return max.x <= min.x || max.y <= min.y; }
};

class Widget : public ComponentOf<Widget> {
public:
    glm::vec2 size{100.0f, 100.0f};   ///< canvas units (ignored on an axis when stretched)
    glm::vec2 pivot{0.5f, 0.5f};      ///< 0..1 within the rect
    bool stretch = false;             ///< fill the parent rect minus `insets`
    glm::vec4 insets{0.0f};           ///< left, bottom, right, top (canvas units)
    bool raycastTarget = false;       ///< takes clicks (blocks what lies beneath)
    bool mask = false;                ///< children are clipped to this rect (viewports)
    /// For a widget placed directly on a canvas: the point of the screen it
    /// keeps its distance to when the screen is not 16:9 (0,0 bottom left,
    /// 1,1 top right; the centre by default). Its position is still its
    /// offset on the 1920×1080 layout, so a 16:9 screen lays out as before;
    /// on a taller screen a top-anchored HUD stays at the top, on a wider one
    /// a right-anchored button stays at the right edge.
    glm::vec2 anchor{0.5f, 0.5f};
    bool keepClear = false;           ///< captions keep off it (a hint box), as off buttons (ClearSpot.h)

    /// The widget's rect in canvas units (current layout).
    Rect rect() const;
    /// The canvas-unit position of the pivot.
    glm::vec2 pivotPosition() const;
    /// Actual size (stretch resolved).
    glm::vec2 resolvedSize() const;
    /// The widget's visible rect: its rect clipped by every masking ancestor.
    Rect visibleRect() const;
    /// Nearest ancestor widget (null at a canvas).
    Widget* parentWidget() const;
};

/// The root of a UI tree. Reference resolution 1920×1080; `sortOrder` orders
/// canvases (higher on top).
class Canvas : public ComponentOf<Canvas> {
public:
    static constexpr glm::vec2 kReference{1920.0f, 1080.0f};
    int sortOrder = 0;
    /// Window size in pixels (set by the app; headless keeps the reference).
    static void setScreenSize(glm::vec2 pixels);
    static glm::vec2 screenSize();
    /// Canvas units per pixel scale: min of the two axis ratios (letterboxing the rest).
    static float scaleFactor();
    /// Canvas-unit size of the whole screen.
    static glm::vec2 canvasSize();
    /// Window pixel (origin top-left, y down) → canvas units (origin bottom-left, y up).
    static glm::vec2 screenToCanvas(glm::vec2 pixel);
    static glm::vec2 canvasToScreen(glm::vec2 canvas);
};

}  // namespace sr::ui
