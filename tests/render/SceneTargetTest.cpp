// The scaled 3D view's size: the preset's scale, kept within 0.5..1.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/SceneTarget.h"

using sr::render::scaledViewSize;

TEST(ScaledViewSize, FollowsTheScaleWithinItsBounds) {
    struct Case {
        glm::ivec2 framebuffer;
        float scale;
        glm::ivec2 expected;
    };
    const Case cases[] = {
        {{1280, 720}, 1.0f, {1280, 720}},
        {{1280, 720}, 0.7f, {896, 504}},
        {{1280, 720}, 0.85f, {1088, 612}},
        {{1280, 720}, 0.2f, {640, 360}},   // never below half
        {{1280, 720}, 1.5f, {1280, 720}},  // never above the window
        {{1280, 720}, NAN, {1280, 720}},
        {{1, 1}, 0.5f, {1, 1}},            // at least a pixel a side
    };
    for (const Case& c : cases) EXPECT_EQ(scaledViewSize(c.framebuffer, c.scale), c.expected) << c.scale;
}
