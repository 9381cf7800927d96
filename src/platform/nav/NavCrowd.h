#pragma once
// NavCrowd: agents walking the navmesh (DetourCrowd), with the controls an
// animal needs: a destination, speed, acceleration, turning speed, stopping
// distance, stop / resume, warp, enable / disable, and the state the game
// polls: path pending and remaining distance.
//
// [SECTION] Contracts
//   - Main thread only; no allocation in update. The agent pool starts
//     small and doubles when full, up to init's maxAgents (DetourCrowd walks
//     its whole pool every update: a pool sized for 1,000 costs a hunt of
//     14 animals 10%). Growing re-seats agents; moving ones re-plan.
//   - `setDestination` projects the point onto the mesh (within 8 m, after
//     clamping it into the mesh's bounds), so an off-mesh or off-map target
//     sends the agent to the nearest reachable point. The path is computed by
//     the next `update`s: until then `pathPending` is true.
//   - Arrival: when what is left of the path is at most max(stoppingDistance,
//     kArrivalTolerance) the agent stops there (it brakes on its own
//     acceleration, so it does not creep the last metre). `remainingDistance`
//     then reads at most the stopping distance; within kArrivalTolerance it
//     reads 0. Without a destination, or when no path exists at all, it is 0.
//   - Unreachable destinations: the agent walks to the nearest reachable
//     point and arrives there (a partial path).
//   - `stop` keeps the path and brakes to a halt; `resume` walks on.
//     Disabling takes the agent out of the crowd (it neither moves nor blocks
//     others); enabling puts it back where it was, without a destination.
//   - Avoidance: each agent has a quality; an agent with no neighbour within
//     12 radii is steered without avoidance sampling that frame, so animals
//     far apart cost no more than path following.
//   - A standing agent (no destination, no velocity) sits out the update
//     when the update would provably leave it where it is: with nobody
//     near it is out of the crowd's walk altogether; inside a herd it stays
//     a neighbour for the others but does no work of its own while none of
//     its neighbours can push it and, when it avoids, none of them moves.
//     Every agent moves exactly as if it had taken part.
//
// [SECTION] Budgets (bench/nav, measured side by side with a bare dtCrowd)
//   update             <= 1.2x a bare DetourCrowd update of the same agents
//   1,000 agents       linear growth from 14 -> 100 -> 1,000

#include <memory>

#include <glm/glm.hpp>

#include "platform/nav/NavMesh.h"
#include "platform/nav/NavTypes.h"

namespace sr::nav {

class NavCrowd {
public:
    static constexpr int kDefaultMaxAgents = 1024;
    static constexpr int kInitialPool = 32;
    static constexpr float kArrivalTolerance = 0.05f;    ///< metres
    static constexpr float kProjectionReach = 8.0f;      ///< metres searched around targets and spawns

    NavCrowd();
    ~NavCrowd();
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;

    /// Binds the crowd to a mesh (kept alive by the crowd). At most
    /// `maxAgents` agents [Limit: 1..65535]; radii must not exceed
    /// `maxAgentRadius` metres.
    Status init(std::shared_ptr<const NavMesh> mesh, int maxAgents = kDefaultMaxAgents, float maxAgentRadius = 2.0f);
    int poolSize() const;   ///< agents the crowd has room for now (grows on demand)
    bool ready() const;
    const NavMesh* mesh() const;

    // --- agents ----------------------------------------------------------------
    /// Adds an agent at the mesh point nearest `position` (within kProjectionReach).
    Status addAgent(const glm::vec3& position, const AgentParams& params, AgentHandle* out);
    Status removeAgent(AgentHandle agent);
    bool isValid(AgentHandle agent) const;
    int agentCount() const;

    Status setParams(AgentHandle agent, const AgentParams& params);
    const AgentParams* params(AgentHandle agent) const;   ///< null when invalid
    Status setSpeed(AgentHandle agent, float metresPerSecond);
    Status setStoppingDistance(AgentHandle agent, float metres);

    Status setDestination(AgentHandle agent, const glm::vec3& target);
    /// Drops the destination: the agent brakes to a halt and has nowhere to go.
    Status resetPath(AgentHandle agent);
    Status stop(AgentHandle agent);
    Status resume(AgentHandle agent);
    /// Moves the agent to the mesh point nearest `position` at once; its path is dropped.
    Status warp(AgentHandle agent, const glm::vec3& position);
    Status setEnabled(AgentHandle agent, bool enabled);
    Status setHeading(AgentHandle agent, float yawDegrees);

    bool pathPending(AgentHandle agent) const;
    bool hasDestination(AgentHandle agent) const;
    bool isStopped(AgentHandle agent) const;
    bool isEnabled(AgentHandle agent) const;
    /// Metres of path left to the destination (see Contracts); 0 when invalid.
    float remainingDistance(AgentHandle agent) const;
    /// !pathPending(agent) && remainingDistance(agent) <= metres, in one look-up.
    bool reachedWithin(AgentHandle agent, float metres) const;
    /// pathPending and reachedWithin(metres) together, in one look-up.
    WalkProgress progress(AgentHandle agent, float metres) const;
    glm::vec3 position(AgentHandle agent) const;       ///< on the mesh, metres
    glm::vec3 velocity(AgentHandle agent) const;       ///< m/s
    glm::vec3 destination(AgentHandle agent) const;    ///< the projected target
    /// Facing about +Y in degrees (0 = +Z, 90 = +X), turning toward the
    /// walking direction at the agent's angular speed.
    float headingDegrees(AgentHandle agent) const;

    // --- simulation ------------------------------------------------------------------
    /// Moves every enabled agent by `seconds` (the frame's scaled delta).
    void update(float seconds);
    /// On by default: standing agents the update would leave where they
    /// are sit it out (see Contracts). Off, every agent takes part in every
    /// update; the agents move the same either way.
    void letStandersSitOut(bool on);
    struct SatOut {
        int alone = 0;     ///< out of the crowd's walk: nobody near
        int inHerd = 0;    ///< a neighbour for others, no work of its own
    };
    SatOut standersSatOut() const;   ///< in the last update

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace sr::nav
