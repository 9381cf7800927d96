// The species table holds every huntable animal once, each row usable by
// the walks, flights and captions that read it, and every level's targets
// are species of the table.
#include <gtest/gtest.h>

#include <string>

#include "run/LevelCatalogue.h"
#include "run/SpeciesTable.h"

namespace sr::game {
namespace {

// What every reader of the table relies on, row by row: the names list
// matches the rows, the numbers a walk and a flight use are usable, and a
// call always comes with a caption in the captions' form.
TEST(SpeciesTable, EveryRowIsUsableByItsReaders) {
    ASSERT_GT(kSpeciesCount, 0);
    for (std::size_t i = 0; i < kSpeciesTable.size(); ++i) {
        const SpeciesRow& row = kSpeciesTable[i];
        SCOPED_TRACE(std::string(row.name));
        EXPECT_EQ(kSpeciesNames[i], row.name);
        EXPECT_GT(row.fleeDistanceMetres, 0.0f);
        EXPECT_GT(row.wanderRadiusMetres, 0.0f);
        EXPECT_EQ(row.callClip.empty(), row.callCaption.empty());
        if (!row.callCaption.empty()) {
            EXPECT_EQ(row.callCaption.front(), '[');
            EXPECT_EQ(row.callCaption.back(), ']');
        }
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
