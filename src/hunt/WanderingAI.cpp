#include "hunt/WanderingAI.h"

#include <cassert>
#include <cmath>
#include <iterator>

#include "platform/anim/Animation.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/nav/Navigation.h"

namespace sr::game {
namespace {

/// The ways round a stalled flight, nearest to straight away first.
constexpr float kDetourTurnsDegrees[] = {45.0f, -45.0f, 90.0f, -90.0f, 135.0f, -135.0f, 180.0f};

/// Where a detour from `here` heads: a point of the mesh kDetourMetres out
/// along one of the ways round `away` (a unit vector over the ground). A way
/// is open when the ground lets the animal get at least half that far along
/// it; the `tried`-th open way is taken (the ones tried before in this flight
/// led nowhere), or, with none open, the one that gets farthest.
glm::vec3 openWay(const glm::vec3& here, const glm::vec2& away, int tried, nav::AreaMask areaMask) {
    constexpr float kReach = WanderingAI::kDetourMetres;
    constexpr std::size_t kWays = std::size(kDetourTurnsDegrees);
    glm::vec3 to[kWays];
    bool open[kWays];
    int openCount = 0;
    std::size_t farthest = 0;
    float farthestAdvance = -kReach;
    for (std::size_t i = 0; i < kWays; ++i) {
        const float t = glm::radians(kDetourTurnsDegrees[i]);
        const glm::vec2 dir(away.x * std::cos(t) - away.y * std::sin(t), away.x * std::sin(t) + away.y * std::cos(t));
        to[i] = Navigation::samplePosition(here + glm::vec3(dir.x, 0.0f, dir.y) * kReach, kReach, areaMask).position;
        const float advance = glm::dot(glm::vec2(to[i].x - here.x, to[i].z - here.z), dir);
        open[i] = advance >= 0.5f * kReach;
        openCount += open[i];
        if (advance > farthestAdvance) {
            farthestAdvance = advance;
            farthest = i;
        }
    }
    if (openCount == 0) return to[farthest];
    int skip = tried % openCount;
    for (std::size_t i = 0; i < kWays; ++i)
        if (open[i] && skip-- == 0) return to[i];
    return to[farthest];
}

}  // namespace

glm::vec3 WanderingAI::RandomNavSphere(glm::vec3 origin, float dist, int layermask) {
    glm::vec3 randDirection = Random::insideUnitSphere() * dist + origin;
    // Found or not, the sampled position is the answer: when nothing is near
    // it is the point itself, which the agent then walks toward as far as it can.
    return Navigation::samplePosition(randDirection, dist, layermask).position;
}

void WanderingAI::onStart() {
    agent = Ref<NavAgent>(object().getComponent<NavAgent>());
    animation_ = Ref<Animation>(object().getComponent<Animation>());
    SetNewDestination();
}

void WanderingAI::SetNewDestination() { startSequence(WanderCycle()); }

void WanderingAI::Custom_StopCoroutain() { stopAllSequences(); }

bool WanderingAI::arrived() const {
    NavAgent* a = agent.get();
    // A remaining distance that is not a number never compares as arrived.
    return a && a->reachedStoppingDistance();
}

void WanderingAI::restart(WalkWatch& walk, const glm::vec3& position) {
    walk.anchor = glm::vec2(position.x, position.z);
    walk.since = Engine::current().time().time;
}

bool WanderingAI::stalledAt(WalkWatch& walk, const glm::vec3& position) {
    if (glm::distance(glm::vec2(position.x, position.z), walk.anchor) >= kStallMetres) {
        restart(walk, position);
        return false;
    }
    return Engine::current().time().time - walk.since >= kStallSeconds;
}

bool WanderingAI::walkOver(WalkWatch& walk) const {
    const NavAgent* a = agent.get();
    // One question to the crowd a frame: arrived, or where the path stands.
    const nav::WalkProgress progress = a ? a->progress() : nav::WalkProgress::UnderWay;
    if (progress == nav::WalkProgress::Reached) return true;
    // While the path is being computed the animal has not set off yet.
    if (progress == nav::WalkProgress::Pending) {
        restart(walk, transform().position());
        return false;
    }
    return stalledAt(walk, transform().position());
}

void WanderingAI::play(const char* clip) {
    if (Animation* a = animation_.get()) a->Play(clip);
}

Sequence WanderingAI::WanderCycle() {
    glm::vec3 newPos = RandomNavSphere(transform().position(), wanderRadius, -1);
    NavAgent* a = agent.get();
    const bool walking = a && a->setDestination(newPos);
    if (walking) play("Walk");
    if (a) a->speed = kWalkSpeed;
    const glm::vec3 start = transform().position();
    WalkWatch walk{{start.x, start.z}, Engine::current().time().time};
    co_await waitUntil([this, &walk] { return walkOver(walk); });
    // Stalled: it got as close as it could and stands there, so the per-frame
    // check sees it arrived too.
    if (NavAgent* stuck = agent.get(); stuck && !arrived()) stuck->resetPath();
    play("Idle");
    co_await waitSeconds(Random::range(kIdleMinSeconds, kIdleMaxSeconds));
    SetNewDestination();
}

void WanderingAI::onUpdate() {
    NavAgent* a = agent.get();
    SceneObject* player = Player.get();
    const glm::vec3 here = transform().position();
    assert(std::isfinite(here.x) && std::isfinite(here.y) && std::isfinite(here.z));
    // The flag first: once the wander cycle runs, the path queries are not needed.
    bool cameToRest = false;
    if (!isCoroutainRunning && a && a->reachedStoppingDistance()) {
        play("Idle");
        isCoroutainRunning = true;
        SetNewDestination();
        cameToRest = true;
    }
    bool chased = false;
    glm::vec3 there(0.0f);
    if (player) {
        there = player->transform().position();
        const glm::vec3 d = here - there;
        const float distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        chased = distance < EnemyDistanceRun;
        if (chased) fleeToward(here + (here - there));
    }
    // Come to rest with the rider still close, it runs on: the same flight.
    if (cameToRest && !chased) flight_ = {};
    if (flight_.on) keepFlightGoing(chased, there);
}

void WanderingAI::fleeToward(const glm::vec3& destination) {
    NavAgent* a = agent.get();
    stopAllSequences();
    isCoroutainRunning = false;
    if (!flight_.on) {
        flight_.on = true;
        restart(flight_.progress, transform().position());
    }
    if (a && !keepsToDetour()) a->setDestination(destination);
    play("Run");
    if (a) a->speed = kRunSpeed;
}

bool WanderingAI::keepsToDetour() {
    if (flight_.detourUntil < 0.0) return false;
    const NavAgent* a = agent.get();
    if (Engine::current().time().time < flight_.detourUntil && a && !a->reachedStoppingDistance()) return true;
    flight_.detourUntil = -1.0;
    return false;
}

bool WanderingAI::detouring() const {
    return flight_.on && flight_.detourUntil >= 0.0 && Engine::current().time().time < flight_.detourUntil;
}

void WanderingAI::keepFlightGoing(bool chased, const glm::vec3& rider) {
    NavAgent* a = agent.get();
    if (!a || !stalledAt(flight_.progress, transform().position())) return;
    if (chased) {
        takeDetour(rider);
        return;
    }
    // The rider is out of reach and it got as close to its goal as it could:
    // the flight ends where it stands, and the per-frame check sees it arrived.
    a->resetPath();
}

void WanderingAI::takeDetour(const glm::vec3& rider) {
    NavAgent* a = agent.get();
    const glm::vec3 here = transform().position();
    glm::vec2 away(here.x - rider.x, here.z - rider.z);
    if (glm::length(away) < 1e-3f) {   // the rider right on it: away is the way it faces
        const glm::vec3 f = transform().forward();
        away = glm::vec2(f.x, f.z);
    }
    away = glm::length(away) > 1e-6f ? glm::normalize(away) : glm::vec2(0.0f, 1.0f);
    a->setDestination(openWay(here, away, flight_.detours++, a->areaMask));
    flight_.detourUntil = Engine::current().time().time + kDetourSeconds;
    restart(flight_.progress, here);
}

bool WanderingAI::Alarm(const glm::vec3& from) {
    if (isAnimalDead || !isActiveAndEnabled()) return false;
    const glm::vec3 here = transform().position();
    glm::vec2 away(here.x - from.x, here.z - from.z);
    const float length = glm::length(away);
    if (length < 1e-3f) {
        // Startled right where it stands: it bolts the way it faces.
        const glm::vec3 f = transform().forward();
        away = glm::vec2(f.x, f.z);
    } else {
        away /= length;
    }
    fleeToward(here + glm::vec3(away.x, 0.0f, away.y) * kAlarmFlightMetres);
    return true;
}

bool WanderingAI::fleeing() const {
    const NavAgent* a = agent.get();
    return !isAnimalDead && isActiveAndEnabled() && a && a->speed >= kRunSpeed;
}

}  // namespace sr::game
