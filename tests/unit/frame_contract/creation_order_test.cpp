// Creation before start: a loaded scene is built whole, then every component
// gets onCreate and onEnable, and only the next frame starts them, before its
// first physics step. A component added later, from wherever in the frame,
// is created at once and starts before it gets any per-frame call.
#include <algorithm>
#include <ostream>

#include "frame_probe.h"

using namespace sr;
using namespace frame_probe;

namespace {

void buildHerd(Scene&) {
    record("scene-load");
    auto lead = SceneObject::create("lead");
    lead->addComponent<Probe>("lead");
    SceneObject::create("foal", lead.get())->addComponent<Probe>("foal");
    SceneObject::create("straggler")->addComponent<Probe>("straggler");
}

TEST_F(RecordedFrames, ALoadedSceneIsCreatedWholeBeforeAnythingStarts) {
    engine.registerScene("Herd", buildHerd);
    bool wholeSceneBuiltAtFirstCreate = false;
    frameLog().armAt("input", [&] {
        engine.loadScene("Herd");
        frameLog().armAt("lead.create", [&] {
            wholeSceneBuiltAtFirstCreate = engine.scene().findRoot("straggler") != nullptr;
        });
    });
    const double oneStep = Time::kFixedDelta;
    EXPECT_EQ(frame(oneStep), (Entries{"input", "executor", "scene-load",
                                       "lead.create", "lead.enable", "foal.create", "foal.enable",
                                       "straggler.create", "straggler.enable", "render"}));
    EXPECT_TRUE(wholeSceneBuiltAtFirstCreate);
    EXPECT_EQ(frame(oneStep), (Entries{"input", "executor",
                                       "lead.start", "foal.start", "straggler.start",
                                       "lead.physics", "foal.physics", "straggler.physics",
                                       "lead.update", "foal.update", "straggler.update",
                                       "lead.afterUpdate", "foal.afterUpdate", "straggler.afterUpdate",
                                       "render"}));
}

struct LateCase {
    const char* name;
    const char* addedRightAfter;  ///< the log entry whose moment adds the component
    int startFrame;               ///< frame whose onStart phase (or walk) starts it
};

void PrintTo(const LateCase& c, std::ostream* os) { *os << c.name; }

const LateCase kLateCases[] = {
    {"BetweenFrames", "between", 2},
    {"InputHook", "input", 2},
    {"ExecutorTask", "executor", 2},
    {"AnotherOnStart", "adder.start", 2},  // the start walk picks it up
    {"PhysicsStep", "adder.physics", 3},
    {"Update", "adder.update", 3},
    {"Sequence", "adder.sequence", 3},
    {"Tween", "adder.tween", 3},
    {"AfterUpdate", "adder.afterUpdate", 3},
    {"RenderHook", "render", 3},
};

struct LateComponent : RecordedFrames, ::testing::WithParamInterface<LateCase> {};

TEST_P(LateComponent, IsCreatedAtOnceAndStartsBeforeItsFirstFrameCall) {
    const LateCase& c = GetParam();
    engine.frame(kTwoStepFrame);
    frameLog().armAt(c.addedRightAfter, [] { SceneObject::create("late")->addComponent<Probe>("late"); });
    SceneObject::create("adder")->addComponent<Probe>("adder", /*ticking=*/true);
    record("between");
    engine.frame(kTwoStepFrame);
    engine.frame(kTwoStepFrame);

    const Entries& log = frameLog().entries;
    auto created = std::find(log.begin(), log.end(), "late.create");
    ASSERT_NE(created, log.end());
    ASSERT_NE(created, log.begin());
    EXPECT_EQ(*(created - 1), c.addedRightAfter);
    ASSERT_NE(created + 1, log.end());
    EXPECT_EQ(*(created + 1), "late.enable");

    auto next = std::find_if(created + 2, log.end(), [](const std::string& e) { return e.rfind("late.", 0) == 0; });
    ASSERT_NE(next, log.end());
    EXPECT_EQ(*next, "late.start") << "no per-frame call before onStart";
    EXPECT_EQ(std::count(log.begin(), next, "render") + 1, c.startFrame);
    EXPECT_NE(std::find(next, log.end(), "late.update"), log.end());
}

INSTANTIATE_TEST_SUITE_P(AddedFrom, LateComponent, ::testing::ValuesIn(kLateCases),
                         [](const ::testing::TestParamInfo<LateCase>& info) { return info.param.name; });

}  // namespace
