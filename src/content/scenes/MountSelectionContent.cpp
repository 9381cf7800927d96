#include "content/scenes/Placeholder.h"

namespace sr::content {

void buildMountSelection(Scene&) {
    placeholderScene();
}

}  // namespace sr::content
