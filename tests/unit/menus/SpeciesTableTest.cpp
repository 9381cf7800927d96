// The species table holds every huntable animal once, in catalogue order,
// with the temperament and call the game gives it, and every level's targets
// are species of the table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run/LevelCatalogue.h"
#include "run/SpeciesTable.h"

namespace sr::game {
namespace {

struct Expected {
    std::string name;
    float flee, wander;
    bool grazes;
    std::string call;
};

// The game's animals as they are meant to behave, written out in full.
const std::vector<Expected> kRows{
    {"Zebra", 18, 12, true, "zebra_bray"},   {"Buffalo", 12, 10, true, ""},        {"cheetah", 16, 14, false, ""},
    {"Giraffe", 20, 12, true, ""},           {"Rhino", 10, 9, true, ""},           {"lioness", 12, 12, false, "lion_roar"},
    {"Gazelle", 22, 14, true, ""},           {"Gorilla", 10, 8, true, ""},         {"Elephant", 12, 10, true, "elephant_trumpet"},
    {"Hyena", 14, 14, false, ""},            {"crocodile", 6, 6, false, ""},       {"Tiger", 11, 12, false, ""},
    {"Hippo", 9, 8, true, ""},               {"Dromader", 14, 11, true, ""},
};

TEST(SpeciesTable, RowsInCatalogueOrderWithTheirTemperamentAndCall) {
    ASSERT_EQ(kSpeciesTable.size(), kRows.size());
    for (std::size_t i = 0; i < kRows.size(); ++i) {
        const SpeciesRow& row = kSpeciesTable[i];
        const Expected& e = kRows[i];
        SCOPED_TRACE(e.name);
        EXPECT_EQ(row.name, e.name);
        EXPECT_EQ(kSpeciesNames[i], e.name);
        EXPECT_EQ(row.fleeDistanceMetres, e.flee);
        EXPECT_EQ(row.wanderRadiusMetres, e.wander);
        EXPECT_EQ(row.grazes, e.grazes);
        EXPECT_EQ(row.callClip, e.call);
        EXPECT_EQ(row.callCaption.empty(), e.call.empty());
    }
}

TEST(SpeciesTable, FindsExactNamesOnly) {
    for (const SpeciesRow& row : kSpeciesTable) EXPECT_EQ(findSpecies(row.name), &row) << row.name;
    for (const char* wrong : {"zebra", "Cheetah", "Lioness", "Dromedary", "Zebra ", "", "Lion"})
        EXPECT_EQ(findSpecies(wrong), nullptr) << '"' << wrong << '"';
}

TEST(SpeciesTable, EveryLevelTargetIsASpeciesOfTheTable) {
    for (int level = 1; level <= kLevelCount; ++level) {
        auto row = levelRow(level);
        ASSERT_TRUE(row.has_value()) << level;
        for (std::string_view target : row->targets) EXPECT_NE(findSpecies(target), nullptr) << level << ": " << target;
    }
}

}  // namespace
}  // namespace sr::game
