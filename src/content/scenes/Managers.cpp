#include "content/Scenes.h"
#include "hunt/EventManager.h"
#include "platform/core/SceneObject.h"

namespace sr::content {

void buildManagers() {
    buildEventHub();
    buildSoundManager();
    buildAdManager();
}

void buildEventHub() {
    auto hub = SceneObject::create("EventManager");
    hub->addComponent<game::EventManager>();
}

}  // namespace sr::content
