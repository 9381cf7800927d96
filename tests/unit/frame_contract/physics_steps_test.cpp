// Physics steps: 0.02 s of scaled time each from an accumulator that carries
// remainders between frames, at most five a frame; a frame that hits the cap
// drops its backlog instead of catching up later.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "platform/core/Engine.h"

using namespace sr;

namespace {

struct StepCounter : ComponentOf<StepCounter> {
    int steps = 0;
    std::vector<float> stepSeconds;
    void onPhysicsStep(float dt) override {
        ++steps;
        stepSeconds.push_back(dt);
    }
};

struct StepCase {
    const char* name;
    float timeScale;
    std::vector<double> realFrameSeconds;
    std::vector<int> stepsPerFrame;
};

void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

constexpr double k60Hz = 1.0 / 60.0;

const StepCase kCases[] = {
    // Real delta clamps to 0.1 s: five steps' worth, all taken.
    {"LongFrameClampsToFiveSteps", 1.0f, {1.0}, {5}},
    // 0.1 s at double speed wants ten steps.
    {"FastTimeIsCappedAtFive", 2.0f, {0.5, 0.1}, {5, 5}},
    // Without the drop the 0.1 s left over would give five more steps.
    {"BacklogOfACappedFrameIsDropped", 2.0f, {0.5, 0.01}, {5, 1}},
    {"RemainderCarriesToLaterFrames", 1.0f, {0.03, 0.03, 0.03, 0.01}, {1, 2, 1, 1}},
    {"SixtyHertzGivesFiveStepsInSixFrames", 1.0f, {k60Hz, k60Hz, k60Hz, k60Hz, k60Hz, k60Hz}, {0, 1, 1, 1, 1, 1}},
    // The kill camera's slow motion: one step per 0.1 s of real time.
    {"SlowMotionStepsOnceInSixFrames", 0.2f, {k60Hz, k60Hz, k60Hz, k60Hz, k60Hz, k60Hz}, {0, 0, 0, 0, 0, 1}},
    {"FrozenTimeNeverSteps", 0.0f, {0.1, 0.1}, {0, 0}},
};

struct PhysicsSteps : ::testing::TestWithParam<StepCase> {
    Engine engine;
};

TEST_P(PhysicsSteps, StepsPerFrame) {
    const StepCase& c = GetParam();
    auto* counter = SceneObject::create("body")->addComponent<StepCounter>();
    engine.time().timeScale = c.timeScale;
    std::vector<int> steps;
    for (double seconds : c.realFrameSeconds) {
        int before = counter->steps;
        engine.frame(seconds);
        steps.push_back(counter->steps - before);
    }
    EXPECT_EQ(steps, c.stepsPerFrame);
    for (float dt : counter->stepSeconds) EXPECT_EQ(dt, Time::kFixedDelta);
}

INSTANTIATE_TEST_SUITE_P(Accumulator, PhysicsSteps, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<StepCase>& info) { return info.param.name; });

}  // namespace
