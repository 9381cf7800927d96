#include "platform/ui/ClearSpot.h"

#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"

namespace sr::ui {
namespace {

bool overlaps(const Rect& a, const Rect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

bool isWithin(const SceneObject& o, const SceneObject* ancestor) {
    for (const SceneObject* p = &o; p; p = p->parent())
        if (p == ancestor) return true;
    return false;
}

/// A modal's window: a widget whose parent fills the screen and takes its clicks.
bool isModalWindow(const Widget& w) {
    const Widget* parent = w.parentWidget();
    return parent && parent->stretch && parent->raycastTarget && !w.stretch;
}

bool isControl(const Widget& w) {
    if (w.keepClear || isModalWindow(w)) return true;
    const Button* b = w.object().getComponent<Button>();
    return b && b->isActiveAndEnabled();
}

}  // namespace

bool overlapsControls(const Rect& r, const SceneObject* self) {
    const std::vector<Widget*> order = UiSystem::drawOrder();
    // What the topmost modal's dimmer lies over is dimmed and out of reach:
    // only the modal itself and what is drawn above it count.
    std::size_t from = 0;
    for (std::size_t i = 0; i < order.size(); ++i)
        if (order[i]->stretch && order[i]->raycastTarget && !(self && isWithin(order[i]->object(), self))) from = i;
    for (std::size_t i = from; i < order.size(); ++i) {
        const Widget& w = *order[i];
        if (self && isWithin(w.object(), self)) continue;
        if (isControl(w) && overlaps(r, w.visibleRect())) return true;
    }
    return false;
}

Rect edgeRect(glm::vec2 anchor, glm::vec2 size, float margin) {
    const glm::vec2 screen = Canvas::canvasSize();
    const glm::vec2 centre = screen * 0.5f + (anchor - 0.5f) * (screen - size - 2.0f * margin);
    return {centre - size * 0.5f, centre + size * 0.5f};
}

glm::vec2 edgePosition(glm::vec2 anchor, glm::vec2 size, float margin) {
    // Measured on the 1920×1080 layout; the anchor carries it to the real screen.
    return (anchor - 0.5f) * (Canvas::kReference - size - 2.0f * margin);
}

glm::vec2 clearAnchor(glm::vec2 size, float margin, std::initializer_list<glm::vec2> anchors, const SceneObject* self) {
    for (glm::vec2 a : anchors)
        if (!overlapsControls(edgeRect(a, size, margin), self)) return a;
    return anchors.size() > 0 ? *anchors.begin() : glm::vec2(0.5f, 0.0f);
}

}  // namespace sr::ui
