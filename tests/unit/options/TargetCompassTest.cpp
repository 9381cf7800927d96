// The compass's reckoning at known positions: bearings on the ground
// (north +Z, east +X, clockwise), bearings seen from a heading, and which
// animal is the nearest target.
#include <gtest/gtest.h>

#include "options/TargetCompass.h"

namespace sr::game {
namespace {

TEST(TargetCompassPieces, BearingsAreCompassDegreesOnTheGround) {
    const glm::vec3 at{10.0f, 2.0f, -5.0f};
    struct Case {
        glm::vec3 offset;
        float bearing;
    } cases[] = {
        {{0.0f, 0.0f, 30.0f}, 0.0f},     {{30.0f, 0.0f, 0.0f}, 90.0f},  {{0.0f, 0.0f, -30.0f}, 180.0f},
        {{-30.0f, 0.0f, 0.0f}, 270.0f},  {{10.0f, 0.0f, 10.0f}, 45.0f}, {{-10.0f, 9.0f, 10.0f}, 315.0f},
        {{0.0f, 5.0f, 0.0f}, 0.0f},  // straight above: no bearing, north
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bearing);
        EXPECT_NEAR(bearingDegrees(at, at + c.offset), c.bearing, 1e-3f);
    }
    struct Seen {
        float bearing, heading, relative;
    } seen[] = {{10.0f, 350.0f, 20.0f}, {350.0f, 10.0f, -20.0f}, {90.0f, 0.0f, 90.0f},
                {180.0f, 0.0f, -180.0f}, {0.0f, 0.0f, 0.0f},    {270.0f, 45.0f, -135.0f}};
    for (const Seen& s : seen) EXPECT_NEAR(relativeBearing(s.bearing, s.heading), s.relative, 1e-3f);
}

TEST(TargetCompassPieces, TheNearestLivingMarkedTargetOfTheLevelsSpecies) {
    const glm::vec3 rider{0.0f, 1.5f, 0.0f};
    const std::vector<std::string> targets{"Tiger", "Zebra"};
    std::vector<CompassCandidate> herd = {
        {"Tiger", {0.0f, 0.0f, 5.0f}, false, false},    // no marker: not a target
        {"Zebra", {3.0f, 0.0f, 0.0f}, true, true},      // down
        {"Gazelle", {1.0f, 0.0f, 1.0f}, true, false},   // not the level's species
        {"Tiger", {-30.0f, 0.0f, 40.0f}, true, false},  // 50 m
        {"Zebra", {0.0f, 9.0f, -48.0f}, true, false},   // 48 m along the ground, on a hill
    };
    std::optional<CompassFix> fix = nearestTarget(rider, herd, targets);
    ASSERT_TRUE(fix.has_value());
    EXPECT_EQ(fix->index, 4);
    EXPECT_NEAR(fix->distanceMetres, 48.0f, 1e-4f);
    EXPECT_NEAR(fix->bearingDegrees, 180.0f, 1e-3f);

    herd[4].down = true;
    fix = nearestTarget(rider, herd, targets);
    ASSERT_TRUE(fix.has_value());
    EXPECT_EQ(fix->index, 3);
    EXPECT_NEAR(fix->distanceMetres, 50.0f, 1e-4f);

    herd[3].down = true;
    EXPECT_FALSE(nearestTarget(rider, herd, targets).has_value());
    EXPECT_FALSE(nearestTarget(rider, {}, targets).has_value());
}

}  // namespace
}  // namespace sr::game
