// What a hunt's shooting is worth: kill scores from zone and range, and the
// completed panel's stars from the hunt's score, time left and bullets left.
#include <gtest/gtest.h>

#include "run/HuntScore.h"

namespace sr::game {
namespace {

// Checks hunt scoring from single kills up to stars, with tables of literal cases and no engine.
// Both star rules read the same HuntOutcome, but huntStars judges the average kill score, range
// included, while hunterStars judges the average of bare zone points. The star tests write each
// kill's score by hand, so a change to killScore means updating those records too.
TEST(HuntScore, AKillScoresItsZoneAndOnePointAMetreBeyondFifteenUpToFifty) {
    // The rows pin the edges of the range bonus. Part metres are dropped, so a body shot at 15.9 m
    // stays at 40; a leg at 40 m earns 10 + 25 = 35; 65 m and 300 m both add the full 50; a
    // negative distance takes nothing away.
    struct Case {
        ShotZone zone;
        float metres;
        int score;
    } cases[] = {
        {ShotZone::HeartLungs, 10.0f, 100}, {ShotZone::Head, 15.0f, 70},  {ShotZone::Body, 15.9f, 40},
        {ShotZone::Leg, 40.0f, 35},         {ShotZone::HeartLungs, 65.0f, 150}, {ShotZone::Body, 300.0f, 90},
        {ShotZone::Head, -2.0f, 70},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.metres);
        EXPECT_EQ(killScore(c.zone, c.metres), c.score);
    }
}

TEST(HuntScore, StarsComeFromCleanShootingAndWhatIsLeftToSpare) {
    const KillRecord clean{"Zebra", ShotZone::HeartLungs, 20.0f, 105};
    const KillRecord poor{"Zebra", ShotZone::Leg, 20.0f, 15};
    // A body shot worth 40 plus 40 for the metres from 15 to 55: exactly the 80 that still counts
    // as clean.
    const KillRecord edge{"Zebra", ShotZone::Body, 55.0f, 80};
    auto outcome = [](std::vector<KillRecord> kills, float secondsLeft, int bulletsLeft) {
        HuntOutcome o;
        o.completed = true;
        o.kills = std::move(kills);
        o.secondsLeft = secondsLeft;
        o.levelSeconds = 120.0f;
        o.bulletsLeft = bulletsLeft;
        o.bulletAllowance = 4;
        return o;
    };
    // Here the star for time and bullets stands apart from the one for clean shooting: clean and
    // poor average (105 + 15) / 2 = 60, yet the hunt keeps two stars. With 30 s and one bullet
    // left that star is still earned; 29 s or no bullets loses it.
    struct Case {
        const char* what;
        HuntOutcome outcome;
        int stars;
    } cases[] = {
        {"clean, quick and thrifty", outcome({clean, clean}, 60.0f, 2), 3},
        {"an average of exactly 80 is clean", outcome({edge}, 30.0f, 1), 3},
        {"one poor shot pulls the average under", outcome({clean, poor}, 60.0f, 2), 2},
        {"clean but slow", outcome({clean, clean}, 29.0f, 2), 2},
        {"clean but out of bullets", outcome({clean, clean}, 60.0f, 0), 2},
        {"poor and slow: done all the same", outcome({poor, poor}, 5.0f, 0), 1},
        {"extra bullets from an offer count as left", outcome({poor}, 60.0f, 6), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(huntStars(c.outcome), c.stars);
    }
    // The same figures earn three stars when completed, so only the flag can bring this to 0.
    HuntOutcome failed = outcome({clean, clean}, 60.0f, 2);
    failed.completed = false;
    EXPECT_EQ(huntStars(failed), 0);
    EXPECT_EQ(huntScore({clean, poor, edge}), 200);
}

// Hunter mode weighs placement at least as much as time: the time star
// comes only with the placement star, and range counts for neither.
TEST(HuntScore, HunterStarsRewardPlacementBeforeTime) {
    const KillRecord heart{"Zebra", ShotZone::HeartLungs, 30.0f, 115};
    const KillRecord head{"Zebra", ShotZone::Head, 20.0f, 75};
    const KillRecord farBody{"Zebra", ShotZone::Body, 65.0f, 90};
    const KillRecord leg{"Zebra", ShotZone::Leg, 20.0f, 15};
    auto outcome = [](std::vector<KillRecord> kills, float secondsLeft, int bulletsLeft) {
        HuntOutcome o;
        o.completed = true;
        o.kills = std::move(kills);
        o.secondsLeft = secondsLeft;
        o.levelSeconds = 120.0f;
        o.bulletsLeft = bulletsLeft;
        o.bulletAllowance = 4;
        return o;
    };
    // Heart-lungs and body average (100 + 40) / 2 = 70, just enough for placement. Two far bodies
    // score 90 each but average only 40 zone points, so being quick earns them nothing more.
    struct Case {
        const char* what;
        HuntOutcome outcome;
        int stars, average;
    } cases[] = {
        // The two hunts that used to read the wrong way round (198 for 2 stars, 180 for 3).
        {"heart-lungs and body, slow: placed", outcome({heart, farBody}, 29.0f, 2), 2, 70},
        {"body and body, quick: far shots are not placement", outcome({farBody, farBody}, 39.0f, 2), 1, 40},
        {"heart-lungs and body, quick", outcome({heart, farBody}, 39.0f, 2), 3, 70},
        {"head shots, quick", outcome({head, head}, 60.0f, 2), 3, 70},
        {"a leg kill drags a heart shot under", outcome({heart, leg}, 60.0f, 2), 1, 55},
        {"placed but out of bullets", outcome({heart, heart}, 60.0f, 0), 2, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HunterStars s = hunterStars(c.outcome);
        EXPECT_EQ(s.count(), c.stars);
        EXPECT_EQ(s.averageZonePoints, c.average);
        EXPECT_TRUE(s.done);
        // Reads as "spare implies placement", checked on every row whatever its star count.
        EXPECT_TRUE(!s.spare || s.placement);
    }
    HuntOutcome failed = outcome({heart}, 60.0f, 2);
    failed.completed = false;
    EXPECT_EQ(hunterStars(failed).count(), 0);
    // An empty kill list must not upset the average, and ample time and bullets still add no star.
    EXPECT_EQ(hunterStars(outcome({}, 60.0f, 2)).count(), 1);  // no kill, nothing placed
}

}  // namespace
}  // namespace sr::game
