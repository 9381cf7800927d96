// The hunt scene's controller half: the Gameplay component with every field
// assigned (the world's horses, rider, cameras, bullet and blood; the HUD and
// the panels), and the opening state a hunt expects: the objective panel
// shown, every other panel hidden, the kill camera and the bullet hidden and
// the clock not running.
#include "content/scenes/HuntScene.h"
#include "content/scenes/HuntUi.h"
#include "hunt/Binoculars.h"
#include "hunt/FollowCamera.h"
#include "hunt/Gameplay.h"
#include "platform/riding/Riding.h"

namespace sr::content {
namespace {

void assignWorld(game::Gameplay& gameplay, const HuntWorld& world) {
    gameplay.allHorse = world.horses;
    gameplay.Rider = world.rider;
    gameplay.FreeCamera = world.freeCamera;
    gameplay.bullet_Camera = world.bulletCamera;
    gameplay.bullet = world.bullet;
    gameplay.blood = world.blood;
    if (SceneObject* camera = world.bulletCamera.get()) {
        if (!camera->getComponent<game::FollowCamera>()) camera->addComponent<game::FollowCamera>();
        camera->setActive(false);
    }
    if (SceneObject* b = world.bullet.get()) b->setActive(false);
}

/// The rider's hooks into the hunt: the joysticks come up once he sits in the
/// saddle, and his weapons hold while a panel, an ad or the kill camera has the screen.
void wireRider(game::Gameplay& gameplay, const HuntWorld& world) {
    SceneObject* riderObject = world.rider.get();
    Rider* rider = riderObject ? riderObject->getComponentInChildren<Rider>(true) : nullptr;
    if (!rider) return;
    rider->OnMounted.addListener(&gameplay, &game::Gameplay::MountedSet);
    // Asked every frame the bow is held drawn: a weak handle, no scene search.
    // Nothing fires while the binoculars are up.
    rider->weaponGate = [hunt = Ref<game::Gameplay>(&gameplay)] {
        game::Gameplay* g = hunt.get();
        return (!g || g->CanFire()) && !game::Binoculars::raisedNow();
    };
}

}  // namespace

void buildHuntController(const HuntWorld& world) {
    auto controller = SceneObject::create("Gameplay");
    auto* gameplay = controller->addComponent<game::Gameplay>();
    gameplay->timerIsRunning = false;  // the clock waits for the objective's OK
    assignWorld(*gameplay, world);
    wireRider(*gameplay, world);

    auto canvas = menu::canvas("Canvas");
    hunt_ui::buildHud(*canvas, *gameplay);
    hunt_ui::buildPanels(*canvas, *gameplay);
    hunt_ui::buildHunterWidgets(*canvas, *gameplay);
}

}  // namespace sr::content
