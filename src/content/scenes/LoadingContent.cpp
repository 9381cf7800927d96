#include "content/scenes/Placeholder.h"
#include "menus/Loading.h"

namespace sr::content {

void buildLoadingScene(Scene&) {
    placeholderScene()->addComponent<game::Loading>();
}

}  // namespace sr::content
