// Tweens: real time vs game time, silent death with the target or owner,
// survival across scene loads, kill with and without completing.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Graphic.h"

using namespace sr;

namespace {

constexpr double kFrame = 1.0 / 60.0;

struct Holder : ComponentOf<Holder> {
    float value = 0.0f;
};

struct TweenTest : ::testing::Test {
    Engine engine;
    void SetUp() override {
        tween::install(engine);
        engine.registerScene("A", [](Scene&) { SceneObject::create("a")->addComponent<Holder>(); });
        engine.registerScene("B", [](Scene&) {});
        // Scene A is live before each test body runs, so findAll<Holder>()[0] has an element to
        // return.
        engine.loadSceneNow("A");
    }
    void run(double seconds) {
        // Adding 0.5 before the cast rounds to the nearest frame: 0.6 s gives 36 frames and 0.25 s
        // gives 15, even when the product lands a hair below a whole number.
        for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i) engine.frame(kFrame);
    }
};

TEST_F(TweenTest, RealtimeRunsAtTimeScaleZeroGameTimeDoesNot) {
    auto* h = engine.findAll<Holder>()[0];
    float real = 0.0f, game = 0.0f;
    bool realDone = false;
    tween::custom(*h, 0.0f, 1.0f, 0.5f, [&](float v) { real = v; }).ease(tween::Ease::Linear).realtime()
        .onComplete([&] { realDone = true; });
    tween::custom(*h, 0.0f, 1.0f, 0.5f, [&](float v) { game = v; }).ease(tween::Ease::Linear);
    engine.time().timeScale = 0.0f;
    // 0.6 s of frames passes the 0.5 s duration, so the realtime tween must reach its end value
    // while the other has not left zero.
    run(0.6);
    EXPECT_TRUE(realDone);
    EXPECT_FLOAT_EQ(real, 1.0f);
    EXPECT_FLOAT_EQ(game, 0.0f);
}

TEST_F(TweenTest, TweenOfALeftSceneDiesWithoutItsCompletion) {
    auto* h = engine.findAll<Holder>()[0];
    bool called = false;
    tween::custom(*h, 0.0f, 1.0f, 1.0f, [](float) {}).realtime().owner(h).onComplete([&] { called = true; });
    engine.loadScene("B");
    // Twice the tween's length, and the tween is realtime: had it outlived scene A, its callback
    // would have run by now.
    run(2.0);
    EXPECT_FALSE(called);
    EXPECT_EQ(tween::activeCount(), 0);
}

TEST_F(TweenTest, TweenOnAKeptObjectSurvivesASceneLoad) {
    auto kept = SceneObject::create("music");
    kept->keepAcrossScenes();
    auto* img = kept->addComponent<ui::Image>();
    img->fillAmount = 1.0f;
    tween::fill(*img, 0.5f, 0.3f).ease(tween::Ease::Linear);
    // The tween is still at its start when the load is requested, so reaching 0.5 depends on the
    // frames run afterwards.
    engine.loadScene("B");
    run(0.5);
    EXPECT_FLOAT_EQ(img->fillAmount, 0.5f);
}

TEST_F(TweenTest, KillStopsOrCompletes) {
    auto obj = SceneObject::create("bullet");
    bool done = false;
    tween::move(obj->transform(), {0, 0, 10}, 1.0f).onComplete([&] { done = true; });
    run(0.25);
    // The tween was made on the transform but is killed through its object; the result counts the
    // tweens stopped.
    EXPECT_EQ(tween::kill(*obj), 1);
    glm::vec3 stopped = obj->transform().position();
    run(1.0);
    EXPECT_EQ(obj->transform().position(), stopped);
    EXPECT_FALSE(done);
    tween::move(obj->transform(), {0, 0, 20}, 1.0f).onComplete([&] { done = true; });
    // No frame runs between creating this tween and killing it, so the end position and the
    // callback must both come from the kill itself.
    tween::kill(*obj, true);
    EXPECT_TRUE(done);
    EXPECT_EQ(obj->transform().position(), glm::vec3(0, 0, 20));
}

TEST(EaseTest, EveryEaseStartsAtZeroAndEndsAtOne) {
    for (auto e : {tween::Ease::Linear, tween::Ease::OutQuad, tween::Ease::InQuad, tween::Ease::InOutQuad,
                   tween::Ease::InFlash, tween::Ease::OutCubic}) {
        EXPECT_FLOAT_EQ(tween::evaluate(e, 0.0f), 0.0f);
        EXPECT_FLOAT_EQ(tween::evaluate(e, 1.0f), 1.0f);
    }
    EXPECT_LT(tween::evaluate(tween::Ease::InFlash, 0.5f), 0.5f);  // accelerating
}

}  // namespace
