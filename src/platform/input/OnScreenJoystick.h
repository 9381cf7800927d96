#pragma once
// OnScreenJoystick: a touch stick drawn on the hunt's HUD. One rides the
// horse, the other turns the camera. It sits on a widget (its rect is where
// a touch may start); a touch inside takes the stick, dragging moves the
// knob up to `radius` canvas units from the centre, and letting go springs
// it back. A touch that a panel, a button or an ad covering the stick takes
// (ui::UiSystem::obstructed) never reaches it. Its value (−1..1 per axis,
// +x right, +y up) joins the input state
// (Input.h). Hidden (inactive) sticks let go and read zero. A stick with the
// Fire role is the touch fire button: holding it is holding the trigger
// (the gun fires on the press, the bow draws while held and looses on release).

#include <limits>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

namespace sr {

class OnScreenJoystick : public ComponentOf<OnScreenJoystick> {
public:
    enum class Role { Ride, Look, Fire };

    // --- editor values -----------------------------------------------------------
    Role role = Role::Ride;
    float radius = 110.0f;      ///< canvas units of knob travel [Limit: > 0]
    float deadZone = 0.08f;     ///< fraction of the radius that reads zero
    Ref<SceneObject> knob;      ///< child widget moved with the stick (optional)

    void visitRefs(RefVisitor& v) override { v(knob); }

    /// −1..1 per axis, length <= 1.
    glm::vec2 value() const { return value_; }
    bool held() const { return pointer_ != kNoPointer; }

    /// A touch at a canvas point: taken when it lands on the widget.
    bool press(int pointerId, glm::vec2 canvasPoint);
    void drag(int pointerId, glm::vec2 canvasPoint);
    void releasePointer(int pointerId);
    void releaseAll();

    void onEnable() override;
    void onDisable() override;

private:
    void moveTo(glm::vec2 canvasPoint);
    void place();

    // Any int is a pointer id (the free mouse plays as pointer −1), so "none" is apart from them all.
    static constexpr int kNoPointer = std::numeric_limits<int>::min();
    int pointer_ = kNoPointer;
    glm::vec2 centre_{0.0f};
    glm::vec2 value_{0.0f};
};

}  // namespace sr
