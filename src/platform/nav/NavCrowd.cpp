// NavCrowd's workings: the agent pool over DetourCrowd and each frame's walk
// (the contracts and budgets are in NavCrowd.h).
//
// Index:
//   [SECTION] agent slots  one agent's record, the parameter check, the path left
//   [SECTION] the crowd    the DetourCrowd, its growing pool, filters, points put on the mesh
//   [SECTION] moving       braking, reading back, turning, standers sitting out, distance left
//   [SECTION] set-up       init, adding and removing agents, their parameters
//   [SECTION] controls     speed, destination, stop / resume, warp, enable, heading
//   [SECTION] state        what the game polls: pending, remaining, position, speed, heading
//   [SECTION] update       one step of the crowd
#include "platform/nav/NavCrowd.h"

#include "platform/nav/StandingAgents.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

namespace sr::nav {
namespace {

// [SECTION] agent slots ---------------------------------------------------------------

// Where an agent is in reaching its destination.
enum class Move : std::uint8_t {
    Idle,        // no destination
    Pending,     // path requested, not computed yet
    Following,   // walking the path
    Braking,     // the end is in straight sight: speed set so it stops there
    Arrived,     // stopped at the end (or no path could be had)
};

constexpr int kNone = -1;

struct AgentSlot {
    int crowdIndex = kNone;     // kNone while disabled
    AgentParams params;
    int filter = 0;             // crowd query filter for params.areaMask
    Move move = Move::Idle;
    bool stopped = false;
    bool avoiding = false;      // avoidance sampling on this frame
    bool settled = false;       // stood through a whole crowd update (its corridor is down to where it stands)
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    glm::vec3 destination{0.0f};
    glm::vec3 pathEnd{0.0f};    // where the path ends: the destination, or the nearest reachable point
    float pathLeft = 0.0f;      // the path left as the last update measured it, while pathLeftAt is current
    std::uint64_t pathLeftAt = 0;
    float heading = 0.0f;       // degrees
};

glm::vec3 vec(const float* p) { return {p[0], p[1], p[2]}; }

bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// NaN and infinity fail as well as bad ranges. Speed and stopping distance may be 0, but
// acceleration must be above 0 because steerBraking divides by it, and the radius may not exceed
// the one the crowd was built for.
bool paramsValid(const AgentParams& p, float maxRadius) {
    auto nonNegative = [](float v) { return std::isfinite(v) && v >= 0.0f; };
    return std::isfinite(p.radius) && p.radius > 0.0f && p.radius <= maxRadius && std::isfinite(p.height) &&
           p.height > 0.0f && nonNegative(p.speed) && std::isfinite(p.acceleration) && p.acceleration > 0.0f &&
           std::isfinite(p.angularSpeed) && p.angularSpeed > 0.0f && nonNegative(p.stoppingDistance);
}

// Path left: through the steering corners, then straight on to the path's
// end when the corners do not reach it.
float pathRemaining(const dtCrowdAgent& ag, const glm::vec3& pathEnd) {
    // With one corner 3 m ahead that is not the end, and the path's end 4 m beyond it, the result
    // is 7.
    glm::vec3 at = vec(ag.npos);
    float d = 0.0f;
    for (int i = 0; i < ag.ncorners; ++i) {
        glm::vec3 c = vec(&ag.cornerVerts[i * 3]);
        d += glm::length(c - at);
        at = c;
    }
    // Detour keeps only the next few corners, so on a long path this last leg is a straight line
    // and the sum can fall short of the true length. With no corners it is the whole answer.
    if (ag.ncorners == 0 || !(ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END)) d += glm::length(pathEnd - at);
    return d;
}

float wrapDegrees(float d) {
    // fmod keeps the sign, so −30 stays −30 and the next line lifts it to 330; 370 becomes 10.
    d = std::fmod(d, 360.0f);
    return d < 0.0f ? d + 360.0f : d;
}

}  // namespace

// [SECTION] the crowd -----------------------------------------------------------------

struct NavCrowd::Impl {
    std::shared_ptr<const NavMesh> mesh;
    dtCrowd* crowd = nullptr;
    float maxRadius = 0.0f;
    HandlePool<AgentSlot, AgentTag> slots;
    // Holds slot indices, not crowd indices. enter() and leave() keep it in step with the dtCrowd,
    // so its size is the number of crowd places in use.
    std::vector<int> enabled;        // slots in the crowd, for the per-frame walk
    // Standing agents kept out of a crowd update and their scratch, sized
    // with the pool, so update never allocates.
    StandingAgents standing;
    std::vector<int> standerIndices;      // crowd indices, in `enabled` order
    std::vector<char> standerCandidates;
    bool standersSitOut = true;
    // Entry i is the mask behind crowd filter i. Entries are not removed, and makeCrowd fills a
    // new crowd from this list, so the filter number in a slot stays right after grow().
    AreaMask filterMasks[DT_CROWD_MAX_QUERY_FILTER_TYPE] = {};
    int filterCount = 0;
    int maxAgents = 0;
    // Places in the present dtCrowd, at most maxAgents; grow() raises it.
    int poolSize = 0;
    // Counts accepted updates. Only its low two bits matter, so wrapping round does no harm.
    std::uint32_t frame = 0;

