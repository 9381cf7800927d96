#pragma once
// ClearSpot: where a caption box or a hint may go without covering what the
// player reads or presses. A spot is clear when it overlaps no live button,
// no window of a live modal (what a full-screen dimmer that takes clicks
// holds) and no widget marked `keepClear`, among what the topmost modal
// leaves in reach (a dimmed HUD under a panel is no obstacle). Spots are edges or corners of the
// screen (Widget::anchor), a margin off them, so they hold on every shape.

#include <initializer_list>

#include <glm/glm.hpp>

#include "platform/ui/Widget.h"

namespace sr {
class SceneObject;
}

namespace sr::ui {

/// Whether `r` (canvas units) overlaps a control, leaving out `self` and what lies under it.
bool overlapsControls(const Rect& r, const SceneObject* self);

/// The rect of a canvas-level widget of `size` at `anchor`, `margin` off the screen's edges.
Rect edgeRect(glm::vec2 anchor, glm::vec2 size, float margin);
/// The local position that puts it there (with Widget::anchor = `anchor`).
glm::vec2 edgePosition(glm::vec2 anchor, glm::vec2 size, float margin);

/// The first of `anchors` whose edge rect overlaps no control; the first when none is clear.
glm::vec2 clearAnchor(glm::vec2 size, float margin, std::initializer_list<glm::vec2> anchors, const SceneObject* self);

}  // namespace sr::ui
