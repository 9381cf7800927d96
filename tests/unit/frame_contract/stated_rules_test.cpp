// Three rules the engine promises and the game leans on: a paused frame
// moves nothing (a full-screen ad freezes the hunt where it was); a sequence
// that suspends is resumed in a later frame, never again in the one it
// suspended in; a listener added while an event is being raised is first
// called by the next raise.
#include <algorithm>

#include "frame_probe.h"
#include "platform/core/Event.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

using namespace sr;
using namespace frame_probe;

namespace {

TEST_F(RecordedFrames, PausedFrameOnlyReadsInputAndDraws) {
    auto rider = SceneObject::create("rider");
    rider->addComponent<Probe>("rec", /*ticking=*/true);
    frame();  // started, stepping, its sequence and tween running

    const Time before = engine.time();
    engine.setAppPaused(true);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(frame(), (Entries{"input", "executor", "render"})) << "paused frame " << i + 1;
    }
    EXPECT_EQ(engine.time().time, before.time);
    EXPECT_EQ(engine.time().unscaledTime, before.unscaledTime);
    EXPECT_EQ(engine.time().frameCount, before.frameCount);

    engine.setAppPaused(false);
    const Entries resumed = frame();
    EXPECT_NE(std::find(resumed.begin(), resumed.end(), "rec.update"), resumed.end());
    EXPECT_GT(engine.time().time, before.time);
}

/// Starts, from its update in a chosen frame, a sequence that suspends
/// twice; each step notes the frame it ran in.
struct Suspender : ComponentOf<Suspender> {
    std::uint64_t startInFrame = 0;
    std::vector<std::pair<std::string, std::uint64_t>> steps;

    void onUpdate() override {
        if (Engine::current().time().frameCount == startInFrame) startSequence(twice());
    }
    void note(const char* step) { steps.emplace_back(step, Engine::current().time().frameCount); }
    Sequence twice() {
        note("begin");
        co_await nextFrame();
        note("after-first");
        co_await nextFrame();
        note("after-second");
    }
};

TEST_F(RecordedFrames, SequenceResumesInTheFrameAfterItSuspended) {
    auto* s = SceneObject::create("caller")->addComponent<Suspender>();
    frame();
    s->startInFrame = engine.time().frameCount + 1;
    for (int i = 0; i < 4; ++i) frame();

    ASSERT_EQ(s->steps.size(), 3u);
    const std::uint64_t begun = s->steps[0].second;
    EXPECT_EQ(begun, s->startInFrame);
    EXPECT_EQ(s->steps[1], (std::pair<std::string, std::uint64_t>{"after-first", begun + 1}));
    EXPECT_EQ(s->steps[2], (std::pair<std::string, std::uint64_t>{"after-second", begun + 2}));
}

TEST_F(RecordedFrames, ListenerAddedDuringARaiseWaitsForTheNextOne) {
    auto owner = SceneObject::create("herd");
    Event<int> alarm;
    std::vector<std::string> heard;
    bool added = false;
    alarm.addListener(owner.get(), [&](int n) {
        heard.push_back("first:" + std::to_string(n));
        if (added) return;
        added = true;
        alarm.addListener(owner.get(), [&](int m) { heard.push_back("late:" + std::to_string(m)); });
    });

    alarm.raise(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"first:1"}));
    alarm.raise(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"first:1", "first:2", "late:2"}));
}

}  // namespace
