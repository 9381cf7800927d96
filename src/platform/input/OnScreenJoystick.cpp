/*
 * Turns one pointer's position into a stick value between press and release, and moves the knob to
 * match. Enabling registers the stick with Input, and disabling lets go and unregisters it.
 */
#include "platform/input/OnScreenJoystick.h"

#include "platform/input/Input.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/Widget.h"

namespace sr {

bool OnScreenJoystick::press(int pointerId, glm::vec2 canvasPoint) {
    // One pointer owns the stick at a time: a second finger is refused until the first lets go.
    if (held() || !isActiveAndEnabled()) return false;
    auto* widget = object().getComponent<ui::Widget>();
    if (!widget || !widget->visibleRect().contains(canvasPoint)) return false;
    // A panel, a button or an ad over the stick takes the touch: the fire
    // button under an offer's cross must not shoot.
    if (ui::UiSystem::obstructed(*widget, canvasPoint)) return false;
    pointer_ = pointerId;
    centre_ = widget->rect().center();
    moveTo(canvasPoint);
    return true;
}

void OnScreenJoystick::drag(int pointerId, glm::vec2 canvasPoint) {
    if (pointerId == pointer_) moveTo(canvasPoint);
}

void OnScreenJoystick::releasePointer(int pointerId) {
    if (pointerId == pointer_) releaseAll();
}

void OnScreenJoystick::releaseAll() {
    pointer_ = kNoPointer;
    value_ = glm::vec2(0.0f);
    place();
}

void OnScreenJoystick::moveTo(glm::vec2 canvasPoint) {
    // With radius 110, a point 55 units right gives 0.5, and 220 gives 2, clipped to 1 below. The
    // floor of 1 keeps a zero radius from dividing by zero.
    glm::vec2 v = (canvasPoint - centre_) / std::max(radius, 1.0f);
    float len = glm::length(v);
    if (len > 1.0f) v /= len;
    value_ = len < deadZone ? glm::vec2(0.0f) : v;
    place();
}

void OnScreenJoystick::place() {
    if (SceneObject* k = knob.get()) {
        glm::vec2 at = value_ * radius;
        k->transform().setLocalPosition({at.x, at.y, 0.0f});
    }
}

void OnScreenJoystick::onEnable() { Input::addJoystick(*this); }

void OnScreenJoystick::onDisable() {
    releaseAll();
    Input::removeJoystick(*this);
}

}  // namespace sr
