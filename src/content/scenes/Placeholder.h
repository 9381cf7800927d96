#pragma once
// A scene still to be furnished: the managers and an empty canvas.
#include "content/Scenes.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Widget.h"

namespace sr::content {
inline Ref<SceneObject> placeholderScene() {
    buildManagers();
    auto c = SceneObject::create("Canvas");
    c->addComponent<ui::Canvas>();
    return c;
}
}  // namespace sr::content
