#pragma once
// FollowCamera: the kill camera's rig. Each time its camera object is
// activated it becomes a child of `target` (the slow-motion bullet or the
// flying arrow), sits 0.425 m above and 1.139 m behind it and looks down
// 17.84°. It does nothing per frame: being the target's child is what makes
// it ride along. A new `target` takes effect at the next activation.

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace sr::game {

class FollowCamera : public ComponentOf<FollowCamera> {
public:
    static constexpr glm::vec3 kOffset{0.0f, 0.425f, -1.139f};   ///< metres, in the target's space
    static constexpr glm::vec3 kEulerDegrees{17.84f, 0.0f, 0.0f};  ///< pitched down toward the target

    Ref<SceneObject> target;   ///< what to ride behind; set before the camera is shown

    void onEnable() override;
};

}  // namespace sr::game
