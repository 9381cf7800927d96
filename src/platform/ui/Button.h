#pragma once
// Button: a clickable widget. Its click is bound, in the scene content, to a
// named handler (`Click_Level`) with an optional integer argument (the level
// number); the console's `press` finds buttons by that binding and clicks
// them through the same hit test as a mouse click.

#include <functional>
#include <optional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace sr::ui {

struct ClickBinding {
    std::string handler;              ///< e.g. "Click_Level"
    std::optional<int> argument;      ///< e.g. 5 for level 5
    std::function<void()> action;
};

class Button : public ComponentOf<Button> {
public:
    bool interactable = true;
    ClickBinding onClick;

    /// Binds the click. `owner` is the component whose operation runs; the
    /// click does nothing once the owner is gone.
    void bind(std::string handler, Component* owner, std::function<void()> action);
    void bind(std::string handler, int argument, Component* owner, std::function<void()> action);
    /// Runs the bound action (interactable or not: the caller checks).
    void click();

    // Pointer state, kept by the input layer for the button's look.
    bool hovered = false;
    bool pressed = false;
    bool focused = false;

private:
    std::weak_ptr<Object> owner_;
};

}  // namespace sr::ui
