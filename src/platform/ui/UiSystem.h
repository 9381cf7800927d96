#pragma once
// UiSystem: layout, hit testing and clicks over every live canvas (the active
// scene's and those kept across scenes). The mouse, touch and the console's
// `press` all click through `clickAt`.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/ui/Button.h"
#include "platform/ui/Widget.h"

namespace sr::ui {

enum class PressResult { Clicked, NoSuchButton, Ambiguous };

class UiSystem {
public:
    /// Runs every layout component now (forced canvas update).
    static void forceLayout();
    /// Live widgets in drawing order (canvases by sort order, then hierarchy).
    static std::vector<Widget*> drawOrder();
    /// The top-most live raycast-target widget at a canvas point, or null.
    static Widget* hitTest(glm::vec2 canvasPoint);
    /// The button a click at the point reaches (the hit widget or its nearest
    /// button ancestor), or null. Obstructed, hidden or masked-out buttons are unreachable.
    static Button* buttonAt(glm::vec2 canvasPoint);
    /// Whether a press at the point belongs to the UI: a full-screen cover is
    /// up, or a widget that takes clicks (a panel, a button) lies there. Such
    /// a press is never the hunt's trigger.
    static bool takesPress(glm::vec2 canvasPoint);
    /// Whether a press at the point on `widget` (one that takes no clicks of
    /// its own, like a touch stick) is caught before it: by the cover, or by
    /// a widget that takes clicks drawn above it that is not its own child.
    static bool obstructed(const Widget& widget, glm::vec2 canvasPoint);
    /// Clicks at a canvas point as a user would; true when an interactable button ran.
    static bool clickAt(glm::vec2 canvasPoint);
    /// The console's `press`: the one live, interactable, unobstructed button
    /// bound to `handler` (and `argument` when given) is clicked at its centre.
    static PressResult press(const std::string& handler, std::optional<int> argument);
    /// A full-screen cover above every canvas (an ad on screen): while it
    /// returns true, nothing beneath can be clicked.
    static void setCoverCheck(std::function<bool()> covered);
    static bool covered();
};

}  // namespace sr::ui
