// The hunt scene's world: the savanna map, eight horses in mount order (all
// hidden: the hunt controller shows the chosen one), the rider with his
// aimer, gun and bow, the play camera and the kill camera, the visible
// bullet and the blood template, one inactive template per species and the
// spawner that copies them into the level's herds.
#include "content/scenes/HuntScene.h"
#include "content/scenes/HuntWorldBuilders.h"
#include "hunt/WeaponReporting.h"

namespace sr::content {

void prepareHuntWorld() { huntworld::prepareHuntAssets(); }

HuntWorld buildHuntWorld() {
    using namespace huntworld;
    nameLayers();
    game::installWeaponReporting();
    const HuntAssets& assets = huntAssets();
    HuntWorld world;
    buildMap(assets);
    // Horses before the rider before the camera: each moves after the one it follows.
    buildRiders(assets, world);
    buildAnimals(assets, world);
    return world;
}

}  // namespace sr::content
