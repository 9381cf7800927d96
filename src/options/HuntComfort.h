#pragma once
// HuntComfort: the options at work in a hunt. One per hunt scene, built by
// content (content/scenes/OptionsHuntContent.cpp) with the hunt's objects it
// needs; it reads OptionsStore::values() every frame and changes no rule.
//
//   field of view  the play camera's lens follows the option; the kill
//                  cameras keep their own lens (their framing is part of
//                  the shot)
//   scope zoom     while aim is held (right button, left trigger, the
//                  console's `scope on`) the play camera narrows by the
//                  weapon's zoom, eased over a fraction of a real second, and
//                  the reticle grows by the same factor; the binoculars
//                  (run/HuntView.h) zoom further, at half the aiming look speed
//   look           sensitivity (a separate one while aiming) and invert-Y
//                  for the mouse and the sticks, and the aim assist: a
//                  gentle slow-down of the look while the reticle is near a
//                  living animal, per device (gamepad and touch on, the
//                  mouse off by default). Applied by turning the camera by
//                  the difference before it takes the frame's look.
//   steering       the assist eases the horse's stick away from the trees
//                  and rocks ahead of it (the horse still goes round them
//                  on its own if it gets there)
//   grass          the graphics preset's share of the grass clumps
//   shot feedback  after a kill, once the play camera is back, a short label
//                  of the zone the shot landed in ("HEAD", "HEART" for the
//                  heart-lungs, "BODY", "LEG"; run/ShotZone.h reads it from
//                  the animal's posed parts)
//
// Units: degrees, metres, seconds of real time.

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/RayHit.h"
#include "platform/ui/Graphic.h"

namespace sr {
class CameraLens;
class Rider;
class RiderCamera;
}  // namespace sr

namespace sr::ui {
class Widget;
}

namespace sr::game {

class HuntComfort : public ComponentOf<HuntComfort> {
public:
    // --- editor values (content) -----------------------------------------------------
    Ref<SceneObject> playCamera;     ///< the hunt's FreeCamera (CameraLens, RiderCamera)
    Ref<SceneObject> reticle;        ///< the reticle picture, scaled with the zoom
    Ref<SceneObject> rider;          ///< carries the Rider (weapon in hand, horse)
    Ref<SceneObject> grass;          ///< the grass clumps' InstancedView, thinned by the preset
    Ref<ui::Text> txt_shotFeedback;  ///< the label over the reticle
    float gunZoom = 2.0f;            ///< the rifle's scope
    float bowZoom = 1.4f;            ///< the bow: a steadier look, not a scope
    float zoomEaseSeconds = 0.12f;   ///< time constant of the zoom
    float assistConeDegrees = 5.0f;  ///< the slow-down starts this close to an animal
    float assistSlowest = 0.45f;     ///< look speed right on an animal
    float steeringLookaheadSeconds = 1.2f;
    float shotFeedbackSeconds = 2.5f;

    // --- state ------------------------------------------------------------------------
    float zoom() const { return zoom_; }
    /// "HEAD", "HEART", "BODY" or "LEG" of the last animal hit, "" before any.
    const std::string& lastShotRegion() const { return region_; }

    void onStart() override;
    void onUpdate() override;
    void onDestroy() override;

private:
    void updateZoom(float dt);
    void tuneLook(float dt);
    void steer();
    void thinGrass();
    void shotFeedback(float dt);
    void noteHit(const RayHit& hit, bool bullet);

    void cacheParts();
    float nearestAnimalDegrees(float dt);

    // The hunt's components, found once (a frame costs microseconds).
    Ref<CameraLens> lens_;
    Ref<RiderCamera> follow_;
    Ref<Rider> riderComponent_;
    Ref<ui::Widget> reticleWidget_;
    std::vector<Ref<SceneObject>> animals_;   ///< the assist's candidates, refreshed now and then
    float animalsAge_ = 1e9f;                 ///< real seconds since they were listed
    float shownFov_ = -1.0f;

    float zoom_ = 1.0f;
    glm::vec2 reticleBase_{0.0f};
    Ref<SceneObject> hitAnimal_;
    std::string pendingRegion_;
    std::string region_;
    float labelLeft_ = 0.0f;
    bool killShown_ = false;
    std::shared_ptr<const std::vector<glm::mat4>> fullGrass_;
    float grassDensity_ = 1.0f;
    bool steering_ = false;
};

/// The coarse region of a shot on an animal without model parts to read:
/// "HEAD" well forward and nearer the head's joint than the body's middle,
/// "HEART" in the lower front of the body, else "BODY".
/// Points in world space; the body's frame gives forward (+Z) and up (+Y).
std::string shotRegion(const glm::vec3& hit, const glm::vec3& headPivot, bool hasHead, const glm::mat4& bodyToWorld,
                       float bodyHalfLengthMetres);

/// The riding stick eased away from obstacles ahead: `obstacles` are
/// (x, z, radius) in metres, heading in degrees (0 = +Z, 90 = +X), the stick
/// x turns right (+), y rides forward (+).
glm::vec2 steeringAssist(glm::vec2 stick, const glm::vec3& position, float headingDegrees, float lookaheadMetres,
                         float bodyRadiusMetres, const std::vector<glm::vec3>& obstacles);

/// The look slow-down of the aim assist: 1 away from animals, down to
/// `slowest` when the angle to the nearest one is 0.
float aimAssistFactor(float degreesToNearestAnimal, float coneDegrees, float slowest);

}  // namespace sr::game
