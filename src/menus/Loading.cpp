#include "menus/Loading.h"

#include "menus/SceneNames.h"
#include "platform/core/Engine.h"

namespace sr::game {

void Loading::GoTo(const std::string& target) {
    SceneName = target;
    Engine::current().loadScene(scenes::kLoading);
}

void Loading::onStart() { startSequence(OpenTarget()); }

Sequence Loading::OpenTarget() {
    co_await waitRealtime(5.0f);
    Engine::current().loadScene(SceneName);
}

}  // namespace sr::game
