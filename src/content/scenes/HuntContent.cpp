#include "content/scenes/Placeholder.h"

namespace sr::content {

void buildHunt(Scene&) {
    placeholderScene();
}

}  // namespace sr::content
