#include "hunt/WanderingAI.h"

#include <cassert>
#include <cmath>

#include "platform/anim/Animation.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/nav/Navigation.h"

namespace sr::game {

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

bool WanderingAI::stalled(WalkWatch& walk) const {
    const NavAgent* a = agent.get();
    const glm::vec3 p = transform().position();
    const glm::vec2 here(p.x, p.z);
    const double now = Engine::current().time().time;
    // While the path is being computed the animal has not set off yet.
    if ((a && a->pathPending()) || glm::distance(here, walk.anchor) >= kStallMetres) {
        walk.anchor = here;
        walk.since = now;
        return false;
    }
    return now - walk.since >= kStallSeconds;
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
    co_await waitUntil([this, &walk] { return arrived() || stalled(walk); });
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
    if (!isCoroutainRunning && a && a->reachedStoppingDistance()) {
        play("Idle");
        isCoroutainRunning = true;
        SetNewDestination();
    }
    if (!player) return;
    const glm::vec3 there = player->transform().position();
    const glm::vec3 d = here - there;
    const float distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (distance < EnemyDistanceRun) fleeToward(here + (here - there));
}

void WanderingAI::fleeToward(const glm::vec3& destination) {
    NavAgent* a = agent.get();
    stopAllSequences();
    isCoroutainRunning = false;
    if (a) a->setDestination(destination);
    play("Run");
    if (a) a->speed = kRunSpeed;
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
