#pragma once
// StandingAgents: the standing agents a DetourCrowd update would leave
// exactly where they are, taken out of that update's work (NavCrowd's
// helper; game code never sees it).
//
// A standing agent (no target, no velocity, no desired velocity) that has
// stood through a whole update costs the crowd a boundary check, a
// neighbour query, avoidance sampling when it avoids, the collision passes
// and a surface move every frame, and comes out where it was. Two ways out,
// each taken only when it is provably exact:
//
//   - parked: nobody within reach (the largest query range, the largest
//     radius and a cell of DetourCrowd's proximity grid, on either axis). It
//     is made inactive for the update, so it is in no one's neighbour query
//     and no one in its own: every other agent sees what it would have seen.
//   - held: others near, but none can move it. It stays active, so it is in
//     the proximity grid and every neighbour sees it as before, but its state
//     reads "off the mesh" for the update (with no off-mesh move under way),
//     which makes DetourCrowd skip its own planning, integration, collision
//     and surface move. It is held only when all of them would have left it
//     as it is:
//       * its local boundary is not due to be rebuilt (it has not moved a
//         quarter of its query range from the boundary's centre);
//       * its new velocity is zero whatever its neighbours do: without
//         avoidance it is the desired velocity, zero; with it, DetourCrowd's
//         adaptive sampling lays its pattern along the desired velocity,
//         scaled and turned, so with a zero desired velocity every sample is
//         the zero velocity (neighbours and walls only score the samples);
//       * no agent within its query range can come within the two radii
//         during the four collision passes: a held neighbour stays put, any
//         other moves at most its speed bound for a frame plus three
//         collision pushes (each at most 0.35 × its radius plus the largest);
//       * it has at most 31 agents within reach, so the grid query's cap of
//         32 cannot hide a neighbour, and no neighbour sits on the edge of its
//         query range or height band: the neighbour count it would have found
//         is then known exactly (it decides whether it avoids next frame).
//
// The fields the update would have written for a taken-out agent are
// written as it would write them (replan timer, neighbour count, new
// velocity, collision displacement).
#include <cstdint>
#include <vector>

class dtCrowd;
struct dtCrowdAgent;

namespace sr::nav {

class StandingAgents {
public:
    /// Scratch for a crowd of `agents`, so takeOut never allocates.
    void reserve(std::size_t agents);

    /// Before dtCrowd::update(dt). `crowdIndices` are every agent in the
    /// crowd; `candidate[k]` is true when agent k stood (see standsStill)
    /// at the start of the previous update too. `maxRadius` is the crowd's.
    void takeOut(dtCrowd& crowd, const std::vector<int>& crowdIndices, const std::vector<char>& candidate,
                 float maxRadius, float dt);
    /// After the update: every agent taken out is back in the crowd's walk
    /// (the counts below still tell how many were out).
    void putBack(dtCrowd& crowd);

    /// No target, no velocity, no desired velocity, walking on the mesh.
    static bool standsStill(const dtCrowdAgent& agent);

    int parkedCount() const { return int(parked_.size()); }   ///< in the last takeOut
    int heldCount() const { return int(held_.size()); }

private:
    struct Near {
        int crowdIndex;
        float x, y, z;      // position at the start of the update
        float radius, height, queryRange;
        float moveBound;    // how far the update can move it before the collision passes end (metres)
    };
    struct Candidate {
        std::uint32_t index;                // into near_
        std::uint32_t nearBegin, nearEnd;   // its neighbours within reach, in nearby_
    };
    void gather(dtCrowd& crowd, const std::vector<int>& crowdIndices, float dt);
    void buildGrid(float cell);
    std::size_t bucket(std::int32_t cx, std::int32_t cz) const;
    void listNear(std::size_t self, float reach);
    bool mayHold(const Candidate& c, int* neighbours) const;
    bool clearOfPushes(const Candidate& c) const;

    std::vector<Near> near_;
    std::vector<float> flatX_, flatZ_;   // near_'s positions again, for the walk over all of them
    std::vector<Candidate> nearCandidates_;   // being considered for holding
    std::vector<std::uint32_t> nearby_;
    std::vector<char> holding_;                    // per near_ entry
    std::vector<int> neighbourCount_;              // per near_ entry, for the held
    std::vector<int> gridHeads_, gridNext_;
    float cell_ = 1.0f;
    float largestRadius_ = 0.0f;
    std::vector<int> parked_, held_;   // crowd indices
};

}  // namespace sr::nav
