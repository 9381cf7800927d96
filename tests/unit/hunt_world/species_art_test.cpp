// The species table and the art agree: every species the game knows has a
// builder that draws it, and the art draws no species the game does not know.
#include <gtest/gtest.h>

#include "content/art/Species.h"
#include "run/SpeciesTable.h"

using namespace sr;

TEST(SpeciesArt, EveryRowHasABuilderAndEveryBuilderARow) {
    for (const game::SpeciesRow& row : game::kSpeciesTable) {
        const art::AnimalArt* look = art::findAnimalArt(row.name);
        ASSERT_NE(look, nullptr) << row.name << " has no builder";
        EXPECT_EQ(look->build(1).name, row.name);
    }
    for (const art::AnimalArt& look : art::animalArt())
        EXPECT_NE(game::findSpecies(look.name), nullptr) << look.name << " is drawn but not in the species table";
    EXPECT_EQ(art::animalArt().size(), game::kSpeciesTable.size()) << "a species drawn twice";
}
