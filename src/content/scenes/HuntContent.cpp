/*
 * Assembles the hunt scene, building the world before the controller and soundscape that take it.
 */
#include "content/Scenes.h"
#include "content/scenes/HuntScene.h"

namespace sr::content {

void buildHunt(Scene&) {
    buildManagers();
    HuntWorld world = buildHuntWorld();
    buildHuntController(world);
    buildSoundscape(world);
}

}  // namespace sr::content
