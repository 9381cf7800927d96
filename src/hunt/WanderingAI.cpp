#include "hunt/WanderingAI.h"

#include <cassert>
#include <cmath>

#include "platform/anim/Animation.h"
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
    return a && !a->pathPending() && a->remainingDistance() <= a->stoppingDistance;
}

void WanderingAI::play(const char* clip) {
    if (Animation* a = animation_.get()) a->Play(clip);
}

Sequence WanderingAI::WanderCycle() {
    glm::vec3 newPos = RandomNavSphere(transform().position(), wanderRadius, -1);
    if (NavAgent* a = agent.get()) a->setDestination(newPos);
    play("Walk");
    if (NavAgent* a = agent.get()) a->speed = kWalkSpeed;
    co_await waitUntil([this] { return arrived(); });
    play("Idle");
    co_await waitSeconds(Random::range(kIdleMinSeconds, kIdleMaxSeconds));
    SetNewDestination();
}

void WanderingAI::onUpdate() {
    NavAgent* a = agent.get();
    SceneObject* player = Player.get();
    const glm::vec3 here = transform().position();
    assert(std::isfinite(here.x) && std::isfinite(here.y) && std::isfinite(here.z));
    if (a && !a->pathPending() && a->remainingDistance() <= a->stoppingDistance && !isCoroutainRunning) {
        play("Idle");
        isCoroutainRunning = true;
        SetNewDestination();
    }
    if (!player) return;
    const glm::vec3 there = player->transform().position();
    const glm::vec3 d = here - there;
    const float distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (distance < EnemyDistanceRun) {
        stopAllSequences();
        isCoroutainRunning = false;
        if (a) a->setDestination(here + (here - there));
        play("Run");
        if (a) a->speed = kRunSpeed;
    }
}

}  // namespace sr::game