    // Runs before the members are destroyed, so the mesh the crowd points into is still alive
    // here. The pointer is null when init has not filled this Impl, which dtFreeCrowd accepts.
    ~Impl() { dtFreeCrowd(crowd); }

    // A dtCrowd of `size` slots with our avoidance settings and filters.
    dtCrowd* makeCrowd(int size) const {
        dtCrowd* c = dtAllocCrowd();
        if (!c || !c->init(size, maxRadius, mesh->detour())) {
            dtFreeCrowd(c);
            return nullptr;
        }
        // Avoidance qualities Low, Medium, Good, High (velocity samples 11, 21, 45, 67).
        const struct {
            unsigned char divs, rings, depth;
        } qualities[4] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
        for (int i = 0; i < 4; ++i) {
            // Each set starts as a copy of set 0. The first pass changes set 0 itself, which is
            // harmless because the four changed fields are written again for every set.
            dtObstacleAvoidanceParams p = *c->getObstacleAvoidanceParams(0);
            p.velBias = 0.5f;
            p.adaptiveDivs = qualities[i].divs;
            p.adaptiveRings = qualities[i].rings;
            p.adaptiveDepth = qualities[i].depth;
            c->setObstacleAvoidanceParams(i, &p);
        }
        for (int i = 0; i < filterCount; ++i) mesh->fillFilter(filterMasks[i], c->getEditableFilter(i));
        return c;
    }

    // Moves every agent into a crowd twice the size. Walkers keep their
    // speed and re-plan to their destination.
    bool grow() {
        // A pool of 64 with a limit of 100 grows to 100, not 128. The caller must have checked
        // that poolSize is below maxAgents, as enter() does, or the size would not rise.
        int size = std::min(poolSize * 2, maxAgents);
        // Built before anything is moved, so a failed allocation leaves the old crowd and every
        // slot as they were.
        dtCrowd* bigger = makeCrowd(size);
        if (!bigger) return false;
        for (int i : enabled) {
            AgentSlot& s = slots.at(std::uint32_t(i));
            const dtCrowdAgent* old = crowd->getAgent(s.crowdIndex);
            dtCrowdAgentParams p = crowdParams(s);
            int ci = bigger->addAgent(old->npos, &p);
            // addAgent starts an agent at rest; without this copy every walker would halt for a
            // moment when the crowd grows.
            dtVcopy(bigger->getEditableAgent(ci)->vel, old->vel);
            s.crowdIndex = ci;
            s.settled = false;   // a fresh corridor
            // Path requests belong to the old crowd, so each unfinished move is asked for again
            // and pathPending turns true once more. Idle and Arrived agents have nothing to carry
            // over.
            if (s.move == Move::Pending || s.move == Move::Following || s.move == Move::Braking) {
                dtPolyRef ref = 0;
                float nearest[3];
                const float reach[3] = {kProjectionReach, 2.0f * kProjectionReach, kProjectionReach};
                bigger->getNavMeshQuery()->findNearestPoly(&s.destination.x, reach, bigger->getFilter(s.filter), &ref,
                                                           nearest);
                if (ref) {
                    bigger->requestMoveTarget(ci, ref, nearest);
                    s.move = Move::Pending;
                } else {
                    s.move = Move::Arrived;
                }
            }
        }
        // Freed only after the loop, which reads each agent's position and velocity out of the old
        // crowd.
        dtFreeCrowd(crowd);
        crowd = bigger;
        poolSize = size;
        reserveScratch();
        return true;
    }

