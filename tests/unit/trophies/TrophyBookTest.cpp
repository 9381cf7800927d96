// The trophy book's rules: records only grow (more kills, a better
// placement, a longer shot, a faster finish, more stars), nonsense from a
// caller changes nothing; and what a damaged entry in the file costs: that
// entry or value alone.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

#include "trophies/TrophyBook.h"

namespace sr::game {
namespace {

TEST(TrophyBook, KillsAddUpAndEachSpeciesKeepsItsBestPlacementScoreAndLongestShot) {
    struct Kill {
        TrophyKill kill;
        SpeciesTrophies after;  ///< the species' record after this kill
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Kill kills[] = {
        {{"Zebra", "", 31.26f, 0}, {1, "", 0, 31.3f}},                    // no zone known yet
        {{"Zebra", "leg", 12.0f, 25}, {2, "leg", 25, 31.3f}},
        {{"Zebra", "heart-lungs", 20.0f, 105}, {3, "heart-lungs", 105, 31.3f}},
        {{"Zebra", "head", 64.94f, 90}, {4, "heart-lungs", 105, 64.9f}},  // head is no better than the heart
        {{"Zebra", "neck", 10.0f, -5}, {5, "heart-lungs", 105, 64.9f}},   // an unknown zone, a negative score
        {{"Zebra", "body", nan, 40}, {6, "heart-lungs", 105, 64.9f}},     // a range that is no number
    };
    TrophyBook book;
    for (const Kill& k : kills) {
        book.addKill(k.kill);
        EXPECT_EQ(book.species.at("Zebra"), k.after) << k.kill.zone << " " << k.kill.distanceMetres;
    }
    book.addKill({"Tiger", "body", 8.0f, 48});
    book.addKill({"", "head", 8.0f, 70});  // no species: nothing to put it under
    EXPECT_EQ(book.species.size(), 2u);
    EXPECT_EQ(book.species.at("Tiger"), (SpeciesTrophies{1, "body", 48, 8.0f}));
}

TEST(TrophyBook, EachLevelKeepsItsFastestFinishAndMostStars) {
    struct Finish {
        LevelFinish finish;
        LevelTrophies after;
    };
    const Finish finishes[] = {
        {{7, 80.123f, 2}, {1, 80.12f, 2}},
        {{7, 95.0f, 3}, {2, 80.12f, 3}},   // slower, but more stars
        {{7, 41.5f, 1}, {3, 41.5f, 3}},    // faster, fewer stars
        {{7, 0.0f, 9}, {4, 0.01f, 3}},     // a kill before the clock ran; stars beyond three are three
    };
    TrophyBook book;
    for (const Finish& f : finishes) {
        book.addFinish(f.finish);
        EXPECT_EQ(book.levels.at(7), f.after) << f.finish.seconds;
    }
    for (int outside : {0, 42, -1}) book.addFinish({outside, 10.0f, 3});
    EXPECT_EQ(book.levels.size(), 1u);
}

TEST(TrophyBook, AFileRoundTripGivesBackTheSameBookInTheSpeciesTablesOrder) {
    TrophyBook book;
    book.addKill({"Dromader", "head", 40.0f, 95});
    book.addKill({"Zebra", "leg", 12.34f, 10});
    book.addKill({"Okapi", "body", 5.0f, 40});  // a species of some later version is kept
    book.addFinish({41, 100.456f, 1});
    book.addFinish({2, 33.3f, 3});
    const TrophyJson json = trophiesToJson(book);
    std::vector<std::string> names;
    for (auto it = json["species"].begin(); it != json["species"].end(); ++it) names.push_back(it.key());
    EXPECT_EQ(names, (std::vector<std::string>{"Zebra", "Dromader", "Okapi"}));
    EXPECT_EQ(json["levels"].begin().key(), "2");
    EXPECT_EQ(json["species"]["Zebra"]["longestShotMetres"].dump(), "12.3");

    std::vector<std::string> problems;
    EXPECT_EQ(trophiesFromJson(TrophyJson::parse(json.dump()), problems), book);
    EXPECT_TRUE(problems.empty());
}

TEST(TrophyBook, ABadEntryOrValueCostsThatAloneAndIsNamed) {
    struct Case {
        const char* json;
        const char* problem;   ///< a part of the one problem named
        const char* kept;      ///< what the book holds, as JSON of its species and levels
    };
    const Case cases[] = {
        {R"({"species":{"Zebra":{"kills":-1,"bestScore":7}}})", "species.Zebra.kills",
         R"({"Zebra":{"kills":0,"bestPlacement":"","bestScore":7,"longestShotMetres":0.0}}|{})"},
        {R"({"species":{"Zebra":{"kills":2,"bestPlacement":"tail"}}})", "species.Zebra.bestPlacement",
         R"({"Zebra":{"kills":2,"bestPlacement":"","bestScore":0,"longestShotMetres":0.0}}|{})"},
        {R"({"species":{"Zebra":{"kills":2.5}}})", "species.Zebra.kills",
         R"({"Zebra":{"kills":0,"bestPlacement":"","bestScore":0,"longestShotMetres":0.0}}|{})"},
        {R"({"species":{"Zebra":{"longestShotMetres":"far"}}})", "species.Zebra.longestShotMetres",
         R"({"Zebra":{"kills":0,"bestPlacement":"","bestScore":0,"longestShotMetres":0.0}}|{})"},
        {R"({"species":{"Zebra":3,"Hippo":{"kills":1}}})", "species.Zebra",
         R"({"Hippo":{"kills":1,"bestPlacement":"","bestScore":0,"longestShotMetres":0.0}}|{})"},
        {R"({"species":[1,2]})", "species wants an object", "{}|{}"},
        {R"({"levels":{"42":{"completions":1,"fastestSeconds":9,"stars":1}}})", "levels.42", "{}|{}"},
        {R"({"levels":{"07":{"completions":1,"fastestSeconds":9,"stars":1}}})", "levels.07", "{}|{}"},
        {R"({"levels":{"3":{"completions":1,"fastestSeconds":9,"stars":4}}})", "levels.3.stars",
         R"({}|{"3":{"completions":1,"fastestSeconds":9.0,"stars":0}})"},
        {R"({"levels":{"3":{"completions":1,"fastestSeconds":-2,"stars":2}}})", "levels.3.fastestSeconds", "{}|{}"},
        {R"({"levels":{"3":{"fastestSeconds":12,"stars":2}}})", "levels.3 is no completed level", "{}|{}"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> problems;
        const TrophyBook book = trophiesFromJson(TrophyJson::parse(c.json), problems);
        ASSERT_GE(problems.size(), 1u) << c.json;
        EXPECT_NE(problems[0].find(c.problem), std::string::npos) << c.json << " -> " << problems[0];
        const TrophyJson out = trophiesToJson(book);
        EXPECT_EQ(out["species"].dump() + "|" + out["levels"].dump(), c.kept) << c.json;
    }
}

}  // namespace
}  // namespace sr::game
