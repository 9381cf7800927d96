// The hunt's reports to the trophy book (run/HuntRecord.h): each counted
// kill as it is tallied, with its species, zone, range and score (the kill
// record of GameplayScore.cpp), and each completed level with the clock time
// it took and the stars it earned. Reports change nothing in the hunt; with
// no listener they go nowhere.
#include "hunt/Gameplay.h"
#include "run/HuntRecord.h"
#include "run/LevelInfo.h"
#include "run/ShotZone.h"

namespace sr::game {

void Gameplay::reportKill() {
    // Every tally follows the kill record made for it a moment before.
    if (kills_.empty()) return;
    const KillRecord& recorded = kills_.back();
    TrophyKill kill;
    kill.species = recorded.species;
    kill.zone = std::string(zoneName(recorded.zone));
    kill.distanceMetres = recorded.distanceMetres;
    kill.score = recorded.score;
    if (HuntRecord* record = HuntRecord::listener) record->killTallied(kill);
}

void Gameplay::reportLevel() {
    LevelFinish finish;
    finish.level = runLevel().LevelNum();
    finish.seconds = clockSecondsUsed_;
    finish.stars = starsEarned();  // set by the completed panel just before
    if (HuntRecord* record = HuntRecord::listener) record->levelCompleted(finish);
}

}  // namespace sr::game
