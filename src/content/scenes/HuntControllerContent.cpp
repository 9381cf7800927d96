#include "content/scenes/HuntScene.h"
#include "platform/ui/Widget.h"

namespace sr::content {

void buildHuntController(const HuntWorld&) {
    auto c = SceneObject::create("Canvas");
    c->addComponent<ui::Canvas>();
}

}  // namespace sr::content
