#pragma once
// TrophyBook: the player's record across hunts, kept in its own file
// (TrophyFile.h), never in the progress store.
//
// Per species: the kills, the best placement (heart-lungs, then head, body,
// leg), the best kill score and the longest shot. Per level: how often it
// was completed, the fastest completion (seconds of the level clock) and the
// most stars. Each record only grows: a slower finish keeps the fastest, a
// leg shot keeps an earlier heart shot.
//
// [SECTION] What is here
//   TrophyBook      the record and its rules (this file)
//   TrophyFile.h    trophies.json: where it lives, atomic writes, a damaged file moved aside
//   TrophyStore.h   the run's book: opened at start-up, fed by the hunt, saved at each change
//   TrophyScreen.h  the trophy screen on the main menu

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "run/HuntRecord.h"

namespace sr::game {

using TrophyJson = nlohmann::ordered_json;

struct SpeciesTrophies {
    std::int32_t kills = 0;
    std::string bestZone;             ///< "" until a kill with a known zone
    std::int32_t bestScore = 0;
    float longestShotMetres = 0.0f;
    bool operator==(const SpeciesTrophies&) const = default;
};

struct LevelTrophies {
    std::int32_t completions = 0;
    float fastestSeconds = 0.0f;      ///< of the level clock; meaningful once completed
    std::int32_t stars = 0;           ///< the most of any completion, 0..3
    bool operator==(const LevelTrophies&) const = default;
};

/// How good a placement is: heart-lungs 4, head 3, body 2, leg 1; anything else 0.
int zoneRank(std::string_view zone);

struct TrophyBook {
    std::map<std::string, SpeciesTrophies, std::less<>> species;   ///< by exact species name
    std::map<std::int32_t, LevelTrophies> levels;                   ///< by level number, 1..41

    void addKill(const TrophyKill& kill);
    void addFinish(const LevelFinish& finish);
    bool operator==(const TrophyBook&) const = default;
};

/// The book as the file holds it (with "version"): species in the species
/// table's order, then any others; levels in order, keyed "1".."41".
TrophyJson trophiesToJson(const TrophyBook& book);
/// The book from a file's object: a bad entry or value is left out (at its
/// default) and named in `problems`; the rest is kept.
TrophyBook trophiesFromJson(const TrophyJson& json, std::vector<std::string>& problems);

}  // namespace sr::game
