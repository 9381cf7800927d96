#pragma once
// A bare DetourCrowd beside the game's: one agent per NavAgent of the scene,
// with the same size, speed and acceleration, sent wherever ours go. Its
// update is the navigation floor a frame of the game is measured against.
#include <vector>

#include <DetourCrowd.h>
#include <glm/glm.hpp>

#include "platform/core/Engine.h"
#include "platform/nav/Navigation.h"

namespace sr::bench {

class BareCrowd {
public:
    explicit BareCrowd(Engine& engine) {
        for (NavAgent* a : engine.findAll<NavAgent>()) agents_.emplace_back(a);
        NavSystem& nav = Navigation::system();
        crowd_ = dtAllocCrowd();
        crowd_->init(int(agents_.size()), 2.0f, nav.mesh()->detour());
        dtObstacleAvoidanceParams low = *crowd_->getObstacleAvoidanceParams(0);
        low.adaptiveDivs = 5;
        low.adaptiveRings = 2;
        low.adaptiveDepth = 1;
        crowd_->setObstacleAvoidanceParams(0, &low);
        nav.mesh()->fillFilter(nav::kAllAreas, &filter_);
        for (const Ref<NavAgent>& a : agents_) {
            dtCrowdAgentParams p{};
            p.radius = a->radius;
            p.height = a->height;
            p.maxAcceleration = a->acceleration;
            p.maxSpeed = a->speed;
            p.collisionQueryRange = 12.0f * a->radius;
            p.pathOptimizationRange = 30.0f * a->radius;
            p.separationWeight = 2.0f;
            p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                            DT_CROWD_SEPARATION | DT_CROWD_OBSTACLE_AVOIDANCE;
            glm::vec3 at = a->transform().position();
            ids_.push_back(crowd_->addAgent(&at.x, &p));
            targets_.push_back(glm::vec3(1e9f));
        }
        mirrorTargets();
    }
    ~BareCrowd() { dtFreeCrowd(crowd_); }
    BareCrowd(const BareCrowd&) = delete;
    BareCrowd& operator=(const BareCrowd&) = delete;

    int size() const { return int(ids_.size()); }
    void update(float seconds) { crowd_->update(seconds, nullptr); }

    /// The bare agents go where ours go now (call outside the timed part).
    void mirrorTargets() {
        for (std::size_t i = 0; i < agents_.size(); ++i) {
            NavAgent* a = agents_[i].get();
            if (!a) continue;   // gone from the hunt: its bare twin stands where it was left
            glm::vec3 to = a->destination();
            if (to == targets_[i] || !a->hasPath()) continue;
            const float ext[3] = {2, 4, 2};
            dtPolyRef ref = 0;
            float nearest[3];
            crowd_->getNavMeshQuery()->findNearestPoly(&to.x, ext, &filter_, &ref, nearest);
            crowd_->requestMoveTarget(ids_[i], ref, nearest);
            targets_[i] = to;
            dtCrowdAgentParams p = crowd_->getAgent(ids_[i])->params;
            p.maxSpeed = a->speed;
            crowd_->updateAgentParameters(ids_[i], &p);
        }
    }

private:
    std::vector<Ref<NavAgent>> agents_;
    dtCrowd* crowd_ = nullptr;
    std::vector<int> ids_;
    std::vector<glm::vec3> targets_;
    dtQueryFilter filter_;
};

}  // namespace sr::bench
