#pragma once
// WanderingAI: an animal's life on the savanna. It walks slowly to a random
// reachable point near itself, stands idle for 3 to 6 seconds, picks the
// next point, and so on; when the player comes closer than
// EnemyDistanceRun (the full 3D distance, height included) it breaks off and
// runs straight away from him at speed 4, for as long as he stays that
// close. Hit resolution stops it when the animal is killed.
//
// Clips: "Walk" at speed 1, "Idle" while it stands, "Run" while it flees.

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

    void visitRefs(RefVisitor& v) override {
        v(agent);
        v(Green_Cirle);
    }

    void onStart() override;
    void onUpdate() override;

    /// Starts one wander cycle.
    void SetNewDestination();
    static glm::vec3 RandomNavSphere(glm::vec3 origin, float dist, int layermask);
    /// Stops every timed sequence of this component.
    void Custom_StopCoroutain();

    bool coroutainRunning() const { return isCoroutainRunning; }   ///< for the console
    Sequence WanderCycle();

private:
    bool arrived() const;
    void play(const char* clip);
    Ref<Animation> animation_;
};

}  // namespace sr::game
