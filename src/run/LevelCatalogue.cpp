/*
 * Turns a level number into a full row and copies that row into the level record. levelRow rejects
 * numbers outside the range, maps the rest onto a fixed table of twenty entries, and fills in the
 * species list where the table leaves it empty. applyLevelRow then overwrites the record's level
 * fields, deriving the bullets from the kills just stored.
 */
#include "run/LevelCatalogue.h"

#include <string>

#include "run/LevelInfo.h"

namespace sr::game {
namespace {

// The twenty distinct levels. Levels 21..40 are levels 1..20 again, and 41 is
// level 20 again. An empty target list here stands for every species.
struct BaseLevel {
    // Not tied to the length of the target list: the fourteenth row needs one kill but lists two
    // species.
    std::int32_t kills;
    float timeSeconds;
    std::string_view objective;
    std::vector<std::string_view> targets;
};

const std::array<BaseLevel, 20>& baseLevels() {
    static const std::array<BaseLevel, 20> levels{{
        {2, 120.0f, "1- kill any 2 animal", {}},
        {4, 240.0f, "1- kill any 4 animal", {}},
        {2, 120.0f, "1- kill two Tiger", {"Tiger", "Tiger"}},
        {3, 180.0f, "1- kill one Rhino\n2- kill two Giraffe", {"Rhino", "Giraffe", "Giraffe"}},
        {3, 180.0f, "1- kill one Elephant\n2- kill one Dromader\n3- kill one Hippo",
         {"Elephant", "Dromader", "Hippo"}},
        {3, 180.0f, "1- kill two Cheetah\n2- kill one Hyena", {"cheetah", "cheetah", "Hyena"}},
        {5, 300.0f, "1- kill any 5 animal", {}},
        {4, 240.0f, "1- kill 2 Lioness\n2- kill 2 Crocodile", {"lioness", "lioness", "crocodile", "crocodile"}},
        {6, 360.0f, "1- kill any 6 animal", {}},
        {5, 300.0f, "1- kill 2 Zebra\n2- kill 2 Buffalo\n3- kill 1 Gorilla",
         {"Zebra", "Zebra", "Buffalo", "Buffalo", "Gorilla"}},
        {4, 240.0f, "1- kill all crocodile", {"crocodile", "crocodile", "crocodile", "crocodile"}},
        {3, 180.0f, "1- kill all Zebra", {"Zebra", "Zebra", "Zebra"}},
        {5, 300.0f, "1- kill all cheetah\n2- kill two lioness", {"cheetah", "cheetah", "cheetah", "lioness", "lioness"}},
        {1, 60.0f, "1- kill any one Gorilla or Rhino", {"Gorilla", "Rhino"}},
        {5, 300.0f, "1- kill three Hippo\n2- kill two Giraffe", {"Hippo", "Hippo", "Hippo", "Giraffe", "Giraffe"}},
        {4, 240.0f, "1- kill four Dromader", {"Dromader", "Dromader", "Dromader", "Dromader"}},
        {4, 240.0f, "1- kill any four Animal", {}},
        {3, 180.0f, "1- kill three Buffalo", {"Buffalo", "Buffalo", "Buffalo"}},
        {4, 240.0f, "1- kill two Gazelle\n2-kill two Gorilla", {"Gazelle", "Gazelle", "Gorilla", "Gorilla"}},
        {4, 240.0f, "1- kill all animal in your area", {}},
    }};
    return levels;
}

// Level 1..41 → index into the twenty distinct levels.
std::size_t baseIndex(int level) {
    // The modulo below would send 41 to index 0, the first level, so the last level is picked out
    // here.
    if (level == kLevelCount) return 19;
    // Level 21 gives 20 % 20 = 0 and level 40 gives 39 % 20 = 19. Needs a level of at least 1,
    // which levelRow checks first.
    return static_cast<std::size_t>((level - 1) % 20);
}

}  // namespace

std::optional<LevelRow> levelRow(int level) {
    if (level < 1 || level > kLevelCount) return std::nullopt;
    const BaseLevel& base = baseLevels()[baseIndex(level)];
    LevelRow row;
    row.level = level;
    row.kills = base.kills;
    row.timeSeconds = base.timeSeconds;
    // The view points at a string literal, so it stays valid after the row is gone.
    row.objective = base.objective;
    if (base.targets.empty()) row.targets.assign(kAllSpecies.begin(), kAllSpecies.end());
    else row.targets = base.targets;
    return row;
}

void applyLevelRow(const LevelRow& row, LevelInfo& record) {
    record.LevelNum(row.level);
    record.EnvironmentNum(1);
    record.KillCounter(row.kills);
    record.ObjectiveSummery(std::string(row.objective));
    record.Time(row.timeSeconds);
    // A new list replaces the old one: nothing of the previous level remains.
    std::vector<std::string> targets;
    targets.reserve(row.targets.size());
    // The record owns its strings, so each view is copied into one.
    for (std::string_view t : row.targets) targets.emplace_back(t);
    record.Target = std::move(targets);
    // Must follow the KillCounter write above, or the previous level's kills would be doubled; 3
    // kills give 6 bullets.
    record.total_bullet = 2 * record.KillCounter();
}

}  // namespace sr::game
