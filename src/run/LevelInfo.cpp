#include "run/LevelInfo.h"

namespace sr::game {

LevelInfo& runLevel() {
    static LevelInfo* const level = new LevelInfo();  // never freed: read until the process ends
    return *level;
}

}  // namespace sr::game
