// Animation: clips sampled between keys, playing and cross-fading by name,
// the frozen pose of a disabled component, a "Death" that holds its last
// frame, poses written only when asked, copies that move their own parts;
// the procedural clip sets of the animals and the horse.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/anim/Animation.h"
#include "platform/anim/ModelView.h"
#include "platform/anim/ProceduralClips.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"

using namespace sr;

namespace {

constexpr double kFrame = 1.0 / 60.0;
const std::vector<std::string> kParts = {"body", "neck", "head", "leg_fl", "leg_fr", "leg_bl", "leg_br", "tail"};

float pitchOf(const SceneObject& o) {
    glm::vec3 e = Transform::quatToEuler(o.transform().localRotation());
    return e.x > 180.0f ? e.x - 360.0f : e.x;
}

/// A "Swing" clip: leg_fl from 0° to 40° about X over 1 s (looping); "Hold": body down 1 m over 0.5 s, held.
anim::SharedClips testClips() {
    auto set = std::make_shared<anim::ClipSet>();
    anim::Clip swing{"Swing", 1.0f, true, {}};
    swing.tracks.push_back({"leg_fl",
                            {{0.0f, Transform::eulerToQuat({0, 0, 0}), {}},
                             {0.5f, Transform::eulerToQuat({40, 0, 0}), {}},
                             {1.0f, Transform::eulerToQuat({0, 0, 0}), {}}}});
    anim::Clip hold{"Hold", 0.5f, false, {}};
    hold.tracks.push_back({"body", {{0.0f, {1, 0, 0, 0}, {0, 0, 0}}, {0.5f, {1, 0, 0, 0}, {0, -1, 0}}}});
    set->clips = {swing, hold};
    return set;
}

struct Animated : ::testing::Test {
    Engine engine;
    Ref<SceneObject> root, body, leg;
    Animation* anim = nullptr;

    void SetUp() override {
        root = SceneObject::create("Zebra");
        body = SceneObject::create("body", root.get());
        body->transform().setLocalPosition({0, 1.2f, 0});
        leg = SceneObject::create("leg_fl", body.get());
        leg->transform().setLocalPosition({0.2f, -0.1f, 0.5f});
        anim = root->addComponent<Animation>();
        anim->clips = testClips();
        anim->playOnStart = "";
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(kFrame);
    }
};

}  // namespace

TEST(AnimationClip, SamplesBetweenKeysAndClampsOutside) {
    anim::SharedClips set = testClips();
    const anim::Track& t = set->find("Swing")->tracks[0];
    struct Case {
        float time, pitch;
    } cases[] = {{-1.0f, 0.0f}, {0.0f, 0.0f}, {0.25f, 20.0f}, {0.5f, 40.0f}, {0.75f, 20.0f}, {2.0f, 0.0f}};
    for (const Case& c : cases) {
        glm::quat r;
        glm::vec3 o;
        t.sample(c.time, &r, &o);
        EXPECT_NEAR(Transform::quatToEuler(r).x, c.pitch, 0.3f) << c.time;
    }
    EXPECT_EQ(set->indexOf("Hold"), 1);
    EXPECT_EQ(set->indexOf("hold"), -1);   // names are exact
}

TEST_F(Animated, PlayByNameSwitchesAtOnceAndGoesOnWhenAskedAgain) {
    frames(1);
    EXPECT_FALSE(anim->Play("Run"));   // not in the set: nothing changes
    EXPECT_FALSE(anim->isPlaying());
    ASSERT_TRUE(anim->Play("Swing"));
    frames(15);
    float t = anim->time();
    EXPECT_NEAR(t, 0.25f, 1e-3f);
    anim->Play("Swing");   // already playing: no restart
    EXPECT_EQ(anim->time(), t);
    ASSERT_TRUE(anim->pose());
    EXPECT_NEAR(pitchOf(*leg), 20.0f, 0.5f);
    EXPECT_EQ(leg->transform().localPosition(), glm::vec3(0.2f, -0.1f, 0.5f));   // rest position kept
    EXPECT_FALSE(anim->pose());   // nothing moved since
    frames(60);
    EXPECT_NEAR(anim->time(), 0.25f, 1e-3f);   // looped
    EXPECT_FLOAT_EQ(anim->clipLength("Swing"), 1.0f);
    EXPECT_FLOAT_EQ(anim->clipLength("Death"), 0.0f);
}

TEST_F(Animated, NonLoopingClipHoldsItsLastFrame) {
    frames(1);
    anim->Play("Hold");
    frames(120);
    EXPECT_TRUE(anim->finished());
    EXPECT_FLOAT_EQ(anim->time(), 0.5f);
    anim->pose();
    EXPECT_NEAR(body->transform().localPosition().y, 0.2f, 1e-4f);
}

