/*
 * Keeps the rider beside his horse or in its saddle and turns input into weapon actions. Mounting
 * is a sequence spread over frames: climb poses him itself while mounting_ is set, then sets
 * mounted_ and leaves his place to follow. follow runs again after each frame's updates, so he
 * takes the pose the horse has reached by then. onUpdate drives the same public calls that other
 * code can make, and those calls check the weapon in hand and the gate themselves.
 */
#include "platform/riding/Rider.h"

#include <cmath>
#include <limits>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/riding/Aimer.h"
#include "platform/riding/Arrow.h"
#include "platform/riding/Bow.h"
#include "platform/riding/Horse.h"

namespace sr {

Horse* Rider::nearestHorse() const {
    Horse* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    glm::vec3 here = transform().position();
    for (Horse* h : Engine::current().findAll<Horse>()) {
        float d = glm::distance(here, h->transform().position());
        if (d < bestDistance) {
            bestDistance = d;
            best = h;
        }
    }
    return best;
}

// The remembered horse wins while it is live and enabled, even if another stands nearer. The
// fallback search walks the scene on each call and its result is not kept here.
Horse* Rider::horse() const {
    if (Horse* h = horse_.get(); h && h->isActiveAndEnabled()) return h;
    return nearestHorse();
}

bool Rider::Mount() {
    if (mounted_ || mounting_ || !object().isLive()) return false;
    Horse* h = horse();
    if (!h) return false;
    horse_ = Ref<Horse>(h);
    // Set before the sequence starts, so a second call during the climb is refused.
    mounting_ = true;
    startSequence(climb());
    return true;
}

Sequence Rider::mountLater() {
    co_await waitSeconds(mountDelaySeconds);
    Mount();
}

Sequence Rider::climb() {
    // Zero or a negative value skips the loop, and he is seated without a climb.
    const float seconds = std::max(mountSeconds, 0.0f);
    float t = 0.0f;
    while (t < seconds) {
        // Looked up again each frame, since the horse may disappear while the sequence waits.
        Horse* h = horse_.get();
        if (!h) break;
        // From his spot beside the horse, up and over into the saddle.
        float u = t / seconds;
        // Smoothstep: slow at both ends, quick in the middle. A quarter of the time covers about
        // 0.16 of the way, half the time covers half.
        float ease = u * u * (3.0f - 2.0f * u);
        glm::vec3 from = h->transform().transformPoint(standOffset);
        const Horse::Seat seat = h->seat();
        glm::vec3 p = from + (seat.position - from) * ease;
        // Half a sine wave lifts him 0.35 above the straight line at mid-climb and adds nothing at
        // either end.
        p.y += 0.35f * std::sin(u * 3.14159265f);
        transform().setPosition(p);
        transform().setRotation(seat.rotation);
        co_await nextFrame();
        t += Engine::current().time().deltaTime;
    }
    // Cleared even when the horse is gone, so that Mount can be tried again.
    mounting_ = false;
    Horse* h = horse_.get();
    if (!h) co_return;
    mounted_ = true;
    h->ridden = true;
    follow();
    // Raised last, so listeners find mounted() true and the horse already marked as ridden.
    OnMounted.raise();
}

void Rider::SelectWeapon(Weapon w) {
    // Only a real change drops the draw; choosing the bow again while it is drawn keeps its
    // tension.
    if (w != weapon) {
        if (Bow* b = bow.get()) b->tension = 0.0f;
    }
    weapon = w;
    showWeapon();
}

bool Rider::SelectWeaponNamed(std::string_view name) {
    if (name == "gun") SelectWeapon(Weapon::Gun);
    else if (name == "bow") SelectWeapon(Weapon::Bow);
    else return false;
    return true;
}

void Rider::showWeapon() {
    if (Gun* g = gun.get()) g->object().setActive(weapon == Weapon::Gun);
    if (Bow* b = bow.get()) b->object().setActive(weapon == Weapon::Bow);
}

bool Rider::weaponsFree() const { return !weaponGate || weaponGate(); }

Gun::TriggerResult Rider::Fire() {
    Gun* g = gun.get();
    Aimer* a = aimer.get();
    if (weapon != Weapon::Gun || !g || !a || !weaponsFree()) return Gun::TriggerResult::NotReady;
    return g->pullTrigger(a->aimHit());
}

void Rider::Draw(float seconds) {
    Bow* b = bow.get();
    if (weapon != Weapon::Bow || !b || !weaponsFree()) return;
    b->draw(seconds);
}

bool Rider::Release() {
    Bow* b = bow.get();
    Aimer* a = aimer.get();
    if (weapon != Weapon::Bow || !b || !a || !b->drawn()) return false;
    if (!weaponsFree()) {
        b->tension = 0.0f;   // let down gently: nothing leaves the bow
        return false;
    }
    // The direction starts at the nocked arrow, because the same aim point lies at a different
    // angle from the bow's own position, which serves only when no arrow is nocked.
    SceneObject* arrow = b->nockedArrow.get();
    glm::vec3 from = arrow ? arrow->transform().position() : b->transform().position();
    b->release(a->aimDirectionFrom(from));
    return true;
}

void Rider::follow() {
    Horse* h = horse_.get();
    if (!h || !h->isActiveAndEnabled()) {
        // Look for the horse he stands by now and then, not every frame (the
        // search walks every component of the scene).
        std::uint64_t frame = Engine::current().time().frameCount;
        if (frame < nextHorseSearch_) return;
        // Set before the result is known, so a scene without horses is also searched only every 30
        // frames: a search at frame 100 allows the next at 130.
        nextHorseSearch_ = frame + 30;
        h = nearestHorse();
        horse_ = Ref<Horse>(h);
    }
    if (!h) return;
    if (mounted_) {
        const Horse::Seat seat = h->seat();
        transform().setPosition(seat.position);
        transform().setRotation(seat.rotation);
    } else if (!mounting_) {
        // During the climb neither branch runs; otherwise this would pull him back to the ground
        // each frame.
        transform().setPosition(h->transform().transformPoint(standOffset));
        transform().setRotation(h->transform().rotation());
    }
}

void Rider::onStart() {
    showWeapon();
    follow();
    if (mountOnStart) startSequence(mountLater());
}

void Rider::onUpdate() {
    const input::InputState& in = Input::state();
    if (in.mountPressed) Mount();
    if (in.weapon == input::WeaponChoice::Gun) SelectWeapon(Weapon::Gun);
    if (in.weapon == input::WeaponChoice::Bow) SelectWeapon(Weapon::Bow);
    if (weapon == Weapon::Gun) {
        if (in.firePressed) Fire();
        return;
    }
    // Draw comes before Release, so when both flags are set in one frame, that frame's time still
    // counts toward the draw.
    if (in.fire) Draw(Engine::current().time().deltaTime);
    if (in.fireReleased) Release();
}

void Rider::onAfterUpdate() { follow(); }

}  // namespace sr
