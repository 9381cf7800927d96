/*
 * Turns a shot's zone and distance into points, and a finished hunt's kills, time and bullets into
 * stars. Both star rules share toSpare, but huntStars sums the scores stored in the records while
 * hunterStars works out zone points afresh. No state is kept between calls.
 */
#include "run/HuntScore.h"

#include <algorithm>
#include <cmath>

namespace sr::game {
namespace {

constexpr float kRangeFreeMetres = 15.0f;
constexpr int kMaxRangePoints = 50;
constexpr int kCleanAverage = 80;

}  // namespace

int zonePoints(ShotZone zone) {
    switch (zone) {
        case ShotZone::HeartLungs: return 100;
        case ShotZone::Head: return 70;
        case ShotZone::Body: return 40;
        case ShotZone::Leg: return 10;
    }
    return 0;
}

namespace {

// A level without a positive time limit passes; one of 60 s passes with 15 s left.
bool quarterLeft(float left, float whole) { return whole <= 0.0f || left * 4.0f >= whole; }

}  // namespace

int killScore(ShotZone zone, float distanceMetres) {
    // Infinity or NaN earns no range points, as casting it to int would be undefined. 40.7 m gives
    // 25; 10 m gives -5, clamped to 0.
    const float beyond = std::isfinite(distanceMetres) ? distanceMetres - kRangeFreeMetres : 0.0f;
    const int range = std::clamp(static_cast<int>(std::floor(beyond)), 0, kMaxRangePoints);
    return zonePoints(zone) + range;
}

int huntScore(const std::vector<KillRecord>& kills) {
    int sum = 0;
    for (const KillRecord& k : kills) sum += k.score;
    return sum;
}

namespace {

bool toSpare(const HuntOutcome& o) {
    // A quarter of the allowance rounded up: one bullet of two or three, two of five.
    const std::int32_t spareBullets = (std::max<std::int32_t>(o.bulletAllowance, 0) + 3) / 4;
    return quarterLeft(o.secondsLeft, o.levelSeconds) && o.bulletsLeft >= spareBullets;
}

}  // namespace

int huntStars(const HuntOutcome& o) {
    if (!o.completed) return 0;
    int stars = 1;
    const int kills = static_cast<int>(o.kills.size());
    // Without the kills > 0 test, an empty hunt would pass as 0 >= 0. Two kills need 160 points
    // together.
    if (kills > 0 && huntScore(o.kills) >= kCleanAverage * kills) ++stars;
    if (toSpare(o)) ++stars;
    return std::min(stars, kMaxStars);
}

HunterStars hunterStars(const HuntOutcome& o) {
    HunterStars s;
    if (!o.completed) return s;
    s.done = true;
    int points = 0;
    for (const KillRecord& k : o.kills) points += zonePoints(k.zone);
    const int kills = static_cast<int>(o.kills.size());
    s.averageZonePoints = kills > 0 ? points / kills : 0;
    // Compares the undivided sum, so the rounded-down average never decides the star.
    s.placement = kills > 0 && points >= kHunterPlacementAverage * kills;
    s.spare = s.placement && toSpare(o);
    return s;
}

}  // namespace sr::game
