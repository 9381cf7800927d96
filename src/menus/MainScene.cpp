#include "menus/MainScene.h"

namespace sr::game {

void MainScene::onStart() { levelInfo->MaxLevel(41); }

}  // namespace sr::game
