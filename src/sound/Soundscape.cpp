/*
 * Each update first matches the sources to the effects switch, then refreshes the animal list when
 * due, looks for animals breaking into a run, and last asks the timer whether a call is due. Both
 * kinds of call end in call(), which plays the clip at the animal and remembers its species for
 * the next timed choice. A flight call also holds the next timed one off for at least 3.5 s with
 * the default rhythm. Arrow strikes arrive separately, through the event hub.
 */
#include "sound/Soundscape.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "run/EventManager.h"
#include "run/HuntRules.h"
#include "run/RunServices.h"

namespace sr::game {

namespace {

constexpr float kRescanSeconds = 0.5f;


void setEnabledIfChanged(SoundSource* s, bool on) {
    if (s && s->enabled() != on) s->setEnabled(on);
}

}  // namespace

bool Soundscape::effectsOn() {
    SoundCues* sound = RunServices::sound;
    SoundSource* effects = sound ? sound->effectSource() : nullptr;
    return !effects || effects->enabled();
}

void Soundscape::onStart() {
    // Made first, since the updates dereference the timer.
    timer_.emplace(rhythm, seed);
    startAmbience();
    followEffectsSwitch();
    if (EventManager* hub = EventManager::instance)
        hub->OnArrowReachedSuccessfully.addListener(this, [this](RayHit hit) { arrowStruck(hit); });
}

void Soundscape::startAmbience() {
    SoundSource* s = sourceAmbience.get();
    if (!s || !ambience) return;
    s->setClip(ambience);
    s->setLoop(true);
    // From now on it starts by itself whenever effects come back on.
    s->setPlayOnEnable(true);
    if (!effectsOn()) {
        s->setEnabled(false);
        s->play();  // recorded as inaudible; nothing plays
    } else if (s->enabled()) {
        // Already on, so no switch to enabled will start it.
        s->play();
    } else {
        s->setEnabled(true);  // plays on enable
    }
}

void Soundscape::followEffectsSwitch() {
    const bool on = effectsOn();
    setEnabledIfChanged(sourceAmbience.get(), on);
    setEnabledIfChanged(sourceWorld.get(), on);
    for (auto& f : effectsFollowers) setEnabledIfChanged(f.get(), on);
}

void Soundscape::onUpdate() {
    followEffectsSwitch();
    const float dt = Engine::current().time().deltaTime;
    rescanSeconds_ -= dt;
    // The countdown begins at 0, so the first update already scans.
    if (rescanSeconds_ <= 0.0f) {
        rescanAnimals();
        rescanSeconds_ = kRescanSeconds;
    }
    callOnFlight(dt);
    callNowAndThen(dt);
}

bool Soundscape::isDown(const Animal& animal, SceneObject& object) {
    // The raw Quarry pointer is followed only while its component lives; an object left without a
    // Quarry counts as down.
    Quarry* q = animal.quarryOwner.alive() ? animal.quarry : object.getComponent<Quarry>();
    return !q || q->isDown();
}

bool Soundscape::isFleeing(const Animal& animal, SceneObject& object) {
    Animation* a = animal.animation.alive() ? animal.animation.get() : object.getComponent<Animation>();
    return a && a->currentClip() == "Run";
}

bool Soundscape::heardNow(const SpeciesCall& call) { return !call.hunterOnly || HuntRules::hunter(); }

const Soundscape::SpeciesCall* Soundscape::callOf(const SceneObject& animal) const {
    // The result points into calls and animals_ keeps it, so calls must not grow or be replaced
    // while animals are held.
    for (const SpeciesCall& c : calls)
        if (c.clip && heardNow(c) && c.species == animal.name()) return &c;
    return nullptr;
}

void Soundscape::rescanAnimals() {
    std::vector<Animal> now;
    for (Quarry* q : Engine::current().findAll<Quarry>()) {
        SceneObject& object = q->quarryObject();
        const SpeciesCall* c = callOf(object);
        if (!c) continue;
        auto known = std::find_if(animals_.begin(), animals_.end(),
                                  [&](const Animal& a) { return a.object.get() == &object; });
        // A known animal keeps its entry, or its running flag and quiet time would reset at each
        // scan.
        if (known != animals_.end()) {
            now.push_back(*known);
            continue;
        }
        Animal fresh{Ref<SceneObject>(&object), Ref<Component>(dynamic_cast<Component*>(q)), q,
                     Ref<Animation>(object.getComponent<Animation>()), c};
        // An animal first seen already running does not count as breaking into a run.
        fresh.running = isFleeing(fresh, object);
        now.push_back(std::move(fresh));
    }
    animals_ = std::move(now);
}

void Soundscape::callOnFlight(float dt) {
    fleeGapSeconds_ = std::max(0.0f, fleeGapSeconds_ - dt);
    for (Animal& a : animals_) {
        a.quietSeconds = std::max(0.0f, a.quietSeconds - dt);
        SceneObject* object = a.object.get();
        if (!object || !object->isLive() || isDown(a, *object) || !heardNow(*a.call)) continue;
        const bool running = isFleeing(a, *object);
        const bool brokeIntoRun = running && !a.running;
        // Stored before the gates below, so a flight that starts during a gap is skipped, not
        // called late: of a herd bolting in one frame, one animal at most calls.
        a.running = running;
        if (!brokeIntoRun || a.quietSeconds > 0.0f || fleeGapSeconds_ > 0.0f) continue;
        call(a);
        a.quietSeconds = fleeCallCooldownSeconds;
        fleeGapSeconds_ = fleeCallGapSeconds;
        // The timed calls leave room after a flight's cry.
        timer_->postpone(0.5f * rhythm.gapMinSeconds);
    }
}

void Soundscape::callNowAndThen(float dt) {
    // The timer has already drawn its next wait here, so a call with no animal to make it is
    // dropped.
    if (!timer_->advance(dt)) return;
    std::vector<const Animal*> live, otherSpecies;
    for (const Animal& a : animals_) {
        SceneObject* object = a.object.get();
        if (!object || !object->isLive() || isDown(a, *object) || !heardNow(*a.call)) continue;
        live.push_back(&a);
        if (a.call->species != lastSpecies_) otherSpecies.push_back(&a);
    }
    const auto& pool = otherSpecies.empty() ? live : otherSpecies;
    if (pool.empty()) return;
    // The draw is over animals, not species, so larger herds are heard more often; 0.5 with 3
    // animals gives 1.5, index 1.
    const auto i = std::min(pool.size() - 1, static_cast<std::size_t>(timer_->pick() * float(pool.size())));
    call(*pool[i]);
}

void Soundscape::call(const Animal& animal) {
    SoundSource* s = sourceWorld.get();
    SceneObject* object = animal.object.get();
    if (!s || !object) return;
    s->playOneShotAt(animal.call->clip, object->transform().position());
    lastSpecies_ = animal.call->species;
}

void Soundscape::arrowStruck(RayHit hit) {
    if (SoundSource* s = sourceWorld.get(); s && arrowImpact) s->playOneShotAt(arrowImpact, hit.point);
}

}  // namespace sr::game
