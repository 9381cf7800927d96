#include "hunt/FollowCamera.h"

namespace sr::game {

void FollowCamera::onEnable() {
    SceneObject* followed = target.get();
    if (!followed || followed->pendingDestroy()) return;  // nothing to ride: stay where the camera is
    transform().setParent(&followed->transform(), true);
    transform().setLocalPosition(kOffset);
    transform().setLocalEulerAngles(kEulerDegrees);
}

}  // namespace sr::game
