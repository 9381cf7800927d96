// The hunt's reports to the trophy book (run/HuntRecord.h): each counted
// kill as it is tallied, with its species and range, and each completed
// level with the clock time it took and its stars. Reports change nothing
// in the hunt; with no listener they go nowhere.
#include <glm/glm.hpp>

#include "hunt/Gameplay.h"
#include "run/HuntRecord.h"
#include "run/LevelInfo.h"

namespace sr::game {
namespace {

constexpr std::int32_t kCompletedPanelStars = 3;  ///< the completed panel shows three stars

}  // namespace

void Gameplay::noteTrophyShot(const SceneObject& animal, const RayHit& hit) {
    trophySpecies_ = animal.name();
    trophyShotMetres_ = glm::distance(aimOriginPosition(), hit.point);
}

void Gameplay::reportKill() {
    // Every tally follows a counted shot that reached its animal; the noted
    // shot is used once.
    if (trophySpecies_.empty()) return;
    TrophyKill kill;
    kill.species = trophySpecies_;
    kill.distanceMetres = trophyShotMetres_;
    trophySpecies_.clear();
    if (HuntRecord* record = HuntRecord::listener) record->killTallied(kill);
}

void Gameplay::reportLevel() {
    LevelFinish finish;
    finish.level = runLevel().LevelNum();
    finish.seconds = clockSecondsUsed_;
    finish.stars = kCompletedPanelStars;
    if (HuntRecord* record = HuntRecord::listener) record->levelCompleted(finish);
}

}  // namespace sr::game
