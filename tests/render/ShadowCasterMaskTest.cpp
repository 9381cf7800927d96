#include <gtest/gtest.h>

#include <random>

#include "platform/render/Camera.h"
#include "platform/render/ShadowCasterMask.h"
#include "platform/render/ShadowMap.h"

using namespace sr::render;

namespace {

// The hunt's map: 1024 texels over ±60 m, the sun low in the south-west.
struct SunMap {
    glm::mat4 toTexture;
    SunMap() {
        const CameraView camera = CameraView::lookAt({0, 2, 0}, {0, 2, 10});
        toTexture = shadowTextureMatrix(shadowViewProjection(camera, glm::normalize(glm::vec3(-0.6f, 0.45f, -0.6f)), 60.0f, 1024));
    }
    glm::vec2 at(const glm::vec3& world) const { return glm::vec2(toTexture * glm::vec4(world, 1.0f)); }
};

// The cell bit the mesh programs read for a point of the map (their formula).
bool bitTheProgramsRead(const ShadowCasterMask& mask, glm::vec2 onMap) {
    const glm::ivec2 cell = glm::clamp(glm::ivec2(onMap * 128.0f), glm::ivec2(0), glm::ivec2(127));
    const std::uint32_t word = mask.rows()[static_cast<std::size_t>(cell.y * 4 + (cell.x >> 5))];
    return ((word >> (cell.x & 31)) & 1u) != 0u;
}

}  // namespace

TEST(ShadowCasterMask, EveryTexelATapCanReadUnderACasterIsMarkedAndTheOpenGroundIsNot) {
    const SunMap sun;
    ShadowCasterMask mask;
    mask.clear();
    const glm::vec3 horse{1.5f, 1.2f, 6.0f};
    const float radius = 1.4f, margin = 2.5f / 1024.0f;
    mask.addSphere(sun.toTexture, horse, radius, margin);
    // Points anywhere in the sphere, and on the map up to the taps' reach
    // round them: each lands in a marked cell, by both readings of the bits.
    std::mt19937 random(5);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    for (int i = 0; i < 2000; ++i) {
        glm::vec3 offset{unit(random), unit(random), unit(random)};
        if (glm::length(offset) > 1.0f) continue;
        const glm::vec2 tap = sun.at(horse + offset * radius) + glm::vec2(unit(random), unit(random)) * (margin * 0.7f);
        ASSERT_TRUE(mask.marked(tap)) << i;
        ASSERT_TRUE(bitTheProgramsRead(mask, tap)) << i;
    }
    // Ground 10 m off the caster's footprint is left to tap nothing.
    EXPECT_FALSE(mask.marked(sun.at(horse + glm::vec3(10.0f, 0.0f, -10.0f))));
    EXPECT_FALSE(bitTheProgramsRead(mask, sun.at(horse + glm::vec3(10.0f, 0.0f, -10.0f))));
    EXPECT_LT(mask.markedCells(), 200);  // a horse marks a few dozen cells of 16,384
    EXPECT_GT(mask.markedCells(), 10);
}

TEST(ShadowCasterMask, ClearMarksNothingAndCastersOffTheMapOrDegenerateAddNothing) {
    const SunMap sun;
    ShadowCasterMask mask;
    mask.markAll();
    EXPECT_EQ(mask.markedCells(), 128 * 128);
    mask.clear();
    EXPECT_EQ(mask.markedCells(), 0);
    mask.addSphere(sun.toTexture, {500.0f, 0.0f, 500.0f}, 2.0f, 0.003f);  // far off the ±60 m map
    mask.addSphere(sun.toTexture, {0.0f, 0.0f, 10.0f}, 0.0f, 0.0f);       // no size
    mask.addSphere(sun.toTexture, {NAN, 0.0f, 10.0f}, 1.0f, 0.003f);
    EXPECT_EQ(mask.markedCells(), 0);
    EXPECT_FALSE(mask.marked({-0.1f, 0.5f}));
    EXPECT_FALSE(mask.marked({0.5f, 1.0f}));
    // A caster on the map's edge marks only the cells on the map.
    mask.addSphere(sun.toTexture, {0.0f, 0.0f, 10.0f}, 200.0f, 0.0f);
    EXPECT_EQ(mask.markedCells(), 128 * 128);
}
