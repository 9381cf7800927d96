// A full level's herds on the real map for three minutes of game time, looked
// at once a second: an animal that plays "Walk" is going somewhere. Herds
// share their spots, so many walks end close to another animal; the crowd's
// separation then held both apart short of their goals and they stood
// playing "Walk" for minutes (a third of all Walk-seconds). The walk now
// ends there instead. The figures per seed: bench_wander.
#include <gtest/gtest.h>

#include "WalkSampler.h"

using namespace sr;

TEST(HerdWalking, AnimalsThatPlayWalkMove) {
    for (std::uint64_t seed = 1; seed <= 10; ++seed) {   // before: 19 % to 51 % standing
        SCOPED_TRACE(seed);
        test::WalkFigures f = test::sampleWalking(seed, 180);
        EXPECT_GT(f.walkSeconds, 14 * 180 / 3);   // they do walk, more than a third of the time
        EXPECT_LT(f.standingShare(), 0.05) << f.standingWalkSeconds << " of " << f.walkSeconds;
        // A standing look is a walk that just set off, turned back or is
        // stalling; none lasts: a few looks in a row at most (it was minutes).
        EXPECT_LE(f.longestStandingWalk, 3) << f.longestStander;
    }
}
