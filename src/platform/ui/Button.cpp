/*
 * Stores a button's click binding with a weak reference to its owner, and runs the action only
 * while that owner is alive.
 */
#include "platform/ui/Button.h"

namespace sr::ui {

void Button::bind(std::string handler, Component* owner, std::function<void()> action) {
    onClick = {std::move(handler), std::nullopt, std::move(action)};
    owner_ = owner ? owner->weak_from_this() : std::weak_ptr<Object>();
}

void Button::bind(std::string handler, int argument, Component* owner, std::function<void()> action) {
    onClick = {std::move(handler), argument, std::move(action)};
    owner_ = owner ? owner->weak_from_this() : std::weak_ptr<Object>();
}

void Button::click() {
    // Locking keeps the owner alive until the action returns. A button bound with a null owner
    // ignores clicks.
    auto owner = owner_.lock();
    if (!owner || owner->pendingDestroy() || !onClick.action) return;
    onClick.action();
}

}  // namespace sr::ui
