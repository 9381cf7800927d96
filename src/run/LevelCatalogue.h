#pragma once
// LevelCatalogue: the 41 levels of the game, built into the program.
//
// Each row gives a level's required kills, time limit (seconds), objective
// text and target list (the species that count, and at the same time the
// spawn list: one animal per entry, repeats included). The bullet allowance is
// not a column: it is always twice the kills. Levels 21 to 40 repeat levels 1
// to 20 and level 41 repeats level 20; only the level number differs.
//
// Targets name species exactly as the species table spells them
// (run/SpeciesTable.h, case-sensitive).

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "run/SpeciesTable.h"

namespace sr::game {

class LevelInfo;

inline constexpr int kLevelCount = 41;

/// Every species, in table order ("any n animal" levels spawn one of each).
inline constexpr const auto& kAllSpecies = kSpeciesNames;

/// One level as the catalogue gives it.
struct LevelRow {
    std::int32_t level = 0;
    std::int32_t kills = 0;
    float timeSeconds = 0.0f;
    std::string_view objective;
    std::vector<std::string_view> targets;   ///< in spawn order, repeats included
    std::int32_t bullets() const { return 2 * kills; }
};

/// The row of `level` (1..41); nullopt outside the catalogue.
std::optional<LevelRow> levelRow(int level);

/// Writes a row into the level record as a level button does: the level
/// number, environment 1, kills, objective, time, a fresh target list and
/// twice the kills in bullets. The mount and the last level are left alone.
void applyLevelRow(const LevelRow& row, LevelInfo& record);

}  // namespace sr::game
