// The level catalogue yields every level exactly as the game's design table
// gives it, and a level button writes it into the level record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run/LevelCatalogue.h"
#include "run/LevelInfo.h"
#include "run/SpeciesTable.h"

namespace sr::game {
namespace {

// An "any animal" level targets every species of the table once, in its order.
const std::vector<std::string> kAll(kSpeciesNames.begin(), kSpeciesNames.end());

// One hand-written row, compared field by field with the record that applyLevelRow fills. The rows
// of kTable are brace-initialised by position, so the field order here is part of the table:
// swapping level and kills, or time and bullets, would still compile and silently change what each
// row expects.
struct Expected {
    int level;
    // Not always the number of targets: level 14 asks for 1 kill but lists both Gorilla and Rhino,
    // while level 3 asks for 2 and lists Tiger twice.
    int kills;
    // Every row gives 60 per kill, so 3 kills make 180; bullets likewise come to two per kill,
    // here 6.
    float time;
    int bullets;
    // Compared character for character, including the line breaks between goals and uneven spacing
    // such as "2-kill two Gorilla" in level 19.
    std::string objective;
    // Letter case counts and can differ from the objective: level 6 says "Cheetah" in its text but
    // lists "cheetah".
    std::vector<std::string> targets;
};

// The design table, row by row, written out in full (no use of its repeats).
const std::vector<Expected> kTable{
    {1, 2, 120, 4, "1- kill any 2 animal", kAll},
    {2, 4, 240, 8, "1- kill any 4 animal", kAll},
    {3, 2, 120, 4, "1- kill two Tiger", {"Tiger", "Tiger"}},
    {4, 3, 180, 6, "1- kill one Rhino\n2- kill two Giraffe", {"Rhino", "Giraffe", "Giraffe"}},
    {5, 3, 180, 6, "1- kill one Elephant\n2- kill one Dromader\n3- kill one Hippo", {"Elephant", "Dromader", "Hippo"}},
    {6, 3, 180, 6, "1- kill two Cheetah\n2- kill one Hyena", {"cheetah", "cheetah", "Hyena"}},
    {7, 5, 300, 10, "1- kill any 5 animal", kAll},
    {8, 4, 240, 8, "1- kill 2 Lioness\n2- kill 2 Crocodile", {"lioness", "lioness", "crocodile", "crocodile"}},
    {9, 6, 360, 12, "1- kill any 6 animal", kAll},
    {10, 5, 300, 10, "1- kill 2 Zebra\n2- kill 2 Buffalo\n3- kill 1 Gorilla", {"Zebra", "Zebra", "Buffalo", "Buffalo", "Gorilla"}},
    {11, 4, 240, 8, "1- kill all crocodile", {"crocodile", "crocodile", "crocodile", "crocodile"}},
    {12, 3, 180, 6, "1- kill all Zebra", {"Zebra", "Zebra", "Zebra"}},
    {13, 5, 300, 10, "1- kill all cheetah\n2- kill two lioness", {"cheetah", "cheetah", "cheetah", "lioness", "lioness"}},
    {14, 1, 60, 2, "1- kill any one Gorilla or Rhino", {"Gorilla", "Rhino"}},
    {15, 5, 300, 10, "1- kill three Hippo\n2- kill two Giraffe", {"Hippo", "Hippo", "Hippo", "Giraffe", "Giraffe"}},
    {16, 4, 240, 8, "1- kill four Dromader", {"Dromader", "Dromader", "Dromader", "Dromader"}},
    {17, 4, 240, 8, "1- kill any four Animal", kAll},
    {18, 3, 180, 6, "1- kill three Buffalo", {"Buffalo", "Buffalo", "Buffalo"}},
    {19, 4, 240, 8, "1- kill two Gazelle\n2-kill two Gorilla", {"Gazelle", "Gazelle", "Gorilla", "Gorilla"}},
    {20, 4, 240, 8, "1- kill all animal in your area", kAll},
    {21, 2, 120, 4, "1- kill any 2 animal", kAll},
    {22, 4, 240, 8, "1- kill any 4 animal", kAll},
    {23, 2, 120, 4, "1- kill two Tiger", {"Tiger", "Tiger"}},
    {24, 3, 180, 6, "1- kill one Rhino\n2- kill two Giraffe", {"Rhino", "Giraffe", "Giraffe"}},
    {25, 3, 180, 6, "1- kill one Elephant\n2- kill one Dromader\n3- kill one Hippo", {"Elephant", "Dromader", "Hippo"}},
    {26, 3, 180, 6, "1- kill two Cheetah\n2- kill one Hyena", {"cheetah", "cheetah", "Hyena"}},
    {27, 5, 300, 10, "1- kill any 5 animal", kAll},
    {28, 4, 240, 8, "1- kill 2 Lioness\n2- kill 2 Crocodile", {"lioness", "lioness", "crocodile", "crocodile"}},
    {29, 6, 360, 12, "1- kill any 6 animal", kAll},
    {30, 5, 300, 10, "1- kill 2 Zebra\n2- kill 2 Buffalo\n3- kill 1 Gorilla", {"Zebra", "Zebra", "Buffalo", "Buffalo", "Gorilla"}},
    {31, 4, 240, 8, "1- kill all crocodile", {"crocodile", "crocodile", "crocodile", "crocodile"}},
    {32, 3, 180, 6, "1- kill all Zebra", {"Zebra", "Zebra", "Zebra"}},
    {33, 5, 300, 10, "1- kill all cheetah\n2- kill two lioness", {"cheetah", "cheetah", "cheetah", "lioness", "lioness"}},
    {34, 1, 60, 2, "1- kill any one Gorilla or Rhino", {"Gorilla", "Rhino"}},
    {35, 5, 300, 10, "1- kill three Hippo\n2- kill two Giraffe", {"Hippo", "Hippo", "Hippo", "Giraffe", "Giraffe"}},
    {36, 4, 240, 8, "1- kill four Dromader", {"Dromader", "Dromader", "Dromader", "Dromader"}},
    {37, 4, 240, 8, "1- kill any four Animal", kAll},
    {38, 3, 180, 6, "1- kill three Buffalo", {"Buffalo", "Buffalo", "Buffalo"}},
    {39, 4, 240, 8, "1- kill two Gazelle\n2-kill two Gorilla", {"Gazelle", "Gazelle", "Gorilla", "Gorilla"}},
    {40, 4, 240, 8, "1- kill all animal in your area", kAll},
    {41, 4, 240, 8, "1- kill all animal in your area", kAll},
};

TEST(LevelCatalogue, EveryRowWritesItsLevelIntoTheRecord) {
    // The loop below visits only the rows of kTable, so a level added to the catalogue alone would
    // go unnoticed without this count.
    ASSERT_EQ(kTable.size(), static_cast<std::size_t>(kLevelCount));
    for (const Expected& e : kTable) {
        SCOPED_TRACE("level " + std::to_string(e.level));
        auto row = levelRow(e.level);
        // Must be an ASSERT: the row is dereferenced below, which is undefined for an empty
        // optional.
        ASSERT_TRUE(row.has_value());
        // A new record for each level, so no value written by the previous row can make this one
        // pass.
        LevelInfo record;
        // These three values are planted before the row is applied: the first two must survive it,
        // the third must vanish. If targets were appended instead of replaced, level 3 would end
        // as "left over", Tiger, Tiger.
        record.HouseNum(5);
        record.MaxLevel(41);
        record.Target = {"left over"};
        applyLevelRow(*row, record);
        EXPECT_EQ(record.LevelNum(), e.level);
        EXPECT_EQ(record.KillCounter(), e.kills);
        // Exact float comparison works because whole numbers this small are represented without
        // rounding.
        EXPECT_EQ(record.Time(), e.time);
        EXPECT_EQ(record.total_bullet, e.bullets);
        EXPECT_EQ(record.ObjectiveSummery(), e.objective);
        EXPECT_EQ(record.Target, e.targets);  // order and repeats; nothing left over
        // The same for every level, hence no field for it in Expected.
        EXPECT_EQ(record.environmentNumForInspection(), 1);
        EXPECT_EQ(record.HouseNum(), 5);   // the mount is the mount screen's
        EXPECT_EQ(record.MaxLevel(), 41);  // the last level is the menu's
    }
}

TEST(LevelCatalogue, NumbersOutsideTheCatalogueHaveNoRow) {
    // 0 and 42 sit just outside the two ends of 1 to 41. The last value is the smallest int,
    // written as a subtraction because 2147483648 does not fit an int and the braced list needs a
    // single element type.
    for (int level : {0, 42, -1, 2147483647, -2147483647 - 1}) EXPECT_FALSE(levelRow(level).has_value()) << level;
}

TEST(LevelCatalogue, SpeciesListIsExactAndCaseSensitive) {
    // Copied into strings so the comparison is by content. kAll comes from kSpeciesNames, so this
    // holds the two lists to the same length, order and letter case.
    std::vector<std::string> species(kAllSpecies.begin(), kAllSpecies.end());
    EXPECT_EQ(species, kAll);
}

}  // namespace
}  // namespace sr::game