    void reserveScratch() {
        standing.reserve(std::size_t(poolSize));
        standerIndices.reserve(std::size_t(poolSize));
        standerCandidates.reserve(std::size_t(poolSize));
    }

    // Every change to the crowd (an update, or a call that may change an
    // agent) starts a new revision: what an update measured of an agent
    // holds until then. The game asks each walking animal's path left every
    // frame; the update has just measured it.
    std::uint64_t revision = 1;
    AgentSlot* get(AgentHandle h) {
        ++revision;
        return slots.get(h);
    }
    const AgentSlot* get(AgentHandle h) const { return slots.get(h); }

    // The crowd has 16 query filters; agents share one per distinct area mask.
    int filterFor(AreaMask mask) {
        // A mask keeps its filter for the life of the crowd, even after its agents are gone.
        // Filter 0 is taken by kAllAreas in init, which leaves fifteen for other masks.
        for (int i = 0; i < filterCount; ++i)
            if (filterMasks[i] == mask) return i;
        if (filterCount == DT_CROWD_MAX_QUERY_FILTER_TYPE) return 0;   // full: walk every area
        int i = filterCount++;
        filterMasks[i] = mask;
        mesh->fillFilter(mask, crowd->getEditableFilter(i));
        return i;
    }

    // The mesh point nearest `p` for this filter, searching kProjectionReach
    // around it after clamping it into the mesh's bounds.
    bool project(const glm::vec3& p, int filter, dtPolyRef* ref, glm::vec3* out) const {
        glm::vec3 lo = mesh->boundsMin(), hi = mesh->boundsMax();
        // A point far outside is first brought to the edge of the bounds, so a target well past
        // the border can still find the mesh there instead of failing the search.
        float q[3] = {std::clamp(p.x, lo.x, hi.x), std::clamp(p.y, lo.y, hi.y), std::clamp(p.z, lo.z, hi.z)};
        const float reach[3] = {kProjectionReach, 2.0f * kProjectionReach, kProjectionReach};
        float nearest[3];
        *ref = 0;
        // The reference was cleared above, and Detour leaves it 0 when the search box holds no
        // polygon this filter accepts. That is the one sign of failure read here.
        crowd->getNavMeshQuery()->findNearestPoly(q, reach, crowd->getFilter(filter), ref, nearest);
        if (*ref == 0) return false;
        *out = vec(nearest);
        return true;
    }

    dtCrowdAgentParams crowdParams(const AgentSlot& s) const {
        const AgentParams& p = s.params;
        dtCrowdAgentParams c{};
        c.radius = p.radius;
        c.height = p.height;
        c.maxAcceleration = p.acceleration;
        c.maxSpeed = s.stopped ? 0.0f : p.speed;   // stopped: the path stays, the legs do not
        // Both ranges scale with the agent: a radius of 0.5 m looks for neighbours within 6 m and
        // shortens its path within 15 m.
        c.collisionQueryRange = p.radius * 12.0f;
        c.pathOptimizationRange = p.radius * 30.0f;
        c.separationWeight = 2.0f;
        // DT_CROWD_OPTIMIZE_VIS is switched on per frame by update() (see there).
        c.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION;
        if (s.avoiding) c.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
        // Quality q uses set q − 1 of the four made in makeCrowd. The max keeps a 0 from wrapping
        // to 255 in the unsigned char.
        c.obstacleAvoidanceType = (unsigned char)std::max(0, int(p.avoidance) - 1);
        c.queryFilterType = (unsigned char)s.filter;
        c.userData = nullptr;
        return c;
    }

    // Skips a disabled agent without losing the change, since enter() builds its parameters from
    // the slot. The push replaces every flag, including the one update() toggles, which update()
    // sets again before the crowd next moves.
    void pushParams(const AgentSlot& s) {
        if (s.crowdIndex == kNone) return;
        dtCrowdAgentParams c = crowdParams(s);
        crowd->updateAgentParameters(s.crowdIndex, &c);
    }

