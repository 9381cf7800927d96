#include "content/Scenes.h"
#include "menus/Loading.h"
#include "menus/MainScene.h"
#include "menus/SceneNames.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Widget.h"

namespace sr::content {
namespace {

Ref<SceneObject> canvas(const char* name) {
    auto c = SceneObject::create(name);
    c->addComponent<ui::Canvas>();
    return c;
}

void buildMainScene(Scene&) {
    buildManagers();
    auto c = canvas("Canvas");
    c->addComponent<game::MainScene>();
}

void buildLoadingScene(Scene&) {
    buildManagers();
    auto c = canvas("Canvas");
    c->addComponent<game::Loading>();
}

void buildPlaceholder(Scene&) {
    buildManagers();
    canvas("Canvas");
}

}  // namespace

void registerScenes(Engine& engine) {
    engine.registerScene(game::scenes::kMainMenu, buildMainScene);
    engine.registerScene(game::scenes::kLoading, buildLoadingScene);
    engine.registerScene(game::scenes::kMountSelection, buildPlaceholder);
    engine.registerScene(game::scenes::kLevelSelection, buildPlaceholder);
    engine.registerScene(game::scenes::kHunt, buildPlaceholder);
}

}  // namespace sr::content
