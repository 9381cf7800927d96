#pragma once
// RiderCamera: the play camera, behind and above the rider, looking over
// his right shoulder. The player turns it (mouse, right stick, the camera
// joystick, the console's `look`); while the horse moves and the player
// leaves the camera alone it swings back behind the horse. It never dips
// under the ground.
//
// The camera looks through its pivot (a point above the rider), so the
// middle of the screen, the reticle, always lies on the line from the
// camera through the pivot: aimAt(point) turns the camera so that this line
// meets the point, and a shot then goes there.
//
// Angles in degrees: yaw about +Y (0 = +Z), pitch about the camera's X
// (positive looks down). Placed in onAfterUpdate, once the horse and the
// rider have moved.

#include <memory>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/HeightField.h"

namespace sr {

class RiderCamera : public ComponentOf<RiderCamera> {
public:
    // --- editor values ----------------------------------------------------------------
    Ref<SceneObject> target;                    ///< the rider
    glm::vec3 pivotOffset{0.45f, 1.0f, 0.0f};   ///< above the target, a little right, metres (in the camera's yaw frame)
    float distanceMetres = 4.6f;                ///< pivot to camera
    float minPitchDegrees = -50.0f;             ///< furthest up
    float maxPitchDegrees = 70.0f;              ///< furthest down
    float recenterDelaySeconds = 2.0f;          ///< untouched this long while riding: swing back behind
    float recenterDegreesPerSecond = 45.0f;
    float groundClearanceMetres = 0.4f;
    std::shared_ptr<const HeightField> ground;  ///< optional: keeps the camera above it

    // --- state --------------------------------------------------------------------------
    float yawDegrees = 0.0f;
    float pitchDegrees = 10.0f;

    /// Turns the camera: x to the right, y up, degrees.
    void look(glm::vec2 degrees);
    /// Turns the camera so the middle of its view meets `worldPoint`.
    void aimAt(const glm::vec3& worldPoint);
    glm::vec3 pivot() const;
    /// Puts the camera where yaw and pitch say, now.
    void place();

    void onStart() override;
    void onAfterUpdate() override;

private:
    float sinceLook_ = 0.0f;
    glm::vec3 lastTarget_{0.0f};
};

}  // namespace sr