    // Puts a slot into the crowd at `position` (already on the mesh).
    bool enter(AgentSlot& s, int slotIndex, const glm::vec3& position) {
        // A full crowd grows only while it is below maxAgents. At the limit, or when growing
        // fails, the slot stays outside the crowd and the caller must deal with it.
        if (int(enabled.size()) >= poolSize && (poolSize >= maxAgents || !grow())) return false;
        dtCrowdAgentParams c = crowdParams(s);
        int ci = crowd->addAgent(&position.x, &c);
        if (ci < 0) return false;
        s.crowdIndex = ci;
        // addAgent may shift the point as it seats the agent, so the position is read back from
        // the crowd.
        s.position = vec(crowd->getAgent(ci)->npos);
        s.velocity = glm::vec3(0.0f);
        // Entering forgets any earlier move, which is how a warp drops its path.
        s.move = Move::Idle;
        s.settled = false;
        enabled.push_back(slotIndex);
        return true;
    }

    // Leaves the move state alone: setEnabled sets it to Idle itself, and warp relies on enter()
    // for that.
    void leave(AgentSlot& s, int slotIndex) {
        if (s.crowdIndex == kNone) return;
        crowd->removeAgent(s.crowdIndex);
        s.crowdIndex = kNone;
        s.velocity = glm::vec3(0.0f);
        // Shifts the entries behind it, so this must not be called from inside a loop over
        // `enabled`.
        std::erase(enabled, slotIndex);
    }

    // [SECTION] moving ----------------------------------------------------------------

    float arriveDistance(const AgentSlot& s) const { return std::max(s.params.stoppingDistance, kArrivalTolerance); }

    void arrive(AgentSlot& s) {
        crowd->resetMoveTarget(s.crowdIndex);   // brakes on its acceleration from here
        s.move = Move::Arrived;
    }

    // Nowhere to go: the move is over where the agent stands.
    void giveUp(AgentSlot& s) {
        if (s.crowdIndex != kNone) crowd->resetMoveTarget(s.crowdIndex);
        // Pulling the path's end to the agent makes the remaining distance 0, so a caller waiting
        // for arrival goes on instead of waiting for ever.
        s.pathEnd = s.position;
        s.move = Move::Arrived;
    }

    // Before the crowd moves: agents whose end is in straight sight brake
    // toward it at their own acceleration, v = sqrt(2·a·d), instead of the
    // crowd's proportional slow-down (which creeps the last metre for seconds).
    void steerBraking(AgentSlot& s) {
        const dtCrowdAgent* ag = crowd->getAgent(s.crowdIndex);
        if (s.move == Move::Following) {
            // Detour goes on steering until the path is valid and its only corner is the end.
            // Braking earlier would head straight for the end and cut across the bends.
            if (ag->targetState != DT_CROWDAGENT_TARGET_VALID || ag->ncorners != 1 ||
                !(ag->cornerFlags[0] & DT_STRAIGHTPATH_END))
                return;
            glm::vec3 end = vec(ag->cornerVerts);
            float v = s.params.speed;
            float left = glm::length(end - vec(ag->npos)) - s.params.stoppingDistance;
            // v²/2a is the room needed to stop. At 3.5 m/s and 8 m/s² that is about 0.77 m, so
            // with a radius of 0.5 m the floor of two radii wins and braking starts 1 m before the
            // stopping point.
            if (left > std::max(2.0f * s.params.radius, v * v / (2.0f * s.params.acceleration))) return;
            s.pathEnd = end;
            s.move = Move::Braking;
        }
        // An agent that has just switched falls through to here, so its first braking speed is set
        // in the same frame.
        if (s.move != Move::Braking) return;
        glm::vec3 toEnd = s.pathEnd - vec(ag->npos);
        float d = glm::length(toEnd);
        // At 8 m/s², 4 m left allows 8 m/s, capped to the agent's speed, and 0.25 m left allows 2
        // m/s. A stopped agent asks for 0 but stays Braking, so resume() carries on toward the
        // same end.
        float v = s.stopped ? 0.0f
                            : std::min(s.params.speed, std::sqrt(2.0f * s.params.acceleration *
                                                                 std::max(0.0f, d - s.params.stoppingDistance)));
        // Almost on the end there is no usable direction, and dividing by d would blow up.
        glm::vec3 vel = d > 1e-4f ? toEnd * (v / d) : glm::vec3(0.0f);
        // This replaces Detour's path target with a plain velocity, so it must be renewed each
        // frame as the allowed speed falls. It is also why the Braking case in afterMove does not
        // look at the target state.
        crowd->requestMoveVelocity(s.crowdIndex, &vel.x);
    }

