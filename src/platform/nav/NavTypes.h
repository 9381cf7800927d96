#pragma once
// The small value types of the navigation layer: status codes, areas and
// area masks, the sampling result, agent handles and agent settings. No
// Recast/Detour types appear here: game code may include this header.
//
// Units: metres, seconds, degrees; world Y up, +Z forward.

#include <cstdint>

#include <glm/glm.hpp>

#include "platform/core/HandlePool.h"

namespace sr::nav {

// [SECTION] Status ---------------------------------------------------------------

enum class Status : std::uint8_t {
    Ok = 0,
    InvalidParam,     ///< a size or position out of range or not finite
    InvalidHandle,    ///< the agent was never added or is gone
    PoolFull,         ///< the crowd's fixed agent pool is exhausted
    NotFound,         ///< no navmesh polygon near enough to the point
    BuildFailed,      ///< Recast could not build a tile (out of memory, bad input)
    NotReady,         ///< the crowd has no navmesh yet
};

inline constexpr bool succeeded(Status s) { return s == Status::Ok; }
const char* toString(Status s);

// [SECTION] Areas ---------------------------------------------------------------------

/// Navigation areas: 16 of them (a polygon's area selects its cost and the
/// bit that area masks test). An area mask is a set of areas, bit i = area i.
using AreaMask = std::int32_t;

inline constexpr int kAreaCount = 16;
inline constexpr int kWalkableArea = 0;      ///< open ground: what the terrain is
inline constexpr int kNotWalkableArea = 1;   ///< carved out of the mesh (obstacles)
inline constexpr int kJumpArea = 2;
inline constexpr AreaMask kAllAreas = -1;    ///< every area (the usual "-1" mask)

inline constexpr AreaMask areaBit(int area) {
    return (area >= 0 && area < kAreaCount) ? AreaMask(1) << area : 0;
}

/// Result of sampling the navmesh near a point.
///
/// When nothing is found, `position` is the query point itself, unchanged
/// (finite whenever the query was): a caller that uses it as a destination
/// sends the agent toward the nearest reachable point (NavCrowd projects
/// destinations onto the mesh), never to infinity.
struct SampleResult {
    bool found = false;
    glm::vec3 position{0.0f};   ///< on the mesh when found, else the query point
    float distance = 0.0f;      ///< metres from the query point; 0 when not found
    int area = -1;              ///< area of the polygon found, -1 when not found
};

// [SECTION] Agents --------------------------------------------------------------------

/// A crowd agent: slot index plus generation (platform/core/HandlePool.h);
/// a removed agent's handle never reaches its slot's next agent.
using AgentHandle = Handle<struct AgentTag>;

/// How carefully an agent steers around its neighbours. The crowd switches
/// avoidance off for an agent with no neighbour in range, whatever its
/// quality, so animals far apart pay nothing for it.
enum class AvoidanceQuality : std::uint8_t {
    None,     ///< walks through others (still separated by collision)
    Low,      ///< 11 velocity samples
    Medium,   ///< 21 samples
    Good,     ///< 45 samples
    High,     ///< 67 samples
};

/// Where an agent's move stands, against a stopping distance.
enum class WalkProgress : std::uint8_t {
    Pending,    ///< its path is still being computed
    Reached,    ///< within the stopping distance of its end (or nowhere to go)
    UnderWay,   ///< walking, farther than that from its end
};

struct AgentParams {
    float radius = 0.5f;             ///< metres [Limit: 0 < radius <= the crowd's maxAgentRadius]
    float height = 2.0f;             ///< metres [Limit: > 0]
    float speed = 3.5f;              ///< top speed, m/s [Limit: >= 0]
    float acceleration = 8.0f;       ///< m/s² [Limit: > 0]
    float angularSpeed = 120.0f;     ///< how fast the heading turns, degrees/s [Limit: > 0]
    float stoppingDistance = 0.0f;   ///< stops this far from the destination, metres [Limit: >= 0]
    AvoidanceQuality avoidance = AvoidanceQuality::Low;
    AreaMask areaMask = kAllAreas;   ///< areas the agent may walk on
};

}  // namespace sr::nav
