/*
 * Turns the component's editor values into crowd parameters and passes its questions and orders to
 * the crowd of the nav system it is registered with. Enabling registers it and disabling removes
 * it; in between, calls go through live_, whose system pointer is null while unregistered, so
 * queries then fall back to fixed answers.
 */
#include "platform/nav/NavAgent.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/nav/NavSystem.h"

namespace sr {

nav::AgentParams NavAgent::params() const {
    nav::AgentParams p;
    p.radius = radius;
    p.height = height;
    // The crowd refuses negative speeds and stopping distances, so -1 goes in as 0; radius, height
    // and acceleration pass unclamped and must be above zero.
    p.speed = std::max(0.0f, speed);
    p.acceleration = acceleration;
    p.angularSpeed = angularSpeed;
    p.stoppingDistance = std::max(0.0f, stoppingDistance);
    p.avoidance = avoidance;
    p.areaMask = areaMask;
    return p;
}

bool NavAgent::setDestination(const glm::vec3& target) {
    if (!live_->system || !live_->handle.valid()) return false;
    // A target with no mesh near it also ends the walk under way, so false can leave the agent
    // without its old path.
    return nav::succeeded(live_->system->crowd().setDestination(live_->handle, target));
}

glm::vec3 NavAgent::destination() const {
    return live_->system ? live_->system->crowd().destination(live_->handle) : glm::vec3(0.0f);
}

bool NavAgent::pathPending() const { return live_->system && live_->system->crowd().pathPending(live_->handle); }

float NavAgent::remainingDistance() const {
    return live_->system ? live_->system->crowd().remainingDistance(live_->handle) : 0.0f;
}

bool NavAgent::reachedStoppingDistance() const {
    // Unregistered counts as 0 m left: reached at a stoppingDistance of 0, not at -1.
    if (!live_->system) return 0.0f <= stoppingDistance;
    return live_->system->crowd().reachedWithin(live_->handle, stoppingDistance);
}

nav::WalkProgress NavAgent::progress() const {
    if (!live_->system) return reachedStoppingDistance() ? nav::WalkProgress::Reached : nav::WalkProgress::UnderWay;
    return live_->system->crowd().progress(live_->handle, stoppingDistance);
}

// Stays true after arrival, until resetPath, a warp or disabling.
bool NavAgent::hasPath() const { return live_->system && live_->system->crowd().hasDestination(live_->handle); }

glm::vec3 NavAgent::velocity() const {
    return live_->system ? live_->system->crowd().velocity(live_->handle) : glm::vec3(0.0f);
}

bool NavAgent::isOnNavMesh() const { return live_->system && live_->system->crowd().isEnabled(live_->handle); }

bool NavAgent::warp(const glm::vec3& position) {
    if (!live_->system || !live_->handle.valid()) return false;
    // When no mesh is near, the agent keeps its place and path.
    return nav::succeeded(live_->system->crowd().warp(live_->handle, position));
}

void NavAgent::resetPath() {
    if (live_->system) live_->system->crowd().resetPath(live_->handle);
}

void NavAgent::onEnable() { NavSystem::of(object()).add(*this); }

void NavAgent::onDisable() {
    if (live_->system) live_->system->remove(*this);
}

}  // namespace sr
