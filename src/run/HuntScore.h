#pragma once
// HuntScore: what a hunt's shooting is worth. Each counted kill gets a score
// from where the shot landed and how far it flew; the completed panel's
// stars come from the hunt's score, the time left and the bullets left. The
// kill rule itself (a hit kills) is the hunt's and does not change here.
//
// Kill score = zone points + range points:
//   zone    heart-lungs 100 (the clean shot), head 70, body 40, leg 10
//   range   one point a metre beyond 15 m, at most 50 (65 m and more)
//
// Stars of a completed hunt (a failed one has none):
//   1  the level is done
//   +1 clean shooting: the average kill score is at least 80
//   +1 to spare: at least a quarter of the level's time and a quarter of the
//      bullet allowance (rounded up) are left
//
// Hunter mode's stars weigh where the shots went above the time they took:
//   1  the level is done
//   +1 placement: the kills' zone points (range left out) average at least
//      70: a head shot each, or a heart-lungs shot for every body shot
//   +1 to spare: the quarter of time and bullets above, earned only with
//      the placement star
// A wounded animal's kill keeps the zone of the shot that first hit it.
//
// A hunt's record lists its counted kills in order, so whatever keeps
// trophies can read species, zone, range and score of each.

#include <cstdint>
#include <string>
#include <vector>

#include "run/ShotZone.h"

namespace sr::game {

inline constexpr int kMaxStars = 3;

struct KillRecord {
    std::string species;          ///< exactly as the species table spells it
    ShotZone zone = ShotZone::Body;
    float distanceMetres = 0.0f;  ///< from the rider's aim to the hit
    int score = 0;
};

/// Zone points plus range points (see above); distance in metres.
int killScore(ShotZone zone, float distanceMetres);

/// What the stars are counted from, at the moment the level completes.
struct HuntOutcome {
    bool completed = false;
    std::vector<KillRecord> kills;
    float secondsLeft = 0.0f;
    float levelSeconds = 0.0f;
    std::int32_t bulletsLeft = 0;
    std::int32_t bulletAllowance = 0;
};

/// The hunt's score: the sum of its kills' scores.
int huntScore(const std::vector<KillRecord>& kills);
/// 0 for a hunt not completed, else 1..3 by the rule above.
int huntStars(const HuntOutcome& outcome);

/// The zone's points alone (heart-lungs 100, head 70, body 40, leg 10).
int zonePoints(ShotZone zone);

/// Each Hunter-mode star of a completed hunt, and what it was judged on.
struct HunterStars {
    bool done = false;
    bool placement = false;
    bool spare = false;
    int averageZonePoints = 0;   ///< rounded down; 0 without kills
    int count() const { return done + placement + spare; }
};
inline constexpr int kHunterPlacementAverage = 70;
/// Hunter mode's rule above; all false for a hunt not completed.
HunterStars hunterStars(const HuntOutcome& outcome);

}  // namespace sr::game
