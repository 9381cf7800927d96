#include "platform/ui/Widget.h"

#include <algorithm>

#include "platform/core/SceneObject.h"

namespace sr::ui {
namespace {
glm::vec2 g_screen = Canvas::kReference;
}

void Canvas::setScreenSize(glm::vec2 pixels) {
    // At least one pixel per axis keeps `scaleFactor` above zero, as `canvasSize` and
    // `screenToCanvas` divide by it.
    g_screen = glm::max(pixels, glm::vec2(1.0f));
}
glm::vec2 Canvas::screenSize() { return g_screen; }

float Canvas::scaleFactor() {
    // The smaller ratio keeps the canvas at least as large as the reference on both axes. A
    // 960×1080 window gives min(0.5, 1) = 0.5 and a canvas of 1920×2160.
    return std::min(g_screen.x / kReference.x, g_screen.y / kReference.y);
}

glm::vec2 Canvas::canvasSize() { return g_screen / scaleFactor(); }

glm::vec2 Canvas::screenToCanvas(glm::vec2 pixel) {
    glm::vec2 c = pixel / scaleFactor();
    return {c.x, canvasSize().y - c.y};
}

glm::vec2 Canvas::canvasToScreen(glm::vec2 canvas) {
    glm::vec2 flipped{canvas.x, canvasSize().y - canvas.y};
    return flipped * scaleFactor();
}

Widget* Widget::parentWidget() const {
    SceneObject* p = object().parent();
    // Looks at the direct parent only. A parent without a `Widget` ends the chain, and the widget
    // is then placed against the whole screen.
    return p ? p->getComponent<Widget>() : nullptr;
}

namespace {

// The parent's rect and pivot point; a canvas (or no widget) is the screen,
// whose pivot is the widget's anchor carried from the reference layout: the
// centre, moved by the anchor's share of what the screen has more (or less)
// than 1920×1080.
void parentFrame(const Widget& w, Rect& rect, glm::vec2& pivotPos) {
    if (Widget* p = w.parentWidget()) {
        rect = p->rect();
        pivotPos = p->pivotPosition();
    } else {
        rect = {{0.0f, 0.0f}, Canvas::canvasSize()};
        pivotPos = rect.center() + (w.anchor - 0.5f) * (rect.size() - Canvas::kReference);
    }
}

}  // namespace

glm::vec2 Widget::resolvedSize() const {
    if (!stretch) return size;
    Rect pr;
    glm::vec2 pp;
    parentFrame(*this, pr, pp);
    // Insets larger than the parent give size zero, not a negative one.
    return glm::max(pr.size() - glm::vec2(insets.x + insets.z, insets.y + insets.w), glm::vec2(0.0f));
}

glm::vec2 Widget::pivotPosition() const {
    Rect pr;
    glm::vec2 pp;
    parentFrame(*this, pr, pp);
    glm::vec2 local(transform().localPosition());
    if (stretch) {
        // Stretched widgets sit inside the parent's rect (minus insets), offset by their local position.
        glm::vec2 mn = pr.min + glm::vec2(insets.x, insets.y);
        // `rect` subtracts the same `size * pivot` again, so the pivot does not affect where a
        // stretched widget lies.
        return mn + resolvedSize() * pivot + local;
    }
    return pp + local;
}

Rect Widget::rect() const {
    glm::vec2 s = resolvedSize();
    glm::vec2 mn = pivotPosition() - s * pivot;
    return {mn, mn + s};
}

Rect Widget::visibleRect() const {
    Rect r = rect();
    // Starts at the parent, so a widget's own mask does not clip it. Rects that do not overlap
    // leave `min` beyond `max`, which `empty` reports.
    for (Widget* p = parentWidget(); p; p = p->parentWidget())
        if (p->mask) r = r.intersect(p->rect());
    return r;
}

}  // namespace sr::ui
