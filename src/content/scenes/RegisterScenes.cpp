/*
 * Ties five scene names to their builder functions in the engine. The builders are handed over
 * uncalled, so this code builds no scene itself.
 */
#include "content/Scenes.h"
#include "platform/core/Engine.h"
#include "run/SceneNames.h"

namespace sr::content {

void registerScenes(Engine& engine) {
    engine.registerScene(game::scenes::kMainMenu, buildMainScene);
    engine.registerScene(game::scenes::kMountSelection, buildMountSelection);
    engine.registerScene(game::scenes::kLevelSelection, buildLevelSelection);
    engine.registerScene(game::scenes::kLoading, buildLoadingScene);
    engine.registerScene(game::scenes::kHunt, buildHunt);
}

}  // namespace sr::content
