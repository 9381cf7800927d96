#pragma once
// The five scenes as content: each builder creates the scene's objects and
// assigns every public field, exactly as an editor would leave them.
// One file per scene in content/scenes/.

namespace sr {
class Engine;
class Scene;
}

namespace sr::content {

/// Registers every scene's builder with the engine.
void registerScenes(Engine& engine);

void buildMainScene(Scene& scene);        // scenes/MainSceneContent.cpp
void buildMountSelection(Scene& scene);   // scenes/MountSelectionContent.cpp
void buildLevelSelection(Scene& scene);   // scenes/LevelSelectionContent.cpp
void buildLoadingScene(Scene& scene);     // scenes/LoadingContent.cpp
void buildHunt(Scene& scene);             // scenes/HuntContent.cpp

/// The long-lived managers, placed in every scene (later copies destroy
/// themselves): the event hub, the sound manager and the ad manager.
void buildManagers();
void buildEventHub();       // scenes/Managers.cpp
void buildSoundManager();   // scenes/SoundManagerContent.cpp
void buildAdManager();      // scenes/AdManagerContent.cpp

}  // namespace sr::content
