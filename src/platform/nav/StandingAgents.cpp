#include "platform/nav/StandingAgents.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include <DetourCommon.h>
#include <DetourCrowd.h>

namespace sr::nav {
namespace {

// DetourCrowd's own constants, repeated here because the proof leans on them.
constexpr float kBoundaryUpdateShare = 0.25f;   // boundary rebuilt past this share of the query range
constexpr int kGridQueryCap = 32;               // ids one neighbour query gathers at most
constexpr int kMaxNeighbours = DT_CROWDAGENT_MAX_NEIGHBOURS;
constexpr float kPushShare = 0.35f;             // a collision pass moves an agent at most this × the two radii
constexpr int kPushPassesBefore = 3;            // passes that can move a neighbour before the last one reads it
constexpr float kSampleSlack = 0.001f;          // avoidance accepts samples this far past the desired speed
constexpr std::size_t kSmallCrowd = 48;         // up to this many, neighbours are found without the grid

// Our margins: rounding in DetourCrowd's sums never reaches them.
constexpr float kSlack = 0.001f;                // metres
constexpr float kEdgeShare = 1e-3f;             // of a squared range: "on the edge", decided by neither side

bool isZero(const float* v) { return v[0] == 0.0f && v[1] == 0.0f && v[2] == 0.0f; }

std::int32_t cellOf(float v, float cell) { return std::int32_t(std::floor(v / cell)); }

// The fastest the update can make the agent go: integration moves the
// velocity toward the new one, which is the desired velocity (at most the
// desired speed) or an avoidance sample (at most that speed plus a hair).
float speedBound(const dtCrowdAgent& ag) {
    float v = std::max({dtVlen(ag.vel), ag.params.maxSpeed, ag.desiredSpeed});
    if (ag.targetState == DT_CROWDAGENT_TARGET_VELOCITY) v = std::max(v, dtVlen(ag.targetPos));
    return v + 2.0f * kSampleSlack;
}

bool boundaryDue(const dtCrowdAgent& ag) {
    const float limit = ag.params.collisionQueryRange * kBoundaryUpdateShare * 0.9f;
    return dtVdist2DSqr(ag.npos, ag.boundary.getCenter()) > limit * limit;
}

}  // namespace

bool StandingAgents::standsStill(const dtCrowdAgent& ag) {
    return ag.state == DT_CROWDAGENT_STATE_WALKING && ag.targetState == DT_CROWDAGENT_TARGET_NONE && isZero(ag.vel) &&
           isZero(ag.dvel);
}

void StandingAgents::reserve(std::size_t agents) {
    near_.reserve(agents);
    flatX_.reserve(agents);
    flatZ_.reserve(agents);
    nearCandidates_.reserve(agents);
    holding_.reserve(agents);
    neighbourCount_.reserve(agents);
    gridNext_.reserve(agents);
    nearby_.reserve(agents * std::size_t(kGridQueryCap));
    gridHeads_.reserve(std::bit_ceil(std::max<std::size_t>(2 * agents, 1)));
    parked_.reserve(agents);
    held_.reserve(agents);
}

void StandingAgents::gather(dtCrowd& crowd, const std::vector<int>& crowdIndices, float dt) {
    near_.clear();
    flatX_.clear();
    flatZ_.clear();
    largestRadius_ = 0.0f;
    for (int ci : crowdIndices) {
        const dtCrowdAgent& ag = *crowd.getAgent(ci);
        near_.push_back({ci, ag.npos[0], ag.npos[1], ag.npos[2], ag.params.radius, ag.params.height,
                         ag.params.collisionQueryRange, speedBound(ag)});
        flatX_.push_back(ag.npos[0]);
        flatZ_.push_back(ag.npos[2]);
        largestRadius_ = std::max(largestRadius_, ag.params.radius);
    }
    for (Near& n : near_) {
        const float speed = n.moveBound;
        const float push = std::max(kPushShare * (n.radius + largestRadius_), 0.01f * speed);
        n.moveBound = speed * dt + float(kPushPassesBefore) * push + kSlack;
    }
}

void StandingAgents::buildGrid(float cell) {
    cell_ = cell;
    gridHeads_.clear();
    if (near_.size() <= kSmallCrowd) return;   // a walk over all of them is quicker
    gridHeads_.assign(std::bit_ceil(2 * near_.size()), -1);
    gridNext_.assign(near_.size(), -1);
    for (std::size_t k = 0; k < near_.size(); ++k) {
        int& head = gridHeads_[bucket(cellOf(near_[k].x, cell), cellOf(near_[k].z, cell))];
        gridNext_[k] = head;
        head = int(k);
    }
}

std::size_t StandingAgents::bucket(std::int32_t cx, std::int32_t cz) const {
    return std::size_t(std::uint32_t(cx) * 73856093u ^ std::uint32_t(cz) * 19349663u) & (gridHeads_.size() - 1);
}

// Every other agent within `reach` of agent `self` on both axes (reach at most a grid cell).
void StandingAgents::listNear(std::size_t self, float reach) {
    const Near& p = near_[self];
    auto consider = [&](std::size_t j) {
        if (j == self) return;
        const Near& q = near_[j];
        if (std::fabs(q.x - p.x) < reach && std::fabs(q.z - p.z) < reach) nearby_.push_back(std::uint32_t(j));
    };
    if (gridHeads_.empty()) {
        // A tight walk over the flat positions: the common case, a hunt's few dozen agents.
        const float px = p.x, pz = p.z;
        const std::size_t n = flatX_.size();
        for (std::size_t j = 0; j < n; ++j)
            if (std::fabs(flatX_[j] - px) < reach && std::fabs(flatZ_[j] - pz) < reach && j != self)
                nearby_.push_back(std::uint32_t(j));
        return;
    }
    // The 3 × 3 cells around it; two cells hashed to one bucket are walked once.
    const std::int32_t cx = cellOf(p.x, cell_), cz = cellOf(p.z, cell_);
    std::size_t walked[9];
    int nWalked = 0;
    for (std::int32_t dz = -1; dz <= 1; ++dz)
        for (std::int32_t dx = -1; dx <= 1; ++dx) {
            const std::size_t b = bucket(cx + dx, cz + dz);
            if (std::find(walked, walked + nWalked, b) != walked + nWalked) continue;
            walked[nWalked++] = b;
            for (int j = gridHeads_[b]; j >= 0; j = gridNext_[std::size_t(j)]) consider(std::size_t(j));
        }
}

// The conditions that do not depend on which others are held: few enough
// around and the neighbour count known. `neighbours` gets the count its
// query would find.
bool StandingAgents::mayHold(const Candidate& c, int* neighbours) const {
    const Near& p = near_[c.index];
    const float range2 = p.queryRange * p.queryRange;
    int inRange = 0;
    for (std::uint32_t i = c.nearBegin; i < c.nearEnd; ++i) {
        const Near& q = near_[nearby_[i]];
        // DetourCrowd's neighbour test: height band, then flat distance within range.
        const float band = 0.5f * (p.height + q.height), dy = std::fabs(p.y - q.y);
        const float dx = p.x - q.x, dz = p.z - q.z, d2 = dx * dx + dz * dz;
        if (std::fabs(dy - band) <= kSlack || std::fabs(d2 - range2) <= kEdgeShare * range2) return false;
        if (dy < band && d2 < range2) ++inRange;
    }
    *neighbours = std::min(inRange, kMaxNeighbours);
    return c.nearEnd - c.nearBegin < std::uint32_t(kGridQueryCap);
}

// No agent in its query range comes within the two radii before the
// collision passes end: a held one stays put, any other moves at most its bound.
bool StandingAgents::clearOfPushes(const Candidate& c) const {
    const Near& p = near_[c.index];
    const float range2 = p.queryRange * p.queryRange * (1.0f + kEdgeShare);
    for (std::uint32_t i = c.nearBegin; i < c.nearEnd; ++i) {
        const std::uint32_t j = nearby_[i];
        const Near& q = near_[j];
        const float dx = p.x - q.x, dz = p.z - q.z, d2 = dx * dx + dz * dz;
        if (d2 > range2) continue;
        const float need = p.radius + q.radius + (holding_[j] ? 0.0f : q.moveBound) + kSlack;
        if (d2 <= need * need) return false;
    }
    return true;
}

void StandingAgents::takeOut(dtCrowd& crowd, const std::vector<int>& crowdIndices, const std::vector<char>& candidate,
                             float maxRadius, float dt) {
    parked_.clear();
    held_.clear();
    if (std::find(candidate.begin(), candidate.end(), char(1)) == candidate.end()) return;
    gather(crowd, crowdIndices, dt);
    // Query range 12 radii (NavCrowd's), the other's radius, a grid cell
    // (DetourCrowd's is 3 × the crowd's largest radius), and a hair for rounding.
    const float reach = 13.0f * largestRadius_ + 3.0f * maxRadius + 0.01f;
    buildGrid(reach);
    holding_.assign(near_.size(), 0);
    neighbourCount_.assign(near_.size(), 0);
    nearCandidates_.clear();
    nearby_.clear();
    for (std::size_t k = 0; k < near_.size(); ++k) {
        if (!candidate[k]) continue;
        if (boundaryDue(*crowd.getAgent(near_[k].crowdIndex))) continue;
        Candidate c{std::uint32_t(k), std::uint32_t(nearby_.size()), 0};
        listNear(k, reach);
        c.nearEnd = std::uint32_t(nearby_.size());
        if (c.nearBegin == c.nearEnd) {
            parked_.push_back(near_[k].crowdIndex);
        } else if (mayHold(c, &neighbourCount_[k])) {
            holding_[k] = 1;
            nearCandidates_.push_back(c);
        }
    }
    // Letting one go may leave a neighbour too close to a now-moving agent: until nothing changes.
    for (bool changed = true; changed;) {
        changed = false;
        for (const Candidate& c : nearCandidates_)
            if (holding_[c.index] && !clearOfPushes(c)) {
                holding_[c.index] = 0;
                changed = true;
            }
    }
    // What the update would have written for them.
    auto settle = [&](dtCrowdAgent& ag, int neighbours) {
        ag.targetReplanTime += dt;
        ag.nneis = neighbours;
        dtVset(ag.nvel, 0.0f, 0.0f, 0.0f);
        dtVset(ag.vel, 0.0f, 0.0f, 0.0f);
        dtVset(ag.disp, 0.0f, 0.0f, 0.0f);
    };
    for (int ci : parked_) {
        dtCrowdAgent& ag = *crowd.getEditableAgent(ci);
        settle(ag, 0);
        ag.active = false;
    }
    for (const Candidate& c : nearCandidates_) {
        if (!holding_[c.index]) continue;
        dtCrowdAgent& ag = *crowd.getEditableAgent(near_[c.index].crowdIndex);
        settle(ag, neighbourCount_[c.index]);
        ag.state = DT_CROWDAGENT_STATE_OFFMESH;
        held_.push_back(near_[c.index].crowdIndex);
    }
}

void StandingAgents::putBack(dtCrowd& crowd) {
    for (int ci : held_) crowd.getEditableAgent(ci)->state = DT_CROWDAGENT_STATE_WALKING;
    for (int ci : parked_) crowd.getEditableAgent(ci)->active = true;
}

}  // namespace sr::nav
