#include "content/Scenes.h"

namespace sr::content {

void buildAdManager() {}

}  // namespace sr::content
