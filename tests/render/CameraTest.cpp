#include <gtest/gtest.h>

#include "platform/render/AtlasPacker.h"
#include "platform/render/Camera.h"
#include "platform/render/ShadowMap.h"

using namespace sr::render;

TEST(Camera, LeftHandedYUpZForward) {
    CameraView camera;
    camera.position = {0, 0, 0};
    const glm::mat4 vp = camera.projection(16.0f / 9.0f) * camera.view();
    auto ndc = [&](glm::vec3 p) {
        glm::vec4 c = vp * glm::vec4(p, 1.0f);
        return glm::vec3(c) / c.w;
    };
    EXPECT_NEAR(ndc({0, 0, 10}).x, 0.0f, 1e-5f);   // ahead is the centre
    EXPECT_GT(ndc({1, 0, 10}).x, 0.0f);            // +X is to the right
    EXPECT_GT(ndc({0, 1, 10}).y, 0.0f);            // +Y is up
    EXPECT_GT(ndc({0, 0, 100}).z, ndc({0, 0, 10}).z);  // farther is deeper
    EXPECT_NEAR(ndc({0, 0, camera.nearMetres}).z, -1.0f, 1e-4f);
}

TEST(Camera, LookAtAndFovMeanWhatTheySay) {
    CameraView camera = CameraView::lookAt({0, 5, -10}, {0, 0, 0}, 60.0f);
    EXPECT_NEAR(glm::dot(camera.forward(), glm::normalize(glm::vec3(0, -5, 10))), 1.0f, 1e-5f);
    EXPECT_NEAR(camera.right().y, 0.0f, 1e-5f);  // no roll
    // A point 30° above the axis sits on the top edge with a 60° vertical FOV.
    CameraView level;
    level.position = {0, 0, 0};
    const glm::mat4 vp = level.projection(1.0f) * level.view();
    glm::vec4 c = vp * glm::vec4(0, std::tan(glm::radians(30.0f)) * 10.0f, 10.0f, 1.0f);
    EXPECT_NEAR(c.y / c.w, 1.0f, 1e-4f);
    // Straight down still gives a usable basis.
    CameraView down = CameraView::lookAt({0, 10, 0}, {0, 0, 0});
    EXPECT_NEAR(down.forward().y, -1.0f, 1e-5f);
    EXPECT_NEAR(glm::length(down.right()), 1.0f, 1e-5f);
}

TEST(ShadowMap, CentreIsSnappedToWholeTexelsSoShadowsDoNotCrawl) {
    const glm::vec3 toSun = glm::normalize(glm::vec3(-0.6f, 0.45f, -0.6f));
    const int size = 1024;
    CameraView a = CameraView::lookAt({0, 2, 0}, {0, 2, 10});
    CameraView b = a;
    b.position.x += 0.013f;  // a fraction of a texel (texel = 120 m / 1024)
    const glm::mat4 ma = shadowViewProjection(a, toSun, 60.0f, size);
    const glm::mat4 mb = shadowViewProjection(b, toSun, 60.0f, size);
    // A fixed world point lands on the same texel grid offset in both maps.
    const glm::vec3 p{3.3f, 0.0f, 17.7f};
    auto texel = [&](const glm::mat4& m) { return glm::vec2(m * glm::vec4(p, 1.0f)) * (size * 0.5f); };
    const glm::vec2 fa = glm::fract(texel(ma)), fb = glm::fract(texel(mb));
    EXPECT_NEAR(fa.x, fb.x, 1e-2f);
    EXPECT_NEAR(fa.y, fb.y, 1e-2f);
}

TEST(AtlasPacker, PacksWithoutOverlapAndForgetsGlyphsOnReset) {
    AtlasPacker packer(256, 256);
    auto sprite = packer.allocate(100, 100);
    ASSERT_TRUE(sprite);
    packer.mark();
    std::vector<glm::ivec4> rects;
    while (auto at = packer.allocate(30, 20)) rects.push_back({at->x, at->y, 30, 20});
    EXPECT_GT(rects.size(), 30u);
    for (std::size_t i = 0; i < rects.size(); ++i) {
        const glm::ivec4& r = rects[i];
        EXPECT_LE(r.x + r.z, 256);
        EXPECT_LE(r.y + r.w, 256);
        EXPECT_FALSE(r.x < sprite->x + 100 && sprite->x < r.x + r.z && r.y < sprite->y + 100 && sprite->y < r.y + r.w);
        for (std::size_t j = i + 1; j < rects.size(); ++j) {
            const glm::ivec4& o = rects[j];
            EXPECT_FALSE(r.x < o.x + o.z && o.x < r.x + r.z && r.y < o.y + o.w && o.y < r.y + r.w) << i << " " << j;
        }
    }
    packer.resetToMark();
    EXPECT_TRUE(packer.allocate(30, 20));
    EXPECT_FALSE(packer.allocate(300, 10));  // wider than the atlas
}
