/*
 * Steps seeded sprays at a fixed 1/60 s and checks what is left in particles(): repeatable paths,
 * travel along the shot, a floor and an end.
 */
#include <gtest/gtest.h>

#include "platform/render/BloodSpray.h"

using namespace sr::render;

TEST(BloodSpray, SameSeedSameSprayAndItLeavesTheFarSide) {
    BloodSpray a, b;
    BloodSprayDesc desc{.origin = {0, 1, 0}, .direction = {0, 0, 1}, .droplets = 32, .seed = 77};
    a.start(desc);
    b.start(desc);
    for (int i = 0; i < 10; ++i) {
        a.update(1.0f / 60.0f);
        b.update(1.0f / 60.0f);
    }
    ASSERT_EQ(a.particles().size(), b.particles().size());
    float meanZ = 0.0f;
    for (std::size_t i = 0; i < a.particles().size(); ++i) {
        EXPECT_EQ(a.particles()[i].position, b.particles()[i].position);
        meanZ += a.particles()[i].position.z;
    }
    // The origin has z = 0, so the mean is the net travel; with no droplets left it would be NaN
    // and fail as well.
    EXPECT_GT(meanZ / static_cast<float>(a.particles().size()), 0.0f);  // along the shot
}

TEST(BloodSpray, FallsToTheGroundAndFadesOut) {
    BloodSpray spray;
    spray.groundHeight = 0.0f;
    spray.start({.origin = {0, 1, 0}, .direction = {1, 0, 0}, .droplets = 24, .seed = 3});
    EXPECT_TRUE(spray.alive());
    for (int i = 0; i < 40; ++i) spray.update(1.0f / 60.0f);
    for (const Particle& p : spray.particles()) EXPECT_GE(p.position.y, 0.0f);
    // With the 40 steps above this makes 160, about 2.7 s, by which time the last droplet must be
    // gone.
    for (int i = 0; i < 120; ++i) spray.update(1.0f / 60.0f);
    EXPECT_FALSE(spray.alive());
    EXPECT_TRUE(spray.particles().empty());
    spray.update(0.0f);  // no-ops stay harmless
    spray.start({.droplets = 0});
    EXPECT_FALSE(spray.alive());
}
