/*
 * Stores the target before requesting the loading scene, which reads it from there.
 */
#include "run/SceneHandOff.h"

#include "platform/core/Engine.h"
#include "run/SceneNames.h"

namespace sr::game {

void SceneHandOff::GoTo(const std::string& target) {
    SceneName = target;
    Engine::current().loadScene(scenes::kLoading);
}

}  // namespace sr::game
