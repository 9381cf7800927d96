#include "content/scenes/Placeholder.h"
#include "menus/MainScene.h"

namespace sr::content {

void buildMainScene(Scene&) {
    placeholderScene()->addComponent<game::MainScene>();
}

}  // namespace sr::content
