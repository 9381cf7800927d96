/*
 * Applies the comfort options to a running hunt: zoom and field of view, look speed with aim
 * assist, steering assist, grass density and the label naming where a kill was hit. onStart finds
 * the parts and keeps the untouched reticle size and grass list, from which later changes are
 * worked out. onUpdate then runs each piece, reading the options afresh so a change takes effect
 * during play. Shots arrive by event instead: noteHit stores the zone, and shotFeedback holds it
 * until the animal is down and the play camera is live again.
 */
#include "options/HuntComfort.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_inverse.hpp>

#include "options/OptionsStore.h"
#include "platform/anim/ModelView.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/riding/Aimer.h"
#include "platform/riding/Horse.h"
#include "platform/riding/Rider.h"
#include "platform/riding/RiderCamera.h"
#include "platform/ui/Widget.h"
#include "platform/window/InputFilter.h"
#include "run/EventManager.h"
#include "run/HuntView.h"
#include "run/Quarry.h"
#include "run/ShotZone.h"

namespace sr::game {
namespace {

constexpr const char* kEnemyTag = "Enemy";

/// Vertical field of view seen through a zoom of `zoom` (a true zoom, not a division of degrees).
float zoomedFov(float fovDegrees, float zoom) {
    // Divides the tangent of the half angle, which is what scales the picture. 55 degrees at zoom
    // 2 gives about 29.2, not 27.5. A zoom below 1 counts as 1.
    return glm::degrees(2.0f * std::atan(std::tan(glm::radians(fovDegrees) * 0.5f) / std::max(zoom, 1.0f)));
}

glm::vec3 aimPointOf(SceneObject& animal) {
    if (auto* c = animal.getComponent<Collider>()) {
        glm::vec3 lo, hi;
        if (c->bounds(&lo, &hi)) return 0.5f * (lo + hi);
    }
    // Without usable bounds, aim a metre above the animal's origin instead.
    return animal.transform().position() + glm::vec3(0.0f, 1.0f, 0.0f);
}

/// Every clump whose golden-ratio rank falls under the share: an even thinning, the same each time.
std::shared_ptr<const std::vector<glm::mat4>> thinned(const std::shared_ptr<const std::vector<glm::mat4>>& all,
                                                      float share) {
    // One result is remembered, so views asking for the same list and share get the same thinned
    // copy. The source is held weakly, so the cache does not keep a full grass list alive.
    static std::weak_ptr<const std::vector<glm::mat4>> cachedFrom;
    static float cachedShare = -1.0f;
    static std::shared_ptr<const std::vector<glm::mat4>> cached;
    if (cached && cachedShare == share && cachedFrom.lock() == all) return cached;
    auto out = std::make_shared<std::vector<glm::mat4>>();
    out->reserve(static_cast<std::size_t>(static_cast<float>(all->size()) * share) + 1);
    for (std::size_t i = 0; i < all->size(); ++i) {
        // The ranks run 0, 0.618, 0.236, 0.854, 0.472, 0.090: a share of 0.35 keeps clumps 0, 2
        // and 5 of the first six. A clump kept at a low share is also kept at any higher one.
        double rank = std::fmod(static_cast<double>(i) * 0.6180339887498949, 1.0);
        if (rank < share) out->push_back((*all)[i]);
    }
    cachedFrom = all;
    cachedShare = share;
    cached = out;
    return cached;
}

}  // namespace

// [SECTION] The pieces, testable on their own ----------------------------------------------

std::string shotRegion(const glm::vec3& hit, const glm::vec3& headPivot, bool hasHead, const glm::mat4& bodyToWorld,
                       float bodyHalfLengthMetres) {
    const glm::vec3 bodyOrigin = glm::vec3(bodyToWorld[3]);
    // Into the body's own frame, +z towards the head and y up from its origin. The half length is
    // compared with this z, so it must be in the same units. With a half length of 1 and no head,
    // a hit at z 0.8 is "HEART" below the origin and "BODY" above it.
    const glm::vec3 local = glm::vec3(glm::inverse(bodyToWorld) * glm::vec4(hit, 1.0f));
    // The head: well forward on the animal and nearer the head's joint than the body's middle.
    if (hasHead && local.z > 0.6f * bodyHalfLengthMetres &&
        glm::distance(hit, headPivot) < glm::distance(hit, bodyOrigin))
        return "HEAD";
    // The heart sits low in the chest, behind the forelegs.
    if (local.z > 0.2f * bodyHalfLengthMetres && local.y < 0.0f) return "HEART";
    return "BODY";
}

glm::vec2 steeringAssist(glm::vec2 stick, const glm::vec3& position, float headingDegrees, float lookaheadMetres,
                         float bodyRadiusMetres, const std::vector<glm::vec3>& obstacles) {
    if (stick.y <= 0.05f || lookaheadMetres <= 0.0f) return stick;  // only when riding forward
    const float h = glm::radians(headingDegrees);
    // Heading 0 rides along +Z with +X on the right; heading 90 rides along +X.
    const glm::vec2 forward(std::sin(h), std::cos(h)), right(std::cos(h), -std::sin(h));
    const glm::vec2 at(position.x, position.z);
    float turn = 0.0f;
    for (const glm::vec3& o : obstacles) {
        // An obstacle packs its ground position in x and y (y is world Z) and its radius in z.
        const glm::vec2 d = glm::vec2(o.x, o.y) - at;
        const float ahead = glm::dot(d, forward);
        if (ahead <= 0.0f || ahead > lookaheadMetres) continue;
        const float clearance = o.z + bodyRadiusMetres + 0.5f;
        const float side = glm::dot(d, right);
        // Those the horse will pass clear of do not count. The two tests also keep both factors of
        // the push from going negative.
        if (std::abs(side) >= clearance) continue;
        // Nearer and more in line pushes harder; away from the side it is on.
        const float push = (1.0f - ahead / lookaheadMetres) * (1.0f - std::abs(side) / clearance);
        // With a 10 m lookahead and 2 m clearance, a tree 5 m ahead and 0.5 m to the right pushes
        // 0.5 × 0.75 = 0.375 to the left. One dead in line also pushes left.
        turn += (side >= 0.0f ? -1.0f : 1.0f) * push;
    }
    // The assist is capped at 0.8, so a stick held fully to one side still turns that way: 1 - 0.8
    // leaves 0.2.
    stick.x = std::clamp(stick.x + std::clamp(turn, -0.8f, 0.8f), -1.0f, 1.0f);
    return stick;
}

float aimAssistFactor(float degreesToNearestAnimal, float coneDegrees, float slowest) {
    // Outside the cone the look keeps full speed; this also covers a zero cone, which would divide
    // by zero below.
    if (coneDegrees <= 0.0f || degreesToNearestAnimal >= coneDegrees) return 1.0f;
    const float t = std::max(degreesToNearestAnimal, 0.0f) / coneDegrees;
    // Rises evenly from slowest on the animal to 1 at the cone's edge. With a 10 degree cone and
    // slowest 0.4, 5 degrees off gives 0.7.
    return slowest + (1.0f - slowest) * t;
}

// [SECTION] The component ----------------------------------------------------------------------

void HuntComfort::cacheParts() {
    if (SceneObject* camera = playCamera.get()) {
        lens_ = Ref<CameraLens>(camera->getComponent<CameraLens>());
        follow_ = Ref<RiderCamera>(camera->getComponent<RiderCamera>());
    }
    if (SceneObject* r = rider.get()) riderComponent_ = Ref<Rider>(r->getComponentInChildren<Rider>(true));
    if (SceneObject* r = reticle.get()) reticleWidget_ = Ref<ui::Widget>(r->getComponent<ui::Widget>());
}

float HuntComfort::nearestAnimalDegrees(float dt) {
    // The herd changes only when the spawner adds to it: list it twice a second while the assist looks.
    animalsAge_ += dt;
    // The age grows only on frames that ask for an angle, so the list can be older than half a
    // second when the look starts moving again. The live and down checks below therefore run on
    // every call.
    if (animalsAge_ > 0.5f) {
        animals_.clear();
        for (Quarry* q : Engine::current().findAll<Quarry>()) animals_.emplace_back(&q->quarryObject());
        animalsAge_ = 0.0f;
    }
    // 180 stands for "no animal near": with an ordinary narrow cone it leaves the look at full
    // speed.
    SceneObject* camera = playCamera.get();
    if (!camera) return 180.0f;
    const glm::vec3 eye = camera->transform().position(), forward = camera->transform().forward();
    float best = 180.0f;
    for (const Ref<SceneObject>& a : animals_) {
        SceneObject* animal = a.get();
        auto* quarry = animal && animal->isLive() ? animal->getComponent<Quarry>() : nullptr;
        if (!quarry || quarry->isDown()) continue;
        glm::vec3 to = aimPointOf(*animal) - eye;
        float length = glm::length(to);
        if (length < 1e-3f) continue;
        // Rounding can push the cosine just past 1, where acos returns NaN.
        float cosine = std::clamp(glm::dot(forward, to / length), -1.0f, 1.0f);
        best = std::min(best, glm::degrees(std::acos(cosine)));
    }
    return best;
}

void HuntComfort::onStart() {
    cacheParts();
    if (ui::Widget* w = reticleWidget_.get()) reticleBase_ = w->size;
    // Keep the full list before thinGrass, called at the end, swaps the view's placements.
    if (SceneObject* g = grass.get())
        if (auto* view = g->getComponent<InstancedView>()) fullGrass_ = view->placements;
    if (txt_shotFeedback) txt_shotFeedback->object().setActive(false);
    if (EventManager* hub = EventManager::instance) {
        hub->OnHitSomethingBulletSuccessfully.addListener(this, [this](RayHit hit) { noteHit(hit, true); });
        hub->OnArrowReachedSuccessfully.addListener(this, [this](RayHit hit) { noteHit(hit, false); });
    }
    thinGrass();
}

void HuntComfort::onUpdate() {
    // Real time, so zoom, stick look and label keep their pace in slow motion.
    const float dt = static_cast<float>(Engine::current().time().unscaledDeltaTime);
    updateZoom(dt);
    tuneLook(dt);
    steer();
    thinGrass();
    shotFeedback(dt);
}

void HuntComfort::onDestroy() {
    // Hand the stick back to the player, or the horse would keep the last override set here.
    if (steering_)
        if (Rider* r = riderComponent_.get())
            if (Horse* h = r->horse()) h->clearStickOverride();
}

void HuntComfort::updateZoom(float dt) {
    CameraLens* lens = lens_.get();
    if (!lens) return;
    Rider* r = riderComponent_.get();
    const bool bow = r && r->weapon == Rider::Weapon::Bow;
    const bool live = lens->object().isLive();
    float target = window::InputFilter::aiming() && live ? (bow ? bowZoom : gunZoom) : 1.0f;
    if (HuntView::binocularsRaised && live) target = HuntView::kBinocularsZoom;   // they outdo any scope
    const float base = OptionsStore::values().fieldOfViewDegrees;
    // shownFov_ equals the option only once the zoom has settled, so a changed field of view
    // option also gets past this test.
    if (zoom_ == target && shownFov_ == base) return;  // settled: nothing to do this frame
    // Closes the same part of the gap per second at any frame rate: after zoomEaseSeconds about 63
    // percent is done.
    const float blend = zoomEaseSeconds > 0.0f ? 1.0f - std::exp(-dt / zoomEaseSeconds) : 1.0f;
    zoom_ += (target - zoom_) * blend;
    // The easing only approaches its target, so snap the last bit; otherwise the early return
    // above might not be reached.
    if (std::abs(target - zoom_) < 0.002f) zoom_ = target;
    lens->fovYDegrees = zoomedFov(base, zoom_);
    shownFov_ = zoom_ == target ? base : -1.0f;
    // The reticle grows with the zoom, from its size at the start so that the scaling does not
    // build up.
    if (ui::Widget* w = reticleWidget_.get(); w && reticleBase_.x > 0.0f) w->size = reticleBase_ * zoom_;
}

void HuntComfort::tuneLook(float dt) {
    RiderCamera* follow = follow_.get();
    if (!follow || !follow->isActiveAndEnabled()) return;
    const input::InputState& in = Input::state();
    // The mouse look is already this frame's amount; the stick gives a rate per second and needs
    // dt.
    const glm::vec2 mouse = in.look, stick = in.lookRate * dt;
    if (mouse == glm::vec2(0.0f) && stick == glm::vec2(0.0f)) return;  // nothing to tune: costs nothing

    const GameOptions& o = OptionsStore::values();
    const bool aiming = window::InputFilter::aiming();
    float mouseScale = aiming ? o.mouseAimSensitivity : o.mouseSensitivity;
    float stickScale = aiming ? o.stickAimSensitivity : o.stickSensitivity;
    if (HuntView::binocularsRaised) {   // twice a scope's zoom: half its look speed
        mouseScale = 0.5f * o.mouseAimSensitivity;
        stickScale = 0.5f * o.stickAimSensitivity;
    }
    const bool touch = window::InputFilter::lastDevice() == window::InputDevice::Touch;
    const bool assistMouse = o.aimAssistMouse && mouse != glm::vec2(0.0f);
    // Touch and gamepad both arrive as the stick look, so the last device used decides which
    // option applies.
    const bool assistStick = (touch ? o.aimAssistTouch : o.aimAssistGamepad) && stick != glm::vec2(0.0f);
    if (assistMouse || assistStick) {
        const float f = aimAssistFactor(nearestAnimalDegrees(dt), assistConeDegrees, assistSlowest);
        if (assistMouse) mouseScale *= f;
        if (assistStick) stickScale *= f;
    }
    glm::vec2 wanted = mouse * mouseScale + stick * stickScale;
    if (o.invertY) wanted.y = -wanted.y;
    // The camera adds the frame's own look after this: turn it by the difference now.
    follow->look(wanted - (mouse + stick));
}

void HuntComfort::steer() {
    const bool on = OptionsStore::values().steeringAssist;
    if (!on && !steering_) return;
    Rider* r = riderComponent_.get();
    Horse* h = r ? r->horse() : nullptr;
    if (!h) return;
    // Clear the override once on the way out; steering_ remembers that one is set.
    if (!on || !h->ridden || !h->obstacles) {
        if (steering_) h->clearStickOverride();
        steering_ = false;
        return;
    }
    // Looks further ahead the faster the horse goes, but at least 3 m, so a slow horse still sees
    // what is just in front.
    const float lookahead = std::max(3.0f, std::abs(h->speed()) * steeringLookaheadSeconds);
    h->setStickOverride(steeringAssist(Input::state().ride, h->transform().position(), h->headingDegrees(), lookahead,
                                       h->bodyRadiusMetres, *h->obstacles));
    steering_ = true;
}

void HuntComfort::thinGrass() {
    const float share = renderQualityOf(OptionsStore::values().graphicsPreset).grassDensity;
    if (share == grassDensity_ || !fullGrass_) return;
    SceneObject* g = grass.get();
    auto* view = g ? g->getComponent<InstancedView>() : nullptr;
    if (!view) return;
    // Thinned from the full list, not the one on show, so going from low back to high brings back
    // all the grass.
    view->placements = share >= 1.0f ? fullGrass_ : thinned(fullGrass_, share);
    grassDensity_ = share;
}

void HuntComfort::noteHit(const RayHit& hit, bool bullet) {
    SceneObject* root = hit.root();
    // Further hits on the same animal are ignored, so the label names the first of them and not
    // the last.
    if (!root || root->tag() != kEnemyTag || hitAnimal_.get() == root) return;
    // The zone along the shot's line, read from the animal's posed parts (the hunt scores the kill from
    // the same line): a bullet flies the aim camera's ray, an arrow leaves the rider's hands.
    glm::vec3 from = hit.point + hit.normal;
    if (SceneObject* r = rider.get()) {
        if (Aimer* aimer = r->getComponentInChildren<Aimer>(true))
            from = bullet ? aimer->rayOrigin() : aimer->aimOriginPosition();
        else
            from = r->transform().position();
    }
    if (std::optional<ShotZone> zone = resolveShotZone(*root, hit.point, hit.point - from)) {
        pendingRegion_ = std::string(zoneLabel(*zone));
    } else {
        // No model parts to read: the coarse region from the collider alone.
        float halfLength = 0.5f;
        if (auto* c = root->getComponent<Collider>()) halfLength = 0.5f * c->size.z;
        // With no head passed, the zero pivot is not used and the answer is "HEART" or "BODY".
        pendingRegion_ = shotRegion(hit.point, glm::vec3(0.0f), false, root->transform().localToWorld(), halfLength);
    }
    hitAnimal_ = Ref<SceneObject>(root);
    // A newly hit animal arms the label again.
    killShown_ = false;
}

void HuntComfort::shotFeedback(float dt) {
    if (labelLeft_ > 0.0f) {
        labelLeft_ -= dt;
        if (labelLeft_ <= 0.0f && txt_shotFeedback) txt_shotFeedback->object().setActive(false);
    }
    SceneObject* animal = hitAnimal_.get();
    if (killShown_ || !animal) return;
    auto* quarry = animal->getComponent<Quarry>();
    SceneObject* camera = playCamera.get();
    if (!quarry || !quarry->isDown() || !camera || !camera->isLive()) return;
    // The kill is in and the play camera is back: say where the shot went.
    killShown_ = true;
    region_ = pendingRegion_;
    if (!OptionsStore::values().shotFeedback || !txt_shotFeedback) return;
    txt_shotFeedback->text = region_;
    txt_shotFeedback->object().setActive(true);
    labelLeft_ = shotFeedbackSeconds;
}

}  // namespace sr::game
