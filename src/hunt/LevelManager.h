#pragma once
// LevelManager: the hunt's animal spawner. When the hunt scene starts it
// fills the savanna with the animals the level names: for every entry of the
// level record's Target list, in order, a copy of that species' template at
// a reachable navmesh point near one of the templates, one copy every 0.2 s
// of game time.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

namespace sr::game {

class LevelManager : public ComponentOf<LevelManager> {
public:
    static constexpr float kSpawnSpacingSeconds = 0.2f;
    static constexpr float kSpawnSearchMetres = 40.0f;
    static constexpr int kSpawnAreaMask = 1;   ///< the first navigation area only

    std::vector<Ref<SceneObject>> All_Animal;   ///< the animal templates, one per species

    void onStart() override;
    Sequence GenterateAnimal();
};

}  // namespace sr::game
