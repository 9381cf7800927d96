#pragma once
// LevelInfo: the one record that carries the player's choices from the menus
// into the hunt: the chosen mount and every parameter of the chosen level.
// The one instance is `runLevel()` (the console and the menus know it as
// `MainScene::levelInfo`); menus write it, the hunt only reads it.

#include <cstdint>
#include <string>
#include <vector>

namespace sr::game {

class LevelInfo {
public:
    std::int32_t LevelNum() const { return levelNum_; }
    void LevelNum(std::int32_t v) { levelNum_ = v; }
    std::int32_t HouseNum() const { return houseNum_; }
    void HouseNum(std::int32_t v) { houseNum_ = v; }
    void EnvironmentNum(std::int32_t v) { environmentNum_ = v; }  // setter only: nothing reads it
    float Time() const { return time_; }
    void Time(float v) { time_ = v; }
    const std::string& ObjectiveSummery() const { return objectiveSummery_; }
    void ObjectiveSummery(std::string v) { objectiveSummery_ = std::move(v); }
    std::int32_t KillCounter() const { return killCounter_; }
    void KillCounter(std::int32_t v) { killCounter_ = v; }
    std::int32_t MaxLevel() const { return maxLevel_; }
    void MaxLevel(std::int32_t v) { maxLevel_ = v; }

    std::vector<std::string> Target;   ///< species that count; also the spawn list
    std::int32_t total_bullet = 0;     ///< bullets at the start of the hunt

    /// For the console (the property has no getter in the game).
    std::int32_t environmentNumForInspection() const { return environmentNum_; }

private:
    std::int32_t levelNum_ = 0;
    std::int32_t houseNum_ = 0;
    std::int32_t environmentNum_ = 0;
    float time_ = 0.0f;
    std::string objectiveSummery_;
    std::int32_t killCounter_ = 0;
    std::int32_t maxLevel_ = 0;
};

}  // namespace sr::game

namespace sr::game {

/// The run's one level record (`MainScene::levelInfo` names it too): menus
/// write it, the hunt only reads it. A field of the run state (run/RunState.h).
LevelInfo& runLevel();

}  // namespace sr::game
