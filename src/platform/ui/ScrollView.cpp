/*
 * Scrolls content by changing its local position, and lays children out in a row. The methods read
 * current rects from `Widget`, work out a shift in canvas units and write it to a transform.
 * `scrollBy` moves first and lets `clampContent` pull the content back, while `bringIntoView`
 * works out its own shift. `HorizontalLayout::apply` sets the width that the content's rect
 * depends on, so it has to run before the rects are read.
 */
#include "platform/ui/ScrollView.h"

#include <algorithm>

#include "platform/ui/Widget.h"

namespace sr::ui {

void ScrollView::clampContent() {
    if (!content || !viewport) return;
    Widget* cw = content->getComponent<Widget>();
    Widget* vw = viewport->getComponent<Widget>();
    if (!cw || !vw) return;
    Rect c = cw->rect(), v = vw->rect();
    glm::vec3 p = content->transform().localPosition();
    if (horizontal) {
        // Content narrower than the viewport has no excess and is pinned to the left edge. With
        // content 1000 wide in a viewport of 600, `excess` is 400: a `left` of -450 clamps to -400
        // and the content moves 50 right.
        float excess = std::max(0.0f, c.size().x - v.size().x);
        // Content's left edge may go from the viewport's left edge to `excess` past it.
        float left = c.min.x - v.min.x;
        float clamped = std::clamp(left, -excess, 0.0f);
        p.x += clamped - left;
    }
    if (vertical) {
        float excess = std::max(0.0f, c.size().y - v.size().y);
        // Measured between the top edges, so short content rests at the top. With y pointing up, a
        // gap of 30 above the content clamps to 0 and raises `p.y` by 30.
        float top = v.max.y - c.max.y;
        float clamped = std::clamp(top, -excess, 0.0f);
        p.y -= clamped - top;
    }
    content->transform().setLocalPosition(p);
}

void ScrollView::scrollBy(glm::vec2 delta) {
    if (!content) return;
    glm::vec3 p = content->transform().localPosition();
    if (horizontal) p.x += delta.x;
    if (vertical) p.y += delta.y;
    content->transform().setLocalPosition(p);
    clampContent();
}

void ScrollView::bringIntoView(SceneObject& child) {
    if (!content || !viewport) return;
    Widget* w = child.getComponent<Widget>();
    Widget* vw = viewport->getComponent<Widget>();
    if (!w || !vw) return;
    Rect r = w->rect(), v = vw->rect();
    glm::vec2 d{0.0f};
    if (horizontal) {
        // Tested first, so a child that sticks out on both sides gets its left edge aligned.
        if (r.min.x < v.min.x) d.x = v.min.x - r.min.x;
        else if (r.max.x > v.max.x) d.x = v.max.x - r.max.x;
    }
    if (vertical) {
        if (r.min.y < v.min.y) d.y = v.min.y - r.min.y;
        else if (r.max.y > v.max.y) d.y = v.max.y - r.max.y;
    }
    glm::vec3 p = content->transform().localPosition();
    content->transform().setLocalPosition(p + glm::vec3(d, 0.0f));
}

void HorizontalLayout::apply() {
    Widget* self = object().getComponent<Widget>();
    if (!self) return;
    float x = padding;
    float height = self->size.y;
    // Children are placed by their left edges; positions are relative to our pivot.
    std::vector<Widget*> kids;
    for (auto& ch : object().children())
        if (ch->activeSelf())
            if (auto* w = ch->getComponent<Widget>()) kids.push_back(w);
    float total = padding;
    for (Widget* w : kids) total += w->size.x + spacing;
    total = total - (kids.empty() ? 0.0f : spacing) + padding;
    // The width must be final before the loop below, which measures from this widget's pivot. Two
    // children 100 wide with the default spacing and padding give 20 + 120 + 120 - 20 + 20 = 260.
    self->size.x = std::max(total, 0.0f);
    for (Widget* w : kids) {
        float pivotX = x + w->size.x * w->pivot.x - self->size.x * self->pivot.x;
        // Lines up each child's vertical centre with this widget's centre, whatever the two pivots
        // are.
        float pivotY = (w->pivot.y - 0.5f) * w->size.y + (0.5f - self->pivot.y) * height;
        glm::vec3 p = w->transform().localPosition();
        w->transform().setLocalPosition({pivotX, pivotY, p.z});
        x += w->size.x + spacing;
    }
}

}  // namespace sr::ui
