#pragma once
// HuntRecord: what a hunt tells whoever keeps the player's trophies. The hunt
// controller reports each counted kill as it is tallied and each level it
// completes; the trophy book (trophies/) listens. Nobody listening is fine:
// the hunt plays the same either way, and a report never changes a rule.
//
// The one listener of the run registers in `HuntRecord::listener` (a field of the run state) and leaves
// it when it goes. Main thread only.

#include <cstdint>
#include <string>

#include "run/RunState.h"

namespace sr::game {

/// One counted kill, as tallied.
struct TrophyKill {
    std::string species;           ///< exactly as the species table spells it
    std::string zone;              ///< "head", "heart-lungs", "body", "leg"; "" when not known
    float distanceMetres = 0.0f;   ///< from the rider's aim to the hit
    std::int32_t score = 0;        ///< the kill's score; 0 when not known
};

/// One completed level.
struct LevelFinish {
    std::int32_t level = 0;        ///< 1..41
    float seconds = 0.0f;          ///< seconds of the level clock the hunt used (extra time included)
    std::int32_t stars = 0;        ///< the completed panel's stars, 0..3
};

class HuntRecord {
public:
    virtual ~HuntRecord() = default;
    virtual void killTallied(const TrophyKill& kill) = 0;
    virtual void levelCompleted(const LevelFinish& finish) = 0;

    /// The run's listener, or null.
    static inline HuntRecord*& listener = RunState::current().huntRecordListener;
};

}  // namespace sr::game
