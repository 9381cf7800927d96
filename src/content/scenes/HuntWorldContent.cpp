#include "content/scenes/HuntScene.h"

namespace sr::content {

HuntWorld buildHuntWorld() { return {}; }

}  // namespace sr::content
