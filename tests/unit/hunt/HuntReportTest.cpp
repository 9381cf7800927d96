// The hunt report's words: a kill's line and each star's reason, earned or
// not, as the STARS and KILLS cards print them.
#include <gtest/gtest.h>

#include "hunt/HuntReport.h"

namespace sr::game {
namespace {

// Builds finished 120-second hunts by hand and checks the exact text HuntReport makes of them.
// Each outcome goes through hunterStars first, and starReasons words that result, so a changed
// star rule breaks these strings as surely as changed wording does.
HuntOutcome outcomeOf(std::vector<KillRecord> kills, float secondsLeft, int bulletsLeft) {
    HuntOutcome o;
    o.completed = true;
    o.kills = std::move(kills);
    o.secondsLeft = secondsLeft;
    o.levelSeconds = 120.0f;
    o.bulletsLeft = bulletsLeft;
    o.bulletAllowance = 4;
    return o;
}

TEST(HuntReport, SaysWhatEachKillWasAndWhyEachStarWasOrWasNotEarned) {
    // Metres print rounded to the nearest whole, 33.6 as 34 and 31.2 as 31. The leg's 26 is 10
    // zone points plus 16 whole metres beyond 15.
    const KillRecord heart{"Zebra", ShotZone::HeartLungs, 33.6f, 118};
    const KillRecord leg{"Giraffe", ShotZone::Leg, 31.2f, 26};
    EXPECT_EQ(HuntReport::killLine(leg), "Giraffe \u00B7 leg \u00B7 31 m \u00B7 26");
    EXPECT_EQ(HuntReport::killDetail(heart), "heart-lungs \u00B7 34 m");

    // Time left rounds up, so 40.3 s reads 0:41. One heart-lungs and one leg kill average (100 +
    // 10) / 2 = 55.
    struct Case {
        const char* what;
        HuntOutcome outcome;
        std::vector<std::string> lines;
    } cases[] = {
        {"placed and quick", outcomeOf({heart, heart}, 40.3f, 2),
         {"\u2605 Level done", "\u2605 Placement: zone points 100 (70 wanted)", "\u2605 To spare: 0:41 and 2 bullets left"}},
        {"placed, slow", outcomeOf({heart, heart}, 12.0f, 1),
         {"\u2605 Level done", "\u2605 Placement: zone points 100 (70 wanted)",
          "\u2606 To spare: 0:30 and 1 bullet wanted (0:12, 1 left)"}},
        {"not placed: time does not count", outcomeOf({heart, leg}, 60.0f, 2),
         {"\u2605 Level done", "\u2606 Placement: zone points 55 (70 wanted)",
          "\u2606 To spare: only with the placement star"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(HuntReport::starReasons(c.outcome, hunterStars(c.outcome)), c.lines);
    }
}

}  // namespace
}  // namespace sr::game
