#pragma once
// The hunt scene ("GamePlay") is built in two halves: the world (terrain,
// animals, horses, rider, cameras; HuntWorldContent.cpp) and the controller
// with its HUD and panels (HuntControllerContent.cpp), which is handed the
// world's objects it needs.

#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace sr::content {

struct HuntWorld {
    std::vector<Ref<SceneObject>> horses;           ///< one per mount, in mount order, all hidden
    Ref<SceneObject> rider;                         ///< carries the aimer, gun and bow
    Ref<SceneObject> freeCamera;                    ///< the play camera
    Ref<SceneObject> bulletCamera;                  ///< the kill camera (hidden)
    Ref<SceneObject> bullet;                        ///< the visible bullet of the slow-motion shot (hidden)
    Ref<SceneObject> blood;                         ///< template of the blood effect (inactive)
    std::vector<Ref<SceneObject>> animalTemplates;  ///< one per species (inactive)
};

HuntWorld buildHuntWorld();                        // HuntWorldContent.cpp
/// Starts making what every hunt's world is built from (the map, the models,
/// their animation clips) on a worker, so the hunt's build finds it ready.
void prepareHuntWorld();                           // HuntWorldContent.cpp
void buildHuntController(const HuntWorld& world);  // HuntControllerContent.cpp
void buildSoundscape(const HuntWorld& world);     // SoundManagerContent.cpp

}  // namespace sr::content
