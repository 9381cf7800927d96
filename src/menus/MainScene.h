#pragma once
// MainScene: the main menu's controller. Holds the one level record for the
// whole run (`levelInfo`), and sets its last level each time the menu starts.

#include "hunt/LevelInfo.h"
#include "platform/core/Component.h"

namespace sr::game {

class MainScene : public ComponentOf<MainScene> {
public:
    static inline LevelInfo* const levelInfo = new LevelInfo();  // lives for the run, never freed

    void onStart() override;
};

}  // namespace sr::game