TEST_F(Animated, DisabledAnimationStandsStillInItsPose) {
    frames(1);
    anim->Play("Swing");
    frames(12);
    anim->setEnabled(false);
    float t = anim->time();
    frames(30);
    EXPECT_EQ(anim->time(), t);
    EXPECT_EQ(Animation::poseAll(), 0);   // a disabled animation is not posed
    anim->setEnabled(true);
    frames(6);
    EXPECT_NEAR(anim->time(), t + 0.1f, 1e-3f);
}

TEST_F(Animated, TimeScaleZeroStopsTheClip) {
    frames(1);
    anim->Play("Swing");
    engine.time().timeScale = 0.0f;
    frames(30);
    EXPECT_EQ(anim->time(), 0.0f);
    engine.time().timeScale = 1.0f;
}

TEST_F(Animated, CrossFadeBlendsFromTheOldPose) {
    frames(1);
    anim->Play("Swing");
    frames(30);   // leg at 40°
    anim->CrossFade("Hold", 0.5f);
    frames(15);   // halfway through the fade
    anim->pose();
    float pitch = pitchOf(*leg);
    EXPECT_GT(pitch, 5.0f);    // still partly swung
    EXPECT_LT(pitch, 35.0f);   // but on its way to rest
    frames(30);
    anim->pose();
    EXPECT_NEAR(pitchOf(*leg), 0.0f, 0.5f);
    EXPECT_TRUE(anim->isPlaying("Hold"));
}

TEST_F(Animated, CopyMovesItsOwnParts) {
    root->setActive(false);
    auto copy = SceneObject::clone(*root, {5, 0, 0}, {1, 0, 0, 0});
    copy->setActive(true);
    auto* mine = copy->getComponent<Animation>();
    frames(1);
    mine->Play("Swing");
    frames(30);
    mine->pose();
    EXPECT_NEAR(pitchOf(*copy->findChild("body")->findChild("leg_fl")), 40.0f, 0.5f);
    EXPECT_NEAR(pitchOf(*leg), 0.0f, 1e-3f);   // the template's leg untouched
}

TEST(ProceduralClips, AnimalsAndHorsesGetTheirClips) {
    anim::QuadrupedMotion m;
    m.shoulderHeightMetres = 1.3f;
    m.bodyPivotHeightMetres = 1.1f;
    m.bodyHalfWidthMetres = 0.3f;
    anim::SharedClips animal = anim::quadrupedClips(m, kParts);
    for (const char* name : {"Idle", "Walk", "Run", "Death"}) EXPECT_NE(animal->find(name), nullptr) << name;
    EXPECT_FALSE(animal->find("Death")->loop);
    EXPECT_TRUE(animal->find("Walk")->loop);
    // The walk is timed for 1 m/s, the run for 4 m/s: a stride each.
    EXPECT_NEAR(animal->find("Walk")->length, anim::strideSeconds(1.3f, anim::Gait::Walk, 1.0f), 1e-5f);
    EXPECT_LT(animal->find("Run")->length, animal->find("Walk")->length);
    // Death lays the body on its side: down by its pivot height less half its width.
    const anim::Track* fall = nullptr;
    for (const auto& t : animal->find("Death")->tracks)
        if (t.part == "body") fall = &t;
    ASSERT_NE(fall, nullptr);
    glm::quat r;
    glm::vec3 o;
    fall->sample(10.0f, &r, &o);
    EXPECT_NEAR(o.y, -(1.1f - 0.3f), 1e-3f);
    EXPECT_NEAR(Transform::quatToEuler(r).z, 90.0f, 0.5f);

    anim::SharedClips horse = anim::horseClips(m, 4.2f, kParts);
    for (const char* name : {"Idle", "Walk", "Trot", "Run"}) EXPECT_NE(horse->find(name), nullptr) << name;
    // A big animal strides slower than a small one at the same speed.
    EXPECT_GT(anim::strideSeconds(3.3f, anim::Gait::Walk, 1.0f), anim::strideSeconds(0.8f, anim::Gait::Walk, 1.0f));
}

