#include "content/Scenes.h"

namespace sr::content {

void buildSoundManager() {}

}  // namespace sr::content
