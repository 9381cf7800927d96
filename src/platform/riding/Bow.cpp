/*
 * Turns the time the draw is held into tension, and tension into the damage and force of the arrow
 * that leaves. draw raises the tension, release runs the weapon step while the tension still
 * stands and then resets it, and a delayed nock puts the next arrow on the string. nockedArrow is
 * the shared state: it gates drawing and nocking, and placeString moves that arrow along with the
 * string.
 */
#include "platform/riding/Bow.h"

#include <algorithm>

#include "platform/audio/SoundSource.h"
#include "platform/core/Engine.h"
#include "platform/riding/Arrow.h"
#include "platform/riding/WeaponSteps.h"

namespace sr {

// tension is a public field, so it is clamped wherever it drives a result.
float Bow::clampedTension() const { return std::clamp(tension, 0.0f, 1.0f); }

// The draw sound plays only on the call that starts from zero tension. With drawSeconds at 0.8, a
// call of 0.016 s adds 0.02, so fifty such calls reach full draw.
void Bow::draw(float seconds) {
    if (!nockedArrow.alive() || !(seconds > 0.0f)) return;
    if (tension <= 0.0f)
        if (SoundSource* s = audio.get(); s && drawClip) s->playOneShot(drawClip);
    tension = std::min(1.0f, tension + seconds / std::max(drawSeconds, 1e-3f));
    placeString();
}

void Bow::release(const glm::vec3& direction) {
    // Must come before the reset: loose works out damage and force from the tension.
    riding::weaponSteps().bowRelease(*this, direction);
    tension = 0.0f;
    placeString();
}

// Harmless to repeat: a live nocked arrow makes it return false, which is why onEnable, onStart
// and the delayed sequence can all call it.
bool Bow::nock() {
    if (nockedArrow.alive() || !arrowTemplate || !object().isLive()) return false;
    SceneObject* at = nockPoint ? nockPoint.get() : &object();
    Ref<SceneObject> arrow = SceneObject::clone(*arrowTemplate, at->transform().position(), at->transform().rotation(), at);
    arrow->setName(arrowTemplate->name());
    arrow->setActive(true);
    nockedArrow = arrow;
    return true;
}

// The next arrow is scheduled even when there was none to destroy.
void Bow::discardNocked() {
    if (SceneObject* a = nockedArrow.get()) SceneObject::destroy(a);
    nockedArrow = nullptr;
    startSequence(nockLater());
}

// Writes force only when it returns an arrow. nockedArrow stays set until finishRelease clears it.
Arrow* Bow::loose(float* force) {
    SceneObject* a = nockedArrow.get();
    Arrow* arrow = a ? a->getComponent<Arrow>() : nullptr;
    if (!arrow) return nullptr;
    a->setParent(nullptr, true);
    arrow->hitLayers = hitLayers;
    arrow->triggers = triggers;
    float t = clampedTension();
    // Linear between the limits: with the default values, half tension gives 70 damage and a force
    // of 300.
    arrow->damage = minDamage + (maxDamage - minDamage) * t;
    *force = minForce + (maxForce - minForce) * t;
    return arrow;
}

void Bow::finishRelease(SceneObject* arrow) {
    if (SoundSource* s = audio.get(); s && releaseClip) s->playOneShot(releaseClip);
    OnRelease.raise(arrow);
    // Cleared after the event, so while listeners run the bow still counts the arrow as nocked and
    // a nock() from one of them does nothing.
    nockedArrow = nullptr;
    startSequence(nockLater());
}

Sequence Bow::nockLater() {
    co_await waitSeconds(nockSeconds);
    nock();
}

void Bow::onEnable() {
    // The rest position is read once only, so enabling the bow again cannot take a displaced
    // string as its new rest.
    if (SceneObject* s = stringPart.get(); s && !stringRestKnown_) {
        stringRest_ = s->transform().localPosition();
        stringRestKnown_ = true;
    }
    nock();
}

void Bow::onStart() { nock(); }   // fields given after the component was added

void Bow::onDisable() {
    tension = 0.0f;
    placeString();
}

// Offsets are taken from the rest position and not added up, so repeated calls do not drift. The
// arrow follows only while it is still parented to the nock point; one already loosed stays where
// it is.
void Bow::placeString() {
    glm::vec3 pull(0.0f, 0.0f, -stringPullMetres * clampedTension());
    if (SceneObject* s = stringPart.get(); s && stringRestKnown_) s->transform().setLocalPosition(stringRest_ + pull);
    // The arrow on the string comes back with it.
    if (SceneObject* a = nockedArrow.get(); a && a->parent() == (nockPoint ? nockPoint.get() : &object()))
        a->transform().setLocalPosition(pull);
}

}  // namespace sr
