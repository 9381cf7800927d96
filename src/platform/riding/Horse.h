#pragma once
// Horse: the mount under the rider. It takes the riding stick from the
// input state while ridden: forward picks a pace (walk, trot, gallop, by how
// far the stick goes), back reins it back, sideways turns it. Speed changes
// at the horse's own acceleration and braking and the turn rate follows the
// stick smoothly and shrinks at a gallop, so it moves like an animal, not a
// box. The horse keeps its hooves on the ground (height and a pitch and roll
// that follow the slope), goes round trunks, boulders and the water hole,
// and stays on the map: at the edge it stops and can only turn away.
//
// A horse may tire (`staminaSeconds` above 0): galloping spends its breath,
// anything slower wins it back, and a horse that has spent it all is winded:
// it goes no faster than a trot until a share of it is back. With
// `staminaSeconds` 0 (the default) it never tires.
//
// Gaits drive its Animation ("Idle", "Walk", "Trot", "Run", cross-faded and
// played at the rate the speed asks) and the hoof sounds.
//
// Units: metres, seconds, degrees; heading 0 = +Z, 90 = +X.

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/audio/AudioClip.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/HeightField.h"

namespace sr {

class Animation;

class Horse : public ComponentOf<Horse> {
public:
    enum class Gait { Halt, Walk, Trot, Gallop, Back };

    // --- editor values --------------------------------------------------------------------
    float walkSpeed = 1.8f;              ///< m/s
    float trotSpeed = 4.2f;
    float gallopSpeed = 10.5f;
    float backSpeed = 1.2f;
    float acceleration = 3.2f;           ///< m/s² speeding up
    float braking = 6.5f;                ///< m/s² slowing down
    float turnStandingDegrees = 110.0f;  ///< degrees/s at full stick, standing or walking
    float turnGallopDegrees = 55.0f;     ///< degrees/s at full stick, at a full gallop
    float turnResponse = 7.0f;           ///< 1/s: how fast the turn rate follows the stick
    float staminaSeconds = 0.0f;         ///< seconds it gallops before it tires; 0: it never does
    float staminaRecovery = 0.5f;        ///< seconds of gallop won back per second below a gallop
    float windedUntil = 0.4f;            ///< share of its stamina back before a winded horse gallops again
    float bodyRadiusMetres = 0.7f;       ///< kept clear of obstacles
    float bodyLengthMetres = 2.2f;       ///< nose to tail, for the slope pitch
    std::shared_ptr<const HeightField> ground;   ///< the terrain it walks on
    glm::vec2 mapMin{-128.0f}, mapMax{128.0f};   ///< the map's corners (x, z)
    float edgeMarginMetres = 6.0f;       ///< how close to the edge it goes
    std::shared_ptr<const std::vector<glm::vec3>> obstacles;   ///< (x, z, radius) it goes round
    Ref<SceneObject> saddle;             ///< where the rider sits (the "saddle" part)
    Ref<SoundSource> hooves;             ///< optional
    ClipRef walkClip, gallopClip;

    void visitRefs(RefVisitor& v) override {
        v(saddle);
        v(hooves);
    }

    // --- state ----------------------------------------------------------------------------------
    bool ridden = false;                 ///< set by the rider; a horse without one stands
    /// The riding stick for a horse driven without the input state (tests, benches);
    /// used instead of the input when set.
    void setStickOverride(glm::vec2 stick);
    void clearStickOverride();

    float speed() const { return speed_; }               ///< m/s along the heading (negative backing)
    /// The share of its stamina left, 0..1 (1 for a horse that never tires).
    float stamina() const;
    /// Spent all its stamina and not yet got enough back: a trot at most.
    bool winded() const { return winded_; }
    float headingDegrees() const { return heading_; }
    Gait gait() const;
    static const char* gaitName(Gait gait);
    /// The speed the stick's forward value asks for.
    float targetSpeed(float forward) const;
    /// Where the rider sits, in the world, on the horse as it is posed now.
    struct Seat {
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    /// The seat's place and turn from one posing (the rider reads both each frame).
    Seat seat() const;
    glm::vec3 seatPosition() const { return seat().position; }
    glm::quat seatRotation() const { return seat().rotation; }

    void onStart() override;
    void onUpdate() override;

private:
    void move(float dt, glm::vec2 stick);
    void breathe(float dt);
    void avoidObstacles(glm::vec3& p, float dt);
    void followGround(float dt, glm::vec3& p);
    void keepOnMap(glm::vec3& p);
    void animate(Gait before);
    void buildObstacleGrid();
    void poseUnderSaddle(const SceneObject& saddlePart) const;

    float speed_ = 0.0f;
    float heading_ = 0.0f;
    float yawRate_ = 0.0f;
    float pitch_ = 0.0f, roll_ = 0.0f;
    bool overrideStick_ = false;
    float staminaLeft_ = 0.0f;           // seconds of gallop left
    float staminaFor_ = 0.0f;            // the staminaSeconds staminaLeft_ counts from
    bool winded_ = false;
    glm::vec2 stickOverride_{0.0f};
    glm::vec3 lastGood_{0.0f};
    // Obstacles bucketed on a coarse grid, so each frame looks at a handful.
    struct Grid {
        const std::vector<glm::vec3>* source = nullptr;
        glm::vec2 origin{0.0f};
        float cell = 8.0f;
        int columns = 0, rows = 0;
        std::vector<std::vector<int>> cells;
    };
    std::shared_ptr<Grid> grid_;
    Ref<Animation> animation_;   // looked up at start (a copy finds its own)
    // The animations that move the saddle (on it or above it), found once
    // for the saddle they were found for: the seat is read every frame, and
    // finding them is a component search on every part up the chain. They
    // pose the saddle's path only: headless nothing else reads the legs.
    mutable std::vector<Ref<Animation>> saddleAnimations_;
    mutable const SceneObject* saddleAnimationsFor_ = nullptr;
};

}  // namespace sr
