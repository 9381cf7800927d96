// NearFade: whole beyond its reach, gone within its inner distance and
// inside its sphere, easing between without a step; a view with no fade
// set never fades.
#include <gtest/gtest.h>

#include "platform/render/NearFade.h"

using sr::render::NearFade;
using sr::render::nearFadeOpacity;

TEST(NearFade, WholeFarOffGoneUpCloseAndSmoothBetween) {
    const NearFade fade{.fromMetres = 2.7f, .goneMetres = 1.5f};
    const glm::vec3 centre{0.0f, 1.0f, 0.0f};
    const float radius = 1.0f;
    auto at = [&](float gapMetres) { return nearFadeOpacity(fade, centre + glm::vec3(0, 0, radius + gapMetres), centre, radius); };
    EXPECT_EQ(at(10.0f), 1.0f);
    EXPECT_EQ(at(2.7f), 1.0f);
    EXPECT_EQ(at(1.5f), 0.0f);
    EXPECT_EQ(at(0.0f), 0.0f);
    EXPECT_EQ(nearFadeOpacity(fade, centre, centre, radius), 0.0f);  // inside
    float last = 0.0f;
    for (float gap = 1.5f; gap <= 2.7f; gap += 0.05f) {
        const float o = at(gap);
        EXPECT_GE(o, last) << gap;
        EXPECT_LE(o - last, 0.1f) << gap;  // no visible step
        last = o;
    }
    EXPECT_EQ(nearFadeOpacity({}, centre, centre, radius), 1.0f);  // not set: never fades
}
