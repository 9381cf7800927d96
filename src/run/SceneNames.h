#pragma once
// The five scenes of the game, by their exact names.

namespace sr::game::scenes {
inline constexpr const char* kMainMenu = "MainScene";
inline constexpr const char* kMountSelection = "HourseSelection";
inline constexpr const char* kLevelSelection = "LevelSelection";
inline constexpr const char* kHunt = "GamePlay";
inline constexpr const char* kLoading = "LoadingScene";
}  // namespace sr::game::scenes
