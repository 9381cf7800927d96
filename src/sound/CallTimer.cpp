/*
 * Counts one wait down and draws the next from the seeded generator when it runs out; pick() uses
 * the same stream, so an extra pick changes the waits that follow.
 */
#include "sound/CallTimer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Random.h"

namespace sr::game {

CallTimer::CallTimer(const CallRhythm& rhythm, std::uint64_t seed) : rhythm_(rhythm), random_(seed) {
    left_ = draw(rhythm_.firstMinSeconds, rhythm_.firstMaxSeconds);
}

float CallTimer::pick() { return Random::unitFloat(random_); }

float CallTimer::draw(float min, float max) {
    // At least a frame: a zero rhythm must not call on every frame.
    min = std::max(min, 0.05f);
    return max <= min ? min : min + (max - min) * pick();
}

bool CallTimer::advance(float seconds) {
    if (!(seconds > 0.0f) || !std::isfinite(seconds)) return false;
    left_ -= seconds;
    if (left_ > 0.0f) return false;
    // The overshoot is dropped, so a long frame brings one call, not a burst.
    left_ = draw(rhythm_.gapMinSeconds, rhythm_.gapMaxSeconds);
    return true;
}

void CallTimer::postpone(float seconds) { left_ = std::max(left_, seconds); }

}  // namespace sr::game
