/*
 * Sets up the manager objects a scene builder asks for first: event hub, then sound, then ads.
 */
#include "content/Scenes.h"
#include "platform/core/SceneObject.h"
#include "run/EventManager.h"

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
