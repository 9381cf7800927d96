#include "hunt/ControlsHint.h"

#include "platform/core/Engine.h"
#include "platform/window/InputBindings.h"

namespace sr::game {
namespace {

using input::InputDevice;
using window::GameAction;
using window::InputBindings;

constexpr const char* kGap = "  \xC2\xB7  ";  // a middle dot between the pairs

std::string keyOf(const InputBindings& b, GameAction a) { return window::shortInputLabel(b.key(a)); }
std::string padOf(const InputBindings& b, GameAction a) { return window::shortInputLabel(b.pad(a)); }

std::string joined(std::initializer_list<std::string> pairs) {
    std::string out;
    // The gap goes before each pair but the first, so none trails at the end.
    for (const std::string& p : pairs) out += (out.empty() ? "" : kGap) + p;
    return out;
}

bool isShown(const Ref<SceneObject>& o) {
    // An unset panel counts as not shown, so it holds nothing up.
    const SceneObject* object = o.get();
    return object && object->isLive();
}

}  // namespace

std::string ControlsHint::hintText(InputDevice device, const InputBindings& b) {
    // The first line moves, the second shoots and the rest.
    switch (device) {
        case InputDevice::Gamepad:
            return joined({"Ride L Stick, all the way to gallop", "Look R Stick"}) + "\n" +
                   joined({"Fire " + padOf(b, GameAction::Fire), "Scope hold " + padOf(b, GameAction::Aim),
                           "Gun " + padOf(b, GameAction::Gun), "Bow " + padOf(b, GameAction::Bow),
                           "Mount " + padOf(b, GameAction::Mount), "Pause " + padOf(b, GameAction::Pause)});
        case InputDevice::Touch:
            // The touch screen has the sticks, the fire button and pause; the
            // rider mounts by himself.
            return joined({"Ride left stick, all the way to gallop", "Look right stick"}) + "\n" +
                   joined({"Fire red button", "Pause II"});
        // Leaves the switch for the keyboard text below, which also serves any value without a
        // case.
        case InputDevice::KeyboardMouse: break;
    }
    const std::string ride = keyOf(b, GameAction::Forward) + " " + keyOf(b, GameAction::Left) + " " +
                             keyOf(b, GameAction::Back) + " " + keyOf(b, GameAction::Right);
    return joined({"Ride " + ride, "Gallop hold " + keyOf(b, GameAction::Gallop), "Look mouse"}) + "\n" +
           joined({"Fire " + keyOf(b, GameAction::Fire), "Scope hold " + keyOf(b, GameAction::Aim),
                   "Gun " + keyOf(b, GameAction::Gun), "Bow " + keyOf(b, GameAction::Bow),
                   "Mount " + keyOf(b, GameAction::Mount), "Pause " + keyOf(b, GameAction::Pause)});
}

void ControlsHint::onStart() {
    // An empty function counts as "not the first hunt"; calling it would throw.
    pending_ = firstHunt && firstHunt();
    if (pending_ && markShown) markShown();  // shown once, however the hunt ends
    if (SceneObject* b = box.get()) b->setActive(pending_);
    if (pending_) refreshText(txt_hint.get());
    refreshText(txt_pauseHint.get());
}

void ControlsHint::onUpdate() {
    if (pending_ && !isShown(Panel_Pause) && !isShown(Panel_Objective))
        playedSeconds_ += Engine::current().time().unscaledDeltaTime;
    if (playedSeconds_ >= huntSeconds) pending_ = false;
    followPanels();
}

void ControlsHint::onPause(bool paused) {
    // Losing the window opens the pause panel as the app pauses: no frame
    // runs after it, so the first hint steps aside for the panel's own now.
    if (paused) followPanels();
}

void ControlsHint::followPanels() {
    // Only the hints on screen follow the device and the bindings.
    const bool paused = isShown(Panel_Pause);
    if (SceneObject* line = txt_pauseHint ? &txt_pauseHint->object() : nullptr) {
        // The options screen opened from the pause panel covers the window, not its foot: the line steps away.
        const bool show = !(pauseHintCovered && pauseHintCovered());
        if (line->activeSelf() != show) line->setActive(show);
    }
    if (paused) refreshText(txt_pauseHint.get());
    SceneObject* b = box.get();
    if (!b) return;
    const bool show = pending_ && !paused;
    if (b->activeSelf() != show) b->setActive(show);
    if (show) refreshText(txt_hint.get());
}

void ControlsHint::refreshText(ui::Text* text) {
    if (!text) return;
    std::string now = hintText(input::LastInputDevice::get(), InputBindings::instance());
    // Written only when it differs, so an unchanged hint leaves the widget alone.
    if (text->text != now) text->text = std::move(now);
}

}  // namespace sr::game