TEST(ModelViews, PartsBecomeObjectsAtTheirPivots) {
    Engine engine;
    auto model = std::make_shared<render::Model>();
    model->parts = {{"body", -1, {0, 1, 0}, {}}, {"head", 0, {0, 0.5f, 0.8f}, {}}, {"leg_fl", 0, {0.2f, -0.1f, 0.5f}, {}}};
    auto root = SceneObject::create("Zebra");
    root->transform().setPosition({10, 0, 0});
    ModelView* view = ModelView::attach(*root, model);
    ASSERT_EQ(view->parts.size(), 3u);
    EXPECT_EQ(view->parts[1]->parent(), view->parts[0].get());
    std::vector<glm::mat4> world;
    view->partMatrices(world);
    EXPECT_NEAR(world[1][3].x, 10.0f, 1e-5f);
    EXPECT_NEAR(world[1][3].y, 1.5f, 1e-5f);
    EXPECT_NEAR(world[1][3].z, 0.8f, 1e-5f);
}

// Poses are written only when read, yet a reader must see exactly what it saw
// when every model was posed in each frame's render phase: the clips as they
// stood at the last render, whatever was switched, stopped or disabled since.
TEST(PoseOnDemand, ReaderSeesThePoseOfTheLastFrameShown) {
    Engine engine;
    auto rig = [](const char* name) {
        auto root = SceneObject::create(name);
        auto body = SceneObject::create("body", root.get());
        body->transform().setLocalPosition({0, 1.2f, 0});
        auto leg = SceneObject::create("leg_fl", body.get());
        auto saddle = SceneObject::create("saddle", body.get());
        auto* anim = root->addComponent<Animation>();
        anim->clips = testClips();
        anim->playOnStart = "";
        return std::pair{anim, saddle};
    };
    auto [eager, eagerSaddle] = rig("Eager");
    auto [lazy, lazySaddle] = rig("Lazy");
    auto [rider, riderSaddle] = rig("Ridden");   // read along the saddle's path only
    engine.addHook(FramePhase::Render, [e = eager] { e->pose(); });   // the old way: every frame

    // Each step acts on both between frames, then runs some frames.
    struct Step {
        const char* what;
        std::function<void(Animation&)> act;
        int frames;
    } steps[] = {
        {"play", [](Animation& a) { a.Play("Swing"); }, 20},
        {"switch, read before a frame", [](Animation& a) { a.Play("Hold"); }, 0},
        {"frames after the switch", [](Animation&) {}, 10},
        {"cross-fade", [](Animation& a) { a.CrossFade("Swing", 0.5f); }, 12},
        {"stop keeps the last pose shown", [](Animation& a) { a.Stop(); }, 5},
        {"play again", [](Animation& a) { a.Play("Swing"); }, 7},
        {"disable freezes", [](Animation& a) { a.setEnabled(false); }, 9},
        {"switch while disabled", [](Animation& a) { a.Play("Hold"); }, 4},
        {"enable", [](Animation& a) { a.setEnabled(true); }, 0},
        {"enabled frames", [](Animation&) {}, 3},
    };
    for (const Step& s : steps) {
        s.act(*eager);
        s.act(*lazy);
        s.act(*rider);
        for (int i = 0; i < s.frames; ++i) engine.frame(kFrame);
        Animation::poseAbove(*lazySaddle);   // the reader asks for the pose
        EXPECT_EQ(lazySaddle->transform().position(), eagerSaddle->transform().position()) << s.what;
        EXPECT_EQ(lazySaddle->transform().rotation(), eagerSaddle->transform().rotation()) << s.what;
        const glm::quat eagerLeg = eager->object().findChild("body")->findChild("leg_fl")->transform().localRotation();
        const glm::quat lazyLeg = lazy->object().findChild("body")->findChild("leg_fl")->transform().localRotation();
        EXPECT_EQ(lazyLeg, eagerLeg) << s.what;

        rider->posePathTo(*riderSaddle);
        rider->posePathTo(*riderSaddle);   // a second read in the frame finds it written
        EXPECT_EQ(riderSaddle->transform().position(), eagerSaddle->transform().position()) << s.what;
        EXPECT_EQ(riderSaddle->transform().rotation(), eagerSaddle->transform().rotation()) << s.what;
        const SceneObject* riderLeg = rider->object().findChild("body")->findChild("leg_fl");
        EXPECT_EQ(riderLeg->transform().localRotation(), glm::quat(1, 0, 0, 0)) << s.what << ": off the path";
    }
    EXPECT_FALSE(lazy->pose());   // already holds it
    // The whole pose is still there for the reader of the whole.
    EXPECT_TRUE(rider->pose());
    EXPECT_EQ(rider->object().findChild("body")->findChild("leg_fl")->transform().localRotation(),
              eager->object().findChild("body")->findChild("leg_fl")->transform().localRotation());
    EXPECT_FALSE(rider->posePathTo(*riderSaddle));
}
