#pragma once
// CallTimer: when the savanna's next animal call is due. The first comes a
// few seconds in (never on the hunt's first frame), then one every so often,
// each wait drawn from its own seeded stream: the same seed gives the same
// rhythm, and the game's own random draws (herds, wandering) are never
// disturbed by it. It runs on game time, so slow motion holds it.

#include <cstdint>
#include <random>

namespace sr::game {

struct CallRhythm {
    float firstMinSeconds = 5.0f;
    float firstMaxSeconds = 9.0f;
    float gapMinSeconds = 7.0f;
    float gapMaxSeconds = 15.0f;
};

class CallTimer {
public:
    CallTimer(const CallRhythm& rhythm, std::uint64_t seed);

    /// Moves the clock on; true once when a call falls due (the next wait
    /// is then drawn).
    bool advance(float seconds);
    /// Makes the next timed call wait at least `seconds` from now (a call
    /// made for another reason leaves room after it).
    void postpone(float seconds);
    float secondsToNext() const { return left_; }
    /// A draw in [0, 1) from the same stream (which animal calls).
    float pick();

private:
    float draw(float min, float max);

    CallRhythm rhythm_;
    std::mt19937_64 random_;
    float left_ = 0.0f;
};

}  // namespace sr::game
