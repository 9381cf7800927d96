#pragma once
// NavAgent: walks its object across the scene's navmesh. Give it a
// destination; read pathPending and remainingDistance to know when it is
// there. The nav system moves the object each frame (kept on the terrain's
// height) and turns it to face where it walks.
//
// The public fields are live editor values: write them at any time (an
// animal sets `speed` each frame it flees) and the next nav update applies
// them. Disabling the component takes the agent off the mesh; enabling puts
// it back where its transform is. Moving the transform by hand warps it.

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/nav/NavTypes.h"
#include "platform/physics/FreshOnCopy.h"

namespace sr {

class NavSystem;

class NavAgent : public ComponentOf<NavAgent> {
public:
    // --- editor values (live) -----------------------------------------------------------
    float speed = 3.5f;               ///< top speed, m/s
    float angularSpeed = 120.0f;      ///< turning, degrees/s
    float acceleration = 8.0f;        ///< m/s²
    float stoppingDistance = 0.0f;    ///< stops this far short of the destination, metres
    float radius = 0.5f;              ///< metres [Limit: <= the surface's maxAgentRadius]
    float height = 2.0f;              ///< metres
    float baseOffset = 0.0f;          ///< the object's height above the ground, metres
    nav::AvoidanceQuality avoidance = nav::AvoidanceQuality::Low;
    nav::AreaMask areaMask = nav::kAllAreas;
    bool isStopped = false;           ///< true: brakes and holds, keeping its path
    bool updatePosition = true;       ///< the system writes the object's position
    bool updateRotation = true;       ///< the system turns the object to its heading

    /// Sends the agent toward `target` (projected onto the mesh). False when
    /// the agent is not on a mesh or nothing walkable is near the target.
    bool setDestination(const glm::vec3& target);
    glm::vec3 destination() const;
    /// True from setDestination until the path has been computed.
    bool pathPending() const;
    /// Metres of path left; 0 without a destination (see nav::NavCrowd).
    float remainingDistance() const;
    /// !pathPending() && remainingDistance() <= stoppingDistance, asked of the
    /// crowd once (the wandering asks it of every animal every frame).
    bool reachedStoppingDistance() const;
    /// pathPending() and reachedStoppingDistance() in one question to the
    /// crowd (Pending, Reached or UnderWay).
    nav::WalkProgress progress() const;
    bool hasPath() const;
    glm::vec3 velocity() const;       ///< m/s
    bool isOnNavMesh() const;
    /// Places the agent on the mesh point nearest `position` at once; its path is dropped.
    bool warp(const glm::vec3& position);
    void resetPath();

    nav::AgentHandle handle() const { return live_->handle; }

    void onEnable() override;
    void onDisable() override;

private:
    friend class NavSystem;
    struct Live {
        NavSystem* system = nullptr;      // set while registered (seated or waiting for a mesh)
        nav::AgentHandle handle;          // valid once seated in the crowd
        nav::AgentParams applied;         // what the crowd has
        bool stoppedApplied = false;
        glm::vec3 written{0.0f};          // the position the system last wrote (or read)
        glm::vec3 crowdPosition{0.0f};    // the crowd position behind it
    };
    FreshOnCopy<Live> live_;

    nav::AgentParams params() const;
};

}  // namespace sr