    // After the crowd moved: read back, turn, and see whether the move is over.
    void afterMove(AgentSlot& s, float dt) {
        const dtCrowdAgent* ag = crowd->getAgent(s.crowdIndex);
        s.position = vec(ag->npos);
        s.velocity = vec(ag->vel);
        turn(s, dt);
        const unsigned char ts = ag->targetState;
        switch (s.move) {
            case Move::Pending:
                if (ts == DT_CROWDAGENT_TARGET_VALID) {
                    s.move = Move::Following;
                    s.pathEnd = vec(ag->corridor.getTarget());
                } else if (ts == DT_CROWDAGENT_TARGET_FAILED || ts == DT_CROWDAGENT_TARGET_NONE) {
                    giveUp(s);
                }
                break;
            case Move::Following:
                if (ts == DT_CROWDAGENT_TARGET_FAILED || ts == DT_CROWDAGENT_TARGET_NONE) {
                    giveUp(s);
                    break;
                }
                if (ts != DT_CROWDAGENT_TARGET_VALID) break;   // replanning
                s.pathEnd = vec(ag->corridor.getTarget());
                s.pathLeft = pathRemaining(*ag, s.pathEnd);
                s.pathLeftAt = revision;
                if (s.pathLeft <= arriveDistance(s)) arrive(s);
                break;
            case Move::Braking:
                if (glm::length(s.pathEnd - s.position) <= arriveDistance(s)) arrive(s);
                break;
            case Move::Idle:
            case Move::Arrived: break;
        }
        // Avoidance only where there is someone to avoid (decided on this
        // frame's neighbours, used from the next frame on).
        bool wantAvoid = s.params.avoidance != AvoidanceQuality::None && ag->nneis > 0;
        if (wantAvoid != s.avoiding) {
            s.avoiding = wantAvoid;
            pushParams(s);
        }
    }

    // Standing agents out of the crowd's work (StandingAgents.h): those
    // that stood at the start of the previous update too, so their corridor
    // and boundary are already where they stand.
    void takeOutStanders(float dt) {
        standerIndices.clear();
        standerCandidates.clear();
        for (int i : enabled) {
            AgentSlot& s = slots.at(std::uint32_t(i));
            const bool still = StandingAgents::standsStill(*crowd->getAgent(s.crowdIndex));
            standerIndices.push_back(s.crowdIndex);
            // `settled` still holds the previous update's answer here. Storing the new one first
            // would take an agent out in the very frame it comes to rest.
            standerCandidates.push_back(char(still && s.settled && standersSitOut));
            // Recorded even while sitting out is switched off, so switching it on again works from
            // the next update.
            s.settled = still;
        }
        // The two lists run in parallel: entry k of both speaks of the same agent.
        standing.takeOut(*crowd, standerIndices, standerCandidates, maxRadius, dt);
    }

    static void turn(AgentSlot& s, float dt) {
        // Height is left out, and the limit is a squared speed: below 0.1 m/s the direction is too
        // unsteady to face.
        float flat = s.velocity.x * s.velocity.x + s.velocity.z * s.velocity.z;
        if (flat < 0.01f) return;   // standing: keep facing
        // With x first, 0 degrees faces +z and 90 faces +x.
        float target = glm::degrees(std::atan2(s.velocity.x, s.velocity.z));
        // Takes the short way round: from heading 350 to target 10 the sum is −160, wrapped to
        // 200, which leaves +20 rather than −340.
        float diff = wrapDegrees(target - s.heading + 180.0f) - 180.0f;
        float step = s.params.angularSpeed * dt;
        // At 120 degrees per second and a 0.02 s step the heading moves at most 2.4 degrees, and
        // the clamp also keeps it from passing the target.
        s.heading = wrapDegrees(s.heading + std::clamp(diff, -step, step));
    }

