/*
 * The first live hub claims the shared pointer; a later one destroys its own object and cannot
 * clear that pointer.
 */
#include "run/EventManager.h"

#include "platform/core/SceneObject.h"

namespace sr::game {

void EventManager::onCreate() {
    if (instance == nullptr) instance = this;
    else if (instance != this) SceneObject::destroy(&object());
    object().keepAcrossScenes();
}

void EventManager::onDestroy() {
    if (instance == this) instance = nullptr;
}

}  // namespace sr::game
