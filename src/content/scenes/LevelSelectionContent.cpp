#include "content/scenes/Placeholder.h"

namespace sr::content {

void buildLevelSelection(Scene&) {
    placeholderScene();
}

}  // namespace sr::content
