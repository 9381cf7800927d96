// What the console reaches in the hunt world: the spawner, the animals'
// wandering, their senses' wind and its HUD box, the event hub's weapon
// events (how many live listeners each has), and the riding package's
// horse, rider, gun, bow and aimer.
#include "hunt/AnimalSenses.h"
#include "hunt/GroundSigns.h"
#include "hunt/HitMarker.h"
#include "hunt/HuntReport.h"
#include "hunt/HuntInit.h"
#include "hunt/LevelManager.h"
#include "hunt/WanderingAI.h"
#include "hunt/WindIndicator.h"
#include "platform/console/Registry.h"
#include "platform/riding/Riding.h"
#include "run/EventManager.h"

namespace sr::game {
namespace {

using console::Registry;
using console::toValue;

// Registers a read-only count for one of the hub's events. E is deduced from the member pointer,
// so events of different types share this one function as long as they offer liveListenerCount().
template <class E>
void listenerCount(Registry& r, const char* name, E game::EventManager::*event) {
    // The member pointer is captured by value and applied to the hub passed in at each read, so
    // the count is current and not the one at registration.
    r.computed<game::EventManager>("EventManager", name,
                                   [event](game::EventManager& m) { return toValue(int((m.*event).liveListenerCount())); });
}

void registerHub(Registry& r) {
    r.component<game::EventManager>("EventManager");
    listenerCount(r, "OnSoundOnOff", &game::EventManager::OnSoundOnOff);
    listenerCount(r, "OnMusicOnOff", &game::EventManager::OnMusicOnOff);
    listenerCount(r, "OnRewardedVideoNotLoaded", &game::EventManager::OnRewardedVideoNotLoaded);
    listenerCount(r, "OnLevelCompleted", &game::EventManager::OnLevelCompleted);
    listenerCount(r, "OnLevelFailed", &game::EventManager::OnLevelFailed);
    listenerCount(r, "OnHitSomethingBulletSuccessfully", &game::EventManager::OnHitSomethingBulletSuccessfully);
    listenerCount(r, "OnHitSomethingArrowSuccessfully", &game::EventManager::OnHitSomethingArrowSuccessfully);
    listenerCount(r, "OnArrowReachedSuccessfully", &game::EventManager::OnArrowReachedSuccessfully);
    listenerCount(r, "OnReduceBulletCountIfRaycastNull", &game::EventManager::OnReduceBulletCountIfRaycastNull);
    // Wrapped in a function so that the instance is looked up when asked for; a value taken here
    // would be the one at start-up.
    r.staticValue("EventManager.instance", [] { return toValue(game::EventManager::instance); });
}

void registerAnimals(Registry& r) {
    r.member("LevelManager", "All_Animal", &game::LevelManager::All_Animal);
    const char* w = "WanderingAI";
    r.member(w, "wanderRadius", &game::WanderingAI::wanderRadius);
    r.member(w, "agent", &game::WanderingAI::agent);
    r.member(w, "Player", &game::WanderingAI::Player);
    r.member(w, "EnemyDistanceRun", &game::WanderingAI::EnemyDistanceRun);
    // Goes through a method, so it is offered as a computed value; the fields around it are
    // registered by their address.
    r.computed<game::WanderingAI>(w, "isCoroutainRunning", [](game::WanderingAI& a) { return toValue(a.coroutainRunning()); });
    // The same flag by which `animals` reports "dead" and `aim` ranks an animal behind the living
    // ones.
    r.member(w, "isAnimalDead", &game::WanderingAI::isAnimalDead);
    // The marker reference itself; `animals` reports instead whether the object it points to is
    // live.
    r.member(w, "Green_Cirle", &game::WanderingAI::Green_Cirle);
    r.operation(w, "SetNewDestination", &game::WanderingAI::SetNewDestination);
    r.operation(w, "Custom_StopCoroutain", &game::WanderingAI::Custom_StopCoroutain);
    // Null until the wind has been drawn, so a reader can tell "no wind yet" from a drawn wind of
    // strength 0. After that it is a record of the direction in degrees and the strength in metres
    // per second.
    r.computed<game::AnimalSenses>("AnimalSenses", "wind", [](game::AnimalSenses& s) {
        if (!s.windDrawn()) return console::Value::of(nullptr);
        return console::Value::record({{"toward", toValue(s.wind().towardDegrees)},
                                       {"strength", toValue(s.wind().metresPerSecond)}});
    });
    r.member("WindIndicator", "box", &game::WindIndicator::box);
    r.member("WindIndicator", "txt_windArrow", &game::WindIndicator::txt_windArrow);
    r.member("WindIndicator", "txt_windStrength", &game::WindIndicator::txt_windStrength);
    // Hunter mode's marks on the ground (how many lie there now) and the hit marker.
    r.computed<game::GroundSigns>("GroundSigns", "tracks", [](game::GroundSigns& s) { return toValue(int(s.tracks())); });
    // Counted at each read, like the tracks, and narrowed to int for the console.
    r.computed<game::GroundSigns>("GroundSigns", "bloodMarks",
                                  [](game::GroundSigns& s) { return toValue(int(s.bloodMarks())); });
    // The text that show() fills and onUpdate() hides; while it is unset, show() returns without
    // starting the countdown.
    r.member("HitMarker", "txt_hitMarker", &game::HitMarker::txt_hitMarker);
    r.member("HuntReport", "killsCard", &game::HuntReport::killsCard);
    r.member("HuntReport", "starsCard", &game::HuntReport::starsCard);
    r.member("HuntReport", "killLines", &game::HuntReport::killLines);
    r.member("HuntReport", "killScores", &game::HuntReport::killScores);
    r.member("HuntReport", "killDetails", &game::HuntReport::killDetails);
    r.member("HuntReport", "txt_total", &game::HuntReport::txt_total);
    r.member("HuntReport", "starLines", &game::HuntReport::starLines);
    r.member("HuntReport", "txt_rule", &game::HuntReport::txt_rule);
}

// State that is reached through methods, such as gait or mounted, is registered as computed, and
// plain fields as members. The console names must match the strings used here, whatever the C++
// names are.
void registerRiding(Registry& r) {
    r.computed<Rider>("Rider", "weapon", [](Rider& x) { return toValue(x.weaponName()); });
    r.computed<Rider>("Rider", "mounted", [](Rider& x) { return toValue(x.mounted()); });
    r.computed<Rider>("Rider", "mounting", [](Rider& x) { return toValue(x.mounting()); });
    r.member("Rider", "mountOnStart", &Rider::mountOnStart);
    r.member("Rider", "mountSeconds", &Rider::mountSeconds);
    // Calls the same method as the `mount` command but runs no frames, so `mounted` has to be read
    // later to learn whether the rider is seated.
    r.operation("Rider", "Mount", &Rider::Mount);

    r.computed<Horse>("Horse", "speed", [](Horse& h) { return toValue(h.speed()); });
    // Given as the gait's name, the same text that `ride` puts in its reply.
    r.computed<Horse>("Horse", "gait", [](Horse& h) { return toValue(Horse::gaitName(h.gait())); });
    r.computed<Horse>("Horse", "heading", [](Horse& h) { return toValue(h.headingDegrees()); });
    r.member("Horse", "ridden", &Horse::ridden);
    // HorseTraits writes this field too: in Hunter mode a listed horse shows its mount's speed
    // here. A value set while those traits are applied lasts only until restore() puts the saved
    // one back.
    r.member("Horse", "gallopSpeed", &Horse::gallopSpeed);

    r.member("Gun", "ammo", &Gun::ammo);
    r.member("Gun", "chamberSize", &Gun::chamberSize);
    r.member("Gun", "reloadSeconds", &Gun::reloadSeconds);
    r.member("Gun", "minDamage", &Gun::minDamage);
    r.member("Gun", "maxDamage", &Gun::maxDamage);
    r.computed<Gun>("Gun", "reloading", [](Gun& g) { return toValue(g.reloading()); });

    // The same field that `draw` and `release` report.
    r.member("Bow", "tension", &Bow::tension);
    r.member("Bow", "drawSeconds", &Bow::drawSeconds);
    r.member("Bow", "releaseEnabled", &Bow::releaseEnabled);
    r.member("Bow", "nockedArrow", &Bow::nockedArrow);

    r.member("Aimer", "rayLength", &Aimer::rayLength);
    // Each read asks the aimer for a fresh hit, so the answer follows the camera. Unlike the reply
    // of `aim`, the record has no distance.
    r.computed<Aimer>("Aimer", "aimHit", [](Aimer& a) {
        RayHit h = a.aimHit();
        SceneObject* root = h.root();
        // `hit` names the root object of what was struck and is null when there is none; `point`
        // is filled in both cases.
        return console::Value::record({{"hit", root ? toValue(root->name()) : console::Value::of(nullptr)},
                                       {"point", toValue(h.point)}});
    });
    // Only a reading function is given for the two angles; the `look` command is what turns the
    // camera and then places it.
    r.computed<RiderCamera>("RiderCamera", "yawDegrees", [](RiderCamera& c) { return toValue(c.yawDegrees); });
    r.computed<RiderCamera>("RiderCamera", "pitchDegrees", [](RiderCamera& c) { return toValue(c.pitchDegrees); });
}

}  // namespace

// Registers names and accessors only. The accessors receive their object when they are called, so
// this can run before a hunt scene exists.
void registerHuntMembers(Registry& r) {
    registerHub(r);
    registerAnimals(r);
    registerRiding(r);
}

}  // namespace sr::game
