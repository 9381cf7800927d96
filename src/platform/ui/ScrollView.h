#pragma once
// ScrollView and HorizontalLayout: a strip of content scrolled inside a
// masking viewport (the level buttons). Layout is applied on demand:
// `UiSystem::forceLayout()` before reading positions.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace sr::ui {

class ScrollView : public ComponentOf<ScrollView> {
public:
    Ref<SceneObject> viewport;   ///< a masking widget, child of the scroll view
    Ref<SceneObject> content;    ///< child of the viewport; moved to scroll
    bool horizontal = true;
    bool vertical = false;
    void visitRefs(RefVisitor& v) override { v(viewport); v(content); }

    /// Moves the content by a drag/wheel delta (canvas units), clamped to its extent.
    void scrollBy(glm::vec2 delta);
    /// Clamps the content so it does not leave the viewport further than needed.
    void clampContent();
    /// Scrolls the least amount that brings `child` (inside the content) fully into view.
    void bringIntoView(SceneObject& child);
};

/// Lays out the live children of its widget left to right with `spacing`,
/// starting `padding` in from the left edge, and sizes the widget to fit.
class HorizontalLayout : public ComponentOf<HorizontalLayout> {
public:
    float spacing = 20.0f;
    float padding = 20.0f;
    void apply();
};

}  // namespace sr::ui
