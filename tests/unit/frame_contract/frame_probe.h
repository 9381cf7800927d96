#pragma once
// The frame tests' instruments: one log that every phase of a frame writes
// to, a component that notes each call it receives, and a trigger that runs
// an action once, right after a chosen entry is written, so a test can act
// from inside any phase (a physics step, a tween, the executor queue...).

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Executor.h"
#include "platform/tween/Tween.h"

namespace frame_probe {

using Entries = std::vector<std::string>;

struct FrameLog {
    Entries entries;
    std::string triggerAt;
    std::function<void()> triggerAction;

    void record(std::string entry) {
        entries.push_back(entry);
        if (triggerAt.empty() || entry != triggerAt) return;
        triggerAt.clear();
        auto action = std::move(triggerAction);
        action();  // may record more: the trigger is already disarmed
    }
    void armAt(std::string entry, std::function<void()> action) {
        triggerAt = std::move(entry);
        triggerAction = std::move(action);
    }
    void reset() {
        entries.clear();
        triggerAt.clear();
        triggerAction = nullptr;
    }
};

inline FrameLog& frameLog() {
    static FrameLog log;
    return log;
}
inline void record(std::string entry) { frameLog().record(std::move(entry)); }

/// Notes every lifecycle call as "<id>.<call>". A ticking probe also runs a
/// sequence and a tween that note each frame they advance in.
struct Probe : sr::ComponentOf<Probe> {
    std::string id;
    bool ticks = false;
    float lastStepSeconds = 0.0f;

    explicit Probe(std::string name, bool ticking = false) : id(std::move(name)), ticks(ticking) {}

    void onCreate() override {
        note("create");
        if (ticks) startTicking();
    }
    void onEnable() override { note("enable"); }
    void onStart() override { note("start"); }
    void onPhysicsStep(float dt) override {
        lastStepSeconds = dt;
        note("physics");
    }
    void onUpdate() override { note("update"); }
    void onAfterUpdate() override { note("afterUpdate"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }

private:
    void note(const char* call) { record(id + "." + call); }
    void startTicking() {
        startSequence(noteEveryFrame());
        // Long enough never to finish within a test; dies with its owner.
        sr::tween::custom(object(), 0.0f, 1.0f, 1000.0f, [this](float) { note("tween"); }).owner(this);
    }
    sr::Sequence noteEveryFrame() {
        for (;;) {
            co_await sr::nextFrame();
            note("sequence");
        }
    }
};

/// 0.04 s of real time: exactly two physics steps at time scale 1.
constexpr double kTwoStepFrame = 0.04;

/// An engine with tweens, an input hook that also posts to the executor
/// queue (drained in the same frame), and a render hook, all noting in the log.
struct RecordedFrames : ::testing::Test {
    sr::Engine engine;

    RecordedFrames() {
        frameLog().reset();
        sr::Executor::main().drain();
        sr::tween::install(engine);
        engine.addHook(sr::FramePhase::Input, [] {
            record("input");
            sr::Executor::main().post([] { record("executor"); });
        });
        engine.addHook(sr::FramePhase::Render, [] { record("render"); });
    }
    ~RecordedFrames() override { frameLog().reset(); }

    /// Runs one frame and returns what it logged.
    Entries frame(double realSeconds = kTwoStepFrame) {
        frameLog().entries.clear();
        engine.frame(realSeconds);
        return frameLog().entries;
    }
};

}  // namespace frame_probe
