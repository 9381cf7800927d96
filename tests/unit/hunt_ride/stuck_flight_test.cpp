// Animals in flight move. A rider rides about levels 2 (every species) and
// 12 (three zebras) for 90 s, seeds 1 to 5, Classic and Hunter, looking at
// the animals once a second (RideSampler.h). Before, a flight ended short of
// its goal with a herd mate grazing near it, and the animal stood playing
// "Run" on the spot: up to 27 s in these rides (an elephant; a player saw
// 78 s). Now no animal in flight stands within 0.1 m of one spot for 3 s.
// The figures per ride: bench_wander.
#include <gtest/gtest.h>

#include "RideSampler.h"

using namespace sr;

TEST(StuckFlight, NoAnimalInFlightStandsForThreeSecondsWhileTheRiderRidesAbout) {
    int fleeSeconds = 0;
    for (int level : {2, 12})
        for (std::uint64_t seed = 1; seed <= 5; ++seed)
            for (bool hunter : {false, true}) {
                SCOPED_TRACE(fmt::format("level {} seed {} {}", level, seed, hunter ? "Hunter" : "Classic"));
                test::FlightFigures f = test::RideAbout(level, seed, hunter).ride(90);
                ASSERT_EQ(f.error, "");
                EXPECT_LT(f.longestStandingFlight, 3) << f.longestStander;
                fleeSeconds += f.fleeSeconds;
            }
    EXPECT_GT(fleeSeconds, 200);   // the rider did put animals to flight
}
