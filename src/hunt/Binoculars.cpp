/*
 * Toggles a zoomed look through the play camera and refreshes a rangefinder text while it is up.
 * Key presses go through Raise, which hands real changes to show; that switches the shared view
 * flag, camera, overlay and reticle together. Each frame rechecks permission and lowers the view
 * once it is lost.
 */
#include "hunt/Binoculars.h"

#include <cmath>

#include "hunt/Gameplay.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/riding/Aimer.h"
#include "platform/riding/Rider.h"
#include "platform/riding/RiderCamera.h"
#include "run/HuntView.h"

namespace sr::game {

// The negated test also turns NaN into the dash. Only an ASCII first letter is capitalised:
// "zebra" at 86.4 gives "Zebra 86 m".
std::string binocularsRangeText(const std::string& name, float metres) {
    if (!(metres < 1.0e6f)) return "\xE2\x80\x93";   // an en dash: nothing in range
    const std::string range = std::to_string(static_cast<long>(std::lround(metres))) + " m";
    if (name.empty()) return range;
    std::string shown = name;
    if (!shown.empty() && shown[0] >= 'a' && shown[0] <= 'z') shown[0] = static_cast<char>(shown[0] - 'a' + 'A');
    return shown + " " + range;
}

void Binoculars::onCreate() { instance = this; }

void Binoculars::onDestroy() {
    if (instance == this) instance = nullptr;
    if (raised_) {
        HuntView::binocularsRaised = false;
        bringCamera(false);
    }
}

// Raising saves the camera's distance and pitch, so calls must alternate: a second raise would
// save the eye position as the player's own. A pitch of 12 becomes 1.5, while 3 stays.
void Binoculars::bringCamera(bool toEyes) {
    SceneObject* camera = playCamera.get();
    RiderCamera* follow = camera ? camera->getComponent<RiderCamera>() : nullptr;
    if (!follow) return;
    if (toEyes) {
        cameraDistance_ = follow->distanceMetres;
        cameraPitch_ = follow->pitchDegrees;
        follow->distanceMetres = kEyeDistanceMetres;
        if (follow->pitchDegrees > kGrassPitchDegrees) follow->pitchDegrees = kLevelPitchDegrees;
    } else {
        follow->distanceMetres = cameraDistance_;
        follow->pitchDegrees = cameraPitch_;
    }
    follow->place();
}

bool Binoculars::mayRaise() const {
    const SceneObject* camera = playCamera.get();
    return camera && camera->isLive() && Gameplay::WeaponsMayFire();
}

bool Binoculars::Raise(bool up) {
    if (up && !mayRaise()) return false;
    // Skipping an unchanged state protects the saved camera view; lowering is never refused.
    if (up != raised_) show(up);
    return true;
}

void Binoculars::show(bool up) {
    raised_ = up;
    HuntView::binocularsRaised = up;
    bringCamera(up);
    if (SceneObject* o = overlay.get()) o->setActive(up);
    for (const Ref<SceneObject>& part : reticleParts)
        if (SceneObject* p = part.get()) p->setActive(!up);
    // A full interval lets the zero-step read below pass its timer check.
    rangeAge_ = kRangeEverySeconds;
    if (up) readRange(0.0f);   // the rangefinder reads at once
    else rangeText_.clear();
}

void Binoculars::onUpdate() {
    if (Input::state().binocularsPressed) Raise(!raised_);
    if (!raised_) return;
    if (!mayRaise()) {
        show(false);
        return;
    }
    // Unscaled time keeps the reading rate steady when the game's time scale changes.
    readRange(static_cast<float>(Engine::current().time().unscaledDeltaTime));
}

void Binoculars::readRange(float dt) {
    rangeAge_ += dt;
    if (rangeAge_ < kRangeEverySeconds) return;
    rangeAge_ = 0.0f;
    // The aimer is looked up again only when the cached one is gone.
    if (!aimer_.alive()) {
        SceneObject* player = Player.get();
        Rider* rider = player ? player->getComponentInChildren<Rider>(true) : nullptr;
        aimer_ = rider ? rider->aimer : Ref<Aimer>();
    }
    const Aimer* aimer = aimer_.get();
    if (!aimer) return;
    const RayHit hit = aimer->aimHit();
    const SceneObject* root = hit.root();
    const bool animal = root && root->tag() == "Enemy";
    // A miss becomes 1e9, beyond the formatter's 1e6 limit, so it shows the dash.
    const float metres = hit.object() ? glm::length(hit.point - aimer->aimOriginPosition()) : 1.0e9f;
    rangeText_ = binocularsRangeText(animal ? root->name() : std::string(), metres);
    if (ui::Text* t = txt_range.get(); t && t->text != rangeText_) t->text = rangeText_;
}

}  // namespace sr::game
