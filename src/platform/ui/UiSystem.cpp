/*
 * Answers which widget or button lies at a canvas point, and clicks it. Everything rests on
 * `drawOrder`, which is rebuilt for each query: walked backwards, it gives the top-most widget
 * first. `hitTest` feeds `buttonAt`, which in turn feeds `clickAt` and the reachability test in
 * `press`. The cover check is shared by the whole program and stops hits before any widget is
 * looked at. Positions are read as they stand; only `press` runs the layout itself.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/ui/ScrollView.h"

namespace sr::ui {
namespace {

std::function<bool()> g_cover;

// Adds a parent before its children, so children count as drawn above it. An object that is not
// live cuts off its whole subtree.
void collect(SceneObject& o, std::vector<Widget*>& out) {
    if (!o.isLive()) return;
    if (auto* w = o.getComponent<Widget>()) out.push_back(w);
    for (auto& ch : o.children()) collect(*ch, out);
}

ScrollView* enclosingScrollView(SceneObject& o) {
    for (SceneObject* p = o.parent(); p; p = p->parent())
        if (auto* s = p->getComponent<ScrollView>()) return s;
    return nullptr;
}

// Starts at `o` itself, so an object counts as inside itself.
bool isInside(const SceneObject& o, const SceneObject& ancestor) {
    for (const SceneObject* p = &o; p; p = p->parent())
        if (p == &ancestor) return true;
    return false;
}

}  // namespace

// Replaces any earlier check; an empty function means there is no cover.
void UiSystem::setCoverCheck(std::function<bool()> covered) { g_cover = std::move(covered); }
bool UiSystem::covered() { return g_cover && g_cover(); }

void UiSystem::forceLayout() {
    for (auto* l : Engine::current().findAll<HorizontalLayout>()) l->apply();
}

std::vector<Widget*> UiSystem::drawOrder() {
    std::vector<Canvas*> canvases = Engine::current().findAll<Canvas>();
    // The stable sort keeps canvases with equal `sortOrder` in the order `findAll` gave them.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
    std::vector<Widget*> out;
    for (Canvas* c : canvases) collect(c->object(), out);
    return out;
}

Widget* UiSystem::hitTest(glm::vec2 p) {
    if (covered()) return nullptr;
    auto order = drawOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Widget* w = *it;
        if (!w->raycastTarget || !w->isActiveAndEnabled()) continue;
        Rect r = w->visibleRect();
        // `contains` includes the edges, so without the `empty` test a rect of zero width could
        // still be hit along its line.
        if (!r.empty() && r.contains(p)) return w;
    }
    return nullptr;
}

bool UiSystem::takesPress(glm::vec2 p) { return covered() || hitTest(p) != nullptr; }

bool UiSystem::obstructed(const Widget& widget, glm::vec2 p) {
    if (covered()) return true;
    auto order = drawOrder();
    // Looks only at widgets drawn after `widget`, stopping when the walk reaches it. Its own
    // descendants are drawn later too, but do not count as obstacles.
    for (auto it = order.rbegin(); it != order.rend() && *it != &widget; ++it) {
        Widget* w = *it;
        if (!w->raycastTarget || !w->isActiveAndEnabled() || isInside(w->object(), widget.object())) continue;
        Rect r = w->visibleRect();
        if (!r.empty() && r.contains(p)) return true;
    }
    return false;
}

Button* UiSystem::buttonAt(glm::vec2 p) {
    Widget* w = hitTest(p);
    if (!w) return nullptr;
    return w->object().getComponentInParent<Button>();
}

bool UiSystem::clickAt(glm::vec2 p) {
    Button* b = buttonAt(p);
    // A disabled button on top still uses up the click: the search does not go on to a button
    // beneath it.
    if (!b || !b->interactable || !b->isActiveAndEnabled()) return false;
    b->click();
    return true;
}

PressResult UiSystem::press(const std::string& handler, std::optional<int> argument) {
    forceLayout();
    std::vector<Button*> reachable;
    for (Button* b : Engine::current().findAll<Button>()) {
        if (b->onClick.handler != handler || !b->interactable) continue;
        if (argument && b->onClick.argument != argument) continue;
        Widget* w = b->object().getComponent<Widget>();
        if (!w) continue;
        if (ScrollView* sv = enclosingScrollView(b->object())) {
            // A user would scroll the strip until the button shows.
            if (w->visibleRect().empty() || w->visibleRect().size() != w->rect().size())
                sv->bringIntoView(b->object());
        }
        // Read again, since scrolling may have moved the button.
        Rect r = w->visibleRect();
        if (r.empty()) continue;
        // The button counts only if a click at the centre of its visible part would reach it.
        // Under a cover none does, so the result is `NoSuchButton`.
        if (buttonAt(r.center()) == b) reachable.push_back(b);
    }
    if (reachable.empty()) return PressResult::NoSuchButton;
    if (reachable.size() > 1) return PressResult::Ambiguous;
    // Clicks the button itself, not a point, so it does not matter if scrolling for a later
    // candidate moved this one.
    reachable[0]->click();
    return PressResult::Clicked;
}

}  // namespace sr::ui