    float remaining(const AgentSlot& s) const {
        float d = 0.0f;
        switch (s.move) {
            case Move::Idle: return 0.0f;
            case Move::Pending: d = glm::length(s.destination - s.position); break;
            case Move::Following:
                d = s.crowdIndex == kNone       ? glm::length(s.pathEnd - s.position)
                    : s.pathLeftAt == revision ? s.pathLeft
                                               : pathRemaining(*crowd->getAgent(s.crowdIndex), s.pathEnd);
                break;
            case Move::Braking:
            case Move::Arrived: d = glm::length(s.pathEnd - s.position); break;
        }
        return d <= kArrivalTolerance ? 0.0f : d;
    }
};

// [SECTION] set-up --------------------------------------------------------------------

NavCrowd::NavCrowd() : impl_(std::make_unique<Impl>()) {}
// Defaulted here, where Impl is a complete type, because unique_ptr needs that to delete it.
NavCrowd::~NavCrowd() = default;

Status NavCrowd::init(std::shared_ptr<const NavMesh> mesh, int maxAgents, float maxAgentRadius) {
    if (!mesh || maxAgents < 1 || maxAgents > 65535 || !std::isfinite(maxAgentRadius) || maxAgentRadius <= 0.0f)
        return Status::InvalidParam;
    // Built apart and swapped in last: a failed init leaves the earlier crowd working, while a
    // successful one discards the earlier agents.
    auto fresh = std::make_unique<Impl>();
    fresh->mesh = std::move(mesh);
    fresh->maxRadius = maxAgentRadius;
    fresh->maxAgents = maxAgents;
    // Must come before makeCrowd, which fills the crowd's filters from this list.
    fresh->filterMasks[0] = kAllAreas;   // filter 0: every area
    fresh->filterCount = 1;
    fresh->poolSize = std::min(maxAgents, kInitialPool);
    fresh->crowd = fresh->makeCrowd(fresh->poolSize);
    if (!fresh->crowd) return Status::BuildFailed;
    // The handle pool takes its full size at once; only the dtCrowd starts small and grows.
    fresh->slots.setCapacity(std::uint32_t(maxAgents));
    fresh->slots.reserve(std::size_t(maxAgents));
    fresh->enabled.reserve(std::size_t(maxAgents));
    fresh->reserveScratch();
    impl_ = std::move(fresh);
    return Status::Ok;
}

bool NavCrowd::ready() const { return impl_->crowd != nullptr; }
int NavCrowd::poolSize() const { return impl_->poolSize; }
const NavMesh* NavCrowd::mesh() const { return impl_->mesh.get(); }

Status NavCrowd::addAgent(const glm::vec3& position, const AgentParams& params, AgentHandle* out) {
    if (out) *out = {};
    Impl& m = *impl_;
    ++m.revision;   // growing the pool re-seats the others
    if (!m.crowd) return Status::NotReady;
    if (!finite(position) || !paramsValid(params, m.maxRadius)) return Status::InvalidParam;
    if (m.slots.full()) return Status::PoolFull;
    AgentSlot probe;
    probe.params = params;
    probe.filter = m.filterFor(params.areaMask);
    dtPolyRef ref;
    glm::vec3 onMesh;
    if (!m.project(position, probe.filter, &ref, &onMesh)) return Status::NotFound;

    AgentHandle handle;
    if (m.slots.add(probe, &handle) != PoolStatus::Ok) return Status::PoolFull;
    if (!m.enter(*m.get(handle), int(handle.index), onMesh)) {
        m.slots.remove(handle);
        return Status::PoolFull;
    }
    if (out) *out = handle;
    return Status::Ok;
}

Status NavCrowd::removeAgent(AgentHandle h) {
    AgentSlot* s = impl_->get(h);
    if (!s) return Status::InvalidHandle;
    // Must come first: the crowd index is in the slot, and without it the agent could not be taken
    // out of the crowd.
    impl_->leave(*s, int(h.index));
    impl_->slots.remove(h);
    return Status::Ok;
}

bool NavCrowd::isValid(AgentHandle h) const { return std::as_const(*impl_).get(h) != nullptr; }
int NavCrowd::agentCount() const { return int(impl_->slots.size()); }

Status NavCrowd::setParams(AgentHandle h, const AgentParams& params) {
    AgentSlot* s = impl_->get(h);
    if (!s) return Status::InvalidHandle;
    // One bad value refuses the whole set, and the agent keeps its former parameters.
    if (!paramsValid(params, impl_->maxRadius)) return Status::InvalidParam;
    s->params = params;
    s->filter = impl_->filterFor(params.areaMask);
    s->settled = false;   // a new filter may make the crowd rebuild its boundary
    impl_->pushParams(*s);
    return Status::Ok;
}

const AgentParams* NavCrowd::params(AgentHandle h) const {
    const AgentSlot* s = std::as_const(*impl_).get(h);
    return s ? &s->params : nullptr;
}

// [SECTION] controls ------------------------------------------------------------------

Status NavCrowd::setSpeed(AgentHandle h, float metresPerSecond) {
    AgentSlot* s = impl_->get(h);
    if (!s) return Status::InvalidHandle;
    if (!std::isfinite(metresPerSecond) || metresPerSecond < 0.0f) return Status::InvalidParam;
    if (s->params.speed == metresPerSecond) return Status::Ok;   // set every frame by callers: cheap when unchanged
    s->params.speed = metresPerSecond;
    impl_->pushParams(*s);
    return Status::Ok;
}

Status NavCrowd::setStoppingDistance(AgentHandle h, float metres) {
    AgentSlot* s = impl_->get(h);
    if (!s) return Status::InvalidHandle;
    if (!std::isfinite(metres) || metres < 0.0f) return Status::InvalidParam;
    // Needs no push: the crowd does not know this value, and the braking and arrival checks read
    // it from the slot each frame.
    s->params.stoppingDistance = metres;
    return Status::Ok;
}

Status NavCrowd::setDestination(AgentHandle h, const glm::vec3& target) {
    AgentSlot* s = impl_->get(h);
    if (!s) return Status::InvalidHandle;
    if (!finite(target)) return Status::InvalidParam;
    if (s->crowdIndex == kNone) return Status::NotReady;
    dtPolyRef ref;
    glm::vec3 onMesh;
    if (!impl_->project(target, s->filter, &ref, &onMesh)) {
        // An unreachable target also ends the present move, so the agent does not walk on to its
        // old destination.
        impl_->giveUp(*s);
        return Status::NotFound;
    }
    impl_->crowd->requestMoveTarget(s->crowdIndex, ref, &onMesh.x);
    // The projected point is stored, so destination() may differ from the target that was passed
    // in.
    s->destination = onMesh;
    s->pathEnd = onMesh;
    s->move = Move::Pending;
    return Status::Ok;
}

Status NavCrowd::resetPath(AgentHandle h) {
    AgentSlot* s = impl_->get(h);
    if (!s) return Status::InvalidHandle;
    // A disabled agent has no crowd entry to clear, but its move is still set to Idle.
    if (s->crowdIndex != kNone) impl_->crowd->resetMoveTarget(s->crowdIndex);
    s->move = Move::Idle;
    return Status::Ok;
}

Status NavCrowd::stop(AgentHandle h) {
    AgentSlot* s = impl_->get(h);
    if (!s) return Status::InvalidHandle;
    if (s->stopped) return Status::Ok;
    // Only the speed drops to 0; the move state and the path stay for resume().
    s->stopped = true;
    impl_->pushParams(*s);
    return Status::Ok;
}

Status NavCrowd::resume(AgentHandle h) {
    AgentSlot* s = impl_->get(h);
    if (!s) return Status::InvalidHandle;
    if (!s->stopped) return Status::Ok;
    s->stopped = false;
    impl_->pushParams(*s);
    return Status::Ok;
}

Status NavCrowd::warp(AgentHandle h, const glm::vec3& position) {
    AgentSlot* s = impl_->get(h);
    if (!s) return Status::InvalidHandle;
    if (!finite(position)) return Status::InvalidParam;
    dtPolyRef ref;
    glm::vec3 onMesh;
    if (!impl_->project(position, s->filter, &ref, &onMesh)) return Status::NotFound;
    if (s->crowdIndex == kNone) {   // disabled: it reappears there when enabled
        s->position = onMesh;
        s->move = Move::Idle;
        return Status::Ok;
    }
    // Leaving first frees the place that enter() takes again, so a warp does not make the crowd
    // grow. Heading and stopped flag stay in the slot.
    impl_->leave(*s, int(h.index));
    if (!impl_->enter(*s, int(h.index), onMesh)) return Status::PoolFull;
    return Status::Ok;
}

Status NavCrowd::setEnabled(AgentHandle h, bool enable) {
    AgentSlot* s = impl_->get(h);
    if (!s) return Status::InvalidHandle;
    if (enable == (s->crowdIndex != kNone)) return Status::Ok;
    if (!enable) {
        impl_->leave(*s, int(h.index));
        // Disabling forgets the destination: after enabling, the agent stands idle until it is
        // given a new one.
        s->move = Move::Idle;
        return Status::Ok;
    }
    dtPolyRef ref;
    glm::vec3 onMesh;
    // The stored position may have been set by a warp while disabled, and its polygon is looked up
    // afresh for the present filter.
    if (!impl_->project(s->position, s->filter, &ref, &onMesh)) return Status::NotFound;
    return impl_->enter(*s, int(h.index), onMesh) ? Status::Ok : Status::PoolFull;
}

Status NavCrowd::setHeading(AgentHandle h, float yawDegrees) {
    AgentSlot* s = impl_->get(h);
    if (!s) return Status::InvalidHandle;
    if (!std::isfinite(yawDegrees)) return Status::InvalidParam;
    s->heading = wrapDegrees(yawDegrees);
    return Status::Ok;
}

// [SECTION] state ---------------------------------------------------------------------

bool NavCrowd::pathPending(AgentHandle h) const {
    const AgentSlot* s = std::as_const(*impl_).get(h);
    return s && s->move == Move::Pending;
}

bool NavCrowd::hasDestination(AgentHandle h) const {
    const AgentSlot* s = std::as_const(*impl_).get(h);
    return s && s->move != Move::Idle;
}

bool NavCrowd::isStopped(AgentHandle h) const {
    const AgentSlot* s = std::as_const(*impl_).get(h);
    return s && s->stopped;
}

bool NavCrowd::isEnabled(AgentHandle h) const {
    const AgentSlot* s = std::as_const(*impl_).get(h);
    return s && s->crowdIndex != kNone;
}

float NavCrowd::remainingDistance(AgentHandle h) const {
    const AgentSlot* s = std::as_const(*impl_).get(h);
    return s ? std::as_const(*impl_).remaining(*s) : 0.0f;
}

bool NavCrowd::reachedWithin(AgentHandle h, float metres) const {
    const AgentSlot* s = std::as_const(*impl_).get(h);
    if (!s) return 0.0f <= metres;
    return s->move != Move::Pending && std::as_const(*impl_).remaining(*s) <= metres;
}

WalkProgress NavCrowd::progress(AgentHandle h, float metres) const {
    const AgentSlot* s = std::as_const(*impl_).get(h);
    if (!s) return 0.0f <= metres ? WalkProgress::Reached : WalkProgress::UnderWay;
    if (s->move == Move::Pending) return WalkProgress::Pending;
    return impl_->remaining(*s) <= metres ? WalkProgress::Reached : WalkProgress::UnderWay;
}

glm::vec3 NavCrowd::position(AgentHandle h) const {
    const AgentSlot* s = std::as_const(*impl_).get(h);
    return s ? s->position : glm::vec3(0.0f);
}

glm::vec3 NavCrowd::velocity(AgentHandle h) const {
    const AgentSlot* s = std::as_const(*impl_).get(h);
    return s ? s->velocity : glm::vec3(0.0f);
}

glm::vec3 NavCrowd::destination(AgentHandle h) const {
    const AgentSlot* s = std::as_const(*impl_).get(h);
    return s ? s->destination : glm::vec3(0.0f);
}

float NavCrowd::headingDegrees(AgentHandle h) const {
    const AgentSlot* s = std::as_const(*impl_).get(h);
    return s ? s->heading : 0.0f;
}

void NavCrowd::letStandersSitOut(bool on) { impl_->standersSitOut = on; }

NavCrowd::SatOut NavCrowd::standersSatOut() const {
    return {impl_->standing.parkedCount(), impl_->standing.heldCount()};
}

// [SECTION] update --------------------------------------------------------------------

void NavCrowd::update(float seconds) {
    Impl& m = *impl_;
    if (!m.crowd || !std::isfinite(seconds) || seconds <= 0.0f) return;
    ++m.frame;
    ++m.revision;
    for (int i : m.enabled) {
        AgentSlot& s = m.slots.at(std::uint32_t(i));
        m.steerBraking(s);
        // Shortcutting the path by sight is a navmesh ray cast per agent per
        // frame, about a tenth of the crowd's cost; every fourth frame (agents
        // staggered) finds the same shortcuts 50 ms later at most.
        unsigned char& flags = m.crowd->getEditableAgent(s.crowdIndex)->params.updateFlags;
        if (((m.frame + std::uint32_t(i)) & 3u) == 0) flags |= DT_CROWD_OPTIMIZE_VIS;
        else flags &= (unsigned char)~DT_CROWD_OPTIMIZE_VIS;
    }
    m.takeOutStanders(seconds);
    m.crowd->update(seconds, nullptr);
    m.standing.putBack(*m.crowd);
    for (int i : m.enabled) m.afterMove(m.slots.at(std::uint32_t(i)), seconds);
}

}  // namespace sr::nav
