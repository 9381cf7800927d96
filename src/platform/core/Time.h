#pragma once
// Time: the frame clock. In headless mode every frame advances exactly 1/60 s
// of (virtual) real time; nothing sleeps.

#include <cstdint>

namespace sr {

struct Time {
    static constexpr float kFixedDelta = 0.02f;   ///< seconds of scaled time per physics step
    static constexpr int kMaxPhysicsSteps = 5;    ///< per frame
    static constexpr float kMaxDelta = 0.1f;      ///< a frame's real delta is clamped to this

    float timeScale = 1.0f;          ///< 0 freezes game time; set by the game
    float deltaTime = 0.0f;          ///< scaled seconds of this frame
    float unscaledDeltaTime = 0.0f;  ///< real seconds of this frame (clamped, pauses excluded)
    double time = 0.0;               ///< scaled seconds since start
    double unscaledTime = 0.0;       ///< real seconds since start, excluding pauses
    std::uint64_t frameCount = 0;
    /// Render phases run so far (paused frames draw too): what "the frame's
    /// picture" was taken from, for state that is worked out only when read.
    std::uint64_t framesShown = 0;
};

}  // namespace sr
