#pragma once
// WanderingAI: an animal's life on the savanna. It walks slowly to a random
// reachable point near itself, stands idle for 3 to 6 seconds, picks the
// next point, and so on; when the player comes closer than
// EnemyDistanceRun (the full 3D distance, height included) it breaks off and
// runs straight away from him at speed 4, for as long as he stays that
// close. Hit resolution stops it when the animal is killed.
//
// Clips: "Walk" at speed 1, "Idle" while it stands, "Run" while it flees.
//
// Alarm(from) starts the same flight from anything else that startles it (a
// shot, a scent, a herd mate bolting: hunt/AnimalSenses in Hunter mode): it
// runs kAlarmFlightMetres straight away from that point, then wanders again.
//
// A walk that stops getting anywhere ends where the animal stands, as an
// arrival does: agents whose goals lie close together hold each other apart
// (the crowd's separation) and would otherwise both play "Walk" on the spot
// for good. "Walk" also never plays when the agent was given no destination.
//
// A flight is watched the same way. Near its goal the crowd brakes an agent
// to a crawl while its separation from a herd mate within twelve radii
// (16 m for an elephant) keeps pushing at full strength, so the animal
// hovered short of the goal for good, playing "Run". A flight that stops
// getting anywhere ends where the animal stands once the rider is out of
// reach: it got as close as it could. While he is still close (a corner,
// the map's edge, the water) it takes a detour instead: the first open way
// of those turned 45°, 90°, 135° or right round from straight away (the
// next open one at each further stall of the same flight), kept for
// kDetourSeconds or until reached; then the straight flight again.

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/nav/NavAgent.h"
#include "run/Quarry.h"

namespace sr {
class Animation;
}

namespace sr::game {

class WanderingAI : public ComponentOf<WanderingAI>, public Quarry {
public:
    static constexpr float kWalkSpeed = 1.0f;   ///< the agent's units per second
    static constexpr float kRunSpeed = 4.0f;
    static constexpr float kIdleMinSeconds = 3.0f;
    static constexpr float kIdleMaxSeconds = 6.0f;
    /// A walking animal that covers less than kStallMetres (over the ground)
    /// in kStallSeconds of game time has stalled: a fifth of its walking speed.
    static constexpr float kStallSeconds = 1.0f;
    static constexpr float kStallMetres = 0.2f;
    /// How far an alarmed animal runs from what startled it.
    static constexpr float kAlarmFlightMetres = 30.0f;
    /// A detour from a stalled flight: how far ahead it is set and how long
    /// the animal keeps to it before the straight flight takes over again.
    static constexpr float kDetourMetres = 8.0f;
    static constexpr float kDetourSeconds = 2.0f;

    float wanderRadius = 10.0f;
    Ref<NavAgent> agent;               ///< looked up when the component starts
    Ref<SceneObject> Player;           ///< what it flees from
    float EnemyDistanceRun = 4.0f;

private:
    bool isCoroutainRunning = false;

public:
    bool isAnimalDead = false;
    Ref<SceneObject> Green_Cirle;      ///< the marker shown under a live target

    SceneObject& quarryObject() override { return object(); }
    bool isDown() const override { return isAnimalDead; }
    bool isMarked() const override { return Green_Cirle && Green_Cirle->isLive(); }

    void visitRefs(RefVisitor& v) override {
        v(agent);
        v(Green_Cirle);
    }

    void onStart() override;
    void onUpdate() override;

    /// Starts one wander cycle.
    void SetNewDestination();
    /// Flees from `from` (world metres) as it flees from the rider; false
    /// when it cannot (dead, or stopped by hit resolution).
    bool Alarm(const glm::vec3& from);
    /// True while it runs (a flight from the rider or an alarm).
    bool fleeing() const;
    /// True while it keeps to a detour from a stalled flight.
    bool detouring() const;
    static glm::vec3 RandomNavSphere(glm::vec3 origin, float dist, int layermask);
    /// Stops every timed sequence of this component.
    void Custom_StopCoroutain();

    bool coroutainRunning() const { return isCoroutainRunning; }   ///< for the console
    Sequence WanderCycle();

private:
    /// Progress of one walk: where the animal last stood and since when.
    struct WalkWatch {
        glm::vec2 anchor{0.0f};
        double since = 0.0;
    };
    /// One flight, from its first "Run" until the animal arrives somewhere
    /// with the rider out of reach.
    struct FlightWatch {
        bool on = false;
        WalkWatch progress;
        double detourUntil = -1.0;   ///< game time; the detour is kept before it
        int detours = 0;             ///< taken in this flight: each tries the next way round
    };
    bool arrived() const;
    /// Arrived, or stalled (see WalkWatch): the walk's end, asked once a frame.
    bool walkOver(WalkWatch& walk) const;
    static void restart(WalkWatch& walk, const glm::vec3& position);
    static bool stalledAt(WalkWatch& walk, const glm::vec3& position);
    void play(const char* clip);
    void fleeToward(const glm::vec3& destination);
    bool keepsToDetour();
    void keepFlightGoing(bool chased, const glm::vec3& rider);
    void takeDetour(const glm::vec3& rider);   ///< sets the next way round from the rider
    Ref<Animation> animation_;
    FlightWatch flight_;
};

}  // namespace sr::game
