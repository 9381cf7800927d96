/*
 * Runs the animals' hearing, smell and sight in Hunter mode and decides which of them bolt. Weapon
 * and impact events queue sounds between updates; each update then measures the rider's pace,
 * plays the queued sounds to the animals in reach, lets each animal sense the rider, and finally
 * spreads the alarm through the herds. Alarms raised here pass through one method, which also
 * lists the animal as a source for that last step. The wind, the echo of the last shot and a grid
 * of living animals are shared by these steps. In Classic the update only empties this state.
 */
#include "hunt/AnimalSenses.h"

#include <algorithm>
#include <cmath>

#include "hunt/HorseTraits.h"
#include "hunt/WanderingAI.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/riding/Bow.h"
#include "platform/riding/Gun.h"
#include "platform/riding/Rider.h"
#include "run/EventManager.h"
#include "run/HuntRules.h"

namespace sr::game {
namespace {

/// The keenest hearing of any species: no sound is heard farther than this times its loudness.
constexpr float kKeenestHearingMetres = [] {
    // Worked out at compile time from the species table, so a new row with keener hearing widens
    // the grid search in hearSounds without a change here.
    float m = 0.0f;
    for (const SpeciesRow& row : kSpeciesTable) m = std::max(m, row.senses.hearingMetres);
    return m;
}();

/// A rider who moves farther than this in a frame was put there (a warp), not ridden.
constexpr float kFastestRiderMetresPerSecond = 25.0f;

// Drops the height, so hearing, scent, sight and herd distances are all measured flat; x stays x
// and the world's z becomes y.
glm::vec2 ground(const glm::vec3& p) { return {p.x, p.z}; }

}  // namespace

// The heading the wind blows toward, in the same layout as ground(): 0 degrees gives (0, 1), along
// +z, and 90 gives (1, 0), along +x.
glm::vec2 Wind::direction() const {
    const float r = glm::radians(towardDegrees);
    return {std::sin(r), std::cos(r)};
}

// A stronger wind carries scent in a narrower cone: 50 degrees either side at the weakest drawn
// wind, 35 halfway, 20 at the strongest. The clamp holds those limits for a wind set by hand
// outside the range.
float Wind::plumeHalfAngleDegrees() const {
    const float t = std::clamp((metresPerSecond - AnimalSenses::kWindMinMetresPerSecond) /
                                   (AnimalSenses::kWindMaxMetresPerSecond - AnimalSenses::kWindMinMetresPerSecond),
                               0.0f, 1.0f);
    return 50.0f - 30.0f * t;
}

void AnimalSenses::onCreate() { instance = this; }

void AnimalSenses::onDestroy() {
    // A newer instance may already have taken the place, and must not be cleared by the older
    // one's end.
    if (instance == this) instance = nullptr;
}

void AnimalSenses::setWind(float towardDegrees, float metresPerSecond) {
    // The first fmod keeps the sign, so 360 is added and the result wrapped again: -90 becomes
    // 270, and 725 becomes 5.
    wind_.towardDegrees = std::fmod(std::fmod(towardDegrees, 360.0f) + 360.0f, 360.0f);
    wind_.metresPerSecond = std::max(0.0f, metresPerSecond);
    // Direction and cone are cached here for the scent test, so the wind must be changed through
    // this method and not by writing to its fields.
    windDirection_ = wind_.direction();
    plumeCos_ = std::cos(glm::radians(wind_.plumeHalfAngleDegrees()));
    windDrawn_ = true;
}

void AnimalSenses::drawWind() {
    // Drawn into named values first because C++ leaves the order of a call's arguments open; a
    // seeded run therefore gets the same wind.
    const float toward = Random::range(0.0f, 360.0f);
    const float strength = Random::range(kWindMinMetresPerSecond, kWindMaxMetresPerSecond);
    setWind(toward, strength);
}

float AnimalSenses::hoovesLoudness(float metresPerSecond) {
    if (metresPerSecond > kGallopMetresPerSecond) return kGallopLoudness;
    if (metresPerSecond > kTrotMetresPerSecond) return kTrotLoudness;
    if (metresPerSecond > kWalkMetresPerSecond) return kWalkLoudness;
    return 0.0f;
}

float AnimalSenses::riderNoise() const {
    if (!HuntRules::hunter()) return 0.0f;
    // The louder of the two counts, not their sum. The hooves are read only while the rider is
    // present, since followRider leaves their last value standing when he is gone.
    return std::max(rider_.present ? rider_.hooves : 0.0f, shotNoise_);
}

AnimalSenses::RiderSound AnimalSenses::riderSound() const {
    const float hooves = rider_.present ? rider_.hooves : 0.0f;
    // A shot is named only while its echo is louder than the hooves; on a tie the gait shows.
    if (shotNoise_ > hooves && shotNoise_ > 0.0f) return RiderSound::Shot;
    if (!rider_.present) return RiderSound::Still;
    if (rider_.speed > kGallopMetresPerSecond) return RiderSound::Gallop;
    if (rider_.speed > kTrotMetresPerSecond) return RiderSound::Trot;
    if (rider_.speed > kWalkMetresPerSecond) return RiderSound::Walk;
    return RiderSound::Still;
}

void AnimalSenses::hear(const glm::vec3& at, float loudness, AlarmCause cause, const glm::vec3& from) {
    if (!HuntRules::hunter()) return;
    // Only the rider's own weapons raise his noise; an impact sounds where it lands. The sound
    // itself waits in the queue until the next update.
    if (cause == AlarmCause::Gunshot || cause == AlarmCause::Bow) shotNoise_ = std::max(shotNoise_, loudness);
    sounds_.push_back({at, from, loudness, cause});
}

// Listening starts at the first Hunter-mode frame: a Classic hunt adds no
// listener to the hub (the console counts them) nor to the rider's weapons.
void AnimalSenses::listen() {
    // Set before the lookups, so the listeners are added once; a weapon or hub that isn't there on
    // this frame is passed over.
    listening_ = true;
    sounds_.reserve(8);
    SceneObject* player = Player.get();
    Rider* rider = player ? player->getComponentInChildren<Rider>(true) : nullptr;
    if (Gun* gun = rider ? rider->gun.get() : nullptr) {
        gun->OnFire.addListener(this, [this, g = Ref<Gun>(gun)](glm::vec3) {
            if (Gun* shot = g.get()) hear(shot->position(), kGunshotLoudness, AlarmCause::Gunshot, shot->position());
        });
    }
    if (Bow* bow = rider ? rider->bow.get() : nullptr) {
        bow->OnRelease.addListener(this, [this, b = Ref<Bow>(bow)](SceneObject*) {
            if (Bow* loosed = b.get()) {
                const glm::vec3 at = loosed->transform().position();
                hear(at, kBowLoudness, AlarmCause::Bow, at);
            }
        });
    }
    if (EventManager* hub = EventManager::instance) {
        hub->OnHitSomethingBulletSuccessfully.addListener(this, [this](RayHit hit) {
            // The struck animal is noted so that the sound of its own hit does not send it
            // running. The note holds for every sound played in the next update, then is dropped.
            spared_.push_back(Ref<SceneObject>(hit.root()));
            hear(hit.point, kBulletImpactLoudness, AlarmCause::Impact, hit.point);
        });
        hub->OnArrowReachedSuccessfully.addListener(this, [this](RayHit hit) {
            spared_.push_back(Ref<SceneObject>(hit.root()));
            hear(hit.point, kArrowImpactLoudness, AlarmCause::Impact, hit.point);
        });
    }
}

void AnimalSenses::onUpdate() {
    if (!HuntRules::hunter()) {
        // Emptied so that nothing queued in Hunter mode is played later if the mode is switched
        // back.
        sounds_.clear();
        spared_.clear();
        shotNoise_ = mostAlert_ = 0.0f;
        mostAlertSpecies_ = nullptr;
        return;
    }
    if (!listening_) listen();
    if (!windDrawn_) drawWind();
    const float dt = Engine::current().time().deltaTime;
    // Marks the grid stale without rebuilding it: a frame with no sound and no herd to warn never
    // pays for one.
    gridFresh_ = false;
    herdSources_.clear();
    // A shot's report fades from its loudness to nothing over the echo's time.
    shotNoise_ = std::max(0.0f, shotNoise_ - dt * kGunshotLoudness / kShotEchoSeconds);
    mostAlert_ = 0.0f;
    mostAlertSpecies_ = nullptr;
    // The order matters: senseRider needs this frame's pace, and animals roused by a sound must
    // already be marked as running when it looks at them. The herds come last, once all the
    // sources are known.
    followRider(dt);
    hearSounds();
    for (AnimalAlarm* animal : AnimalAlarm::roster())
        if (!animal->pendingDestroy()) senseRider(*animal, dt);
    warnHerds();
    spared_.clear();
}

void AnimalSenses::followRider(float dt) {
    SceneObject* player = Player.get();
    rider_.present = player && player->isLive();
    if (!rider_.present) return;
    const glm::vec3 here = player->transform().position();
    // A frame of zero length keeps the last speed instead of dividing by zero.
    if (riderSeen_ && dt > 0.0f) {
        const float speed = glm::length(ground(here) - ground(riderLast_)) / dt;
        // In a frame of 0.02 s, 0.4 m is a ride at 20 m/s, but 0.6 m would be 30 and counts as
        // standing still, so a warp makes no hoofbeats.
        rider_.speed = speed > kFastestRiderMetresPerSecond ? 0.0f : speed;
    } else if (!riderSeen_) {
        rider_.speed = 0.0f;
    }
    riderSeen_ = true;
    riderLast_ = here;
    rider_.at = ground(here);
    const float mountNoise = HorseTraits::instance ? HorseTraits::instance->noise() : 1.0f;
    rider_.hooves = hoovesLoudness(rider_.speed) * mountNoise;
}

void AnimalSenses::hearSounds() {
    if (sounds_.empty()) return;
    ensureGrid();
    for (const Sound& sound : sounds_) {
        const glm::vec2 at = ground(sound.at);
        // The grid is asked for the widest circle any species in the table could need, then each
        // animal is held to its own reach. Hearing of 80 m and a loudness of 1.5 give 120 m.
        grid_.within(at, kKeenestHearingMetres * sound.loudness, [&](std::uint32_t i) {
            AnimalAlarm& animal = *gridAnimals_[i];
            const float reach = animal.senses().hearingMetres * sound.loudness;
            const glm::vec2 d = gridPoints_[i] - at;
            if (d.x * d.x + d.y * d.y > reach * reach || spared(animal)) return;
            alarm(animal, sound.cause, sound.from);
        });
    }
    sounds_.clear();
}

void AnimalSenses::senseRider(AnimalAlarm& animal, float dt) {
    WanderingAI* wander = animal.wandering();
    if (!wander) return;
    const bool down = wander->isAnimalDead;
    // Only the change from alive to dead makes a source, so a carcass warns its herd once and not
    // on every frame.
    if (down && !animal.wasDown) herdSources_.push_back(&animal);
    animal.wasDown = down;
    if (down) return;
    const bool running = wander->fleeing();
    if (running && !animal.wasFleeing) {
        // Not one of ours (those are marked running when raised): the rider came too close.
        animal.cause = AlarmCause::Rider;
        animal.alarmedFrom = riderLast_;
        herdSources_.push_back(&animal);
    }
    animal.wasFleeing = running;
    // Awareness starts again from zero after a flight, an absent rider or a disabled animal. One
    // that is running still shows on the gauge as fully alert.
    if (running || !rider_.present || !wander->isActiveAndEnabled()) {
        animal.awareness = 0.0f;
        if (running && rider_.present) {
            const glm::vec2 away = ground(animal.transform().position()) - rider_.at;
            noteAlert(animal, 1.0f, glm::dot(away, away));
        }
        return;
    }
    const glm::vec3 here = animal.transform().position();
    const glm::vec2 away = ground(here) - rider_.at;   // from the rider to the animal
    const float distance = glm::length(away);
    const SpeciesSenses& s = animal.senses();
    // Noted before this frame's senses, so the gauge shows the awareness built up to the previous
    // frame.
    noteAlert(animal, animal.awareness, distance * distance);
    // The rider is put at the animal's own height, so the point it flees from lies level with it.
    const glm::vec3 riderAt(rider_.at.x, here.y, rider_.at.y);
    if (rider_.hooves > 0.0f && distance <= s.hearingMetres * rider_.hooves) {
        alarm(animal, AlarmCause::Hooves, riderAt);
        return;
    }
    // Comparing the dot product with cosine times distance saves an angle: in a 30 degree cone at
    // 40 m, at least 34.6 m must lie along the wind. At distance zero both sides are zero, hence
    // the last test.
    if (distance <= s.scentMetres && glm::dot(away, windDirection_) >= plumeCos_ * distance && distance > 0.0f) {
        alarm(animal, AlarmCause::Scent, riderAt);
        return;
    }
    bool seen = false;
    if (distance <= s.sightMetres && distance > 0.0f) {
        const glm::vec3 f = animal.transform().forward();
        // The minus turns the vector round to point from animal to rider, and the heading's flat
        // length is multiplied in because a tilted heading is shorter than 1. With a 200 degree
        // view the cosine is -0.17, so a rider slightly behind the shoulder is still seen.
        seen = -(away.x * f.x + away.y * f.z) >= animal.viewCosine() * distance * glm::length(glm::vec2(f.x, f.z));
    }
    if (!seen) {
        animal.awareness = std::max(0.0f, animal.awareness - kForgetPerSecond * dt);
        return;
    }
    // A motionless rider still counts for the still share, and the pace grows to 1 at the fast
    // speed and no further.
    const float pace = kStillShare + (1.0f - kStillShare) * std::min(1.0f, rider_.speed / kFastMetresPerSecond);
    const float nearness = 1.0f - kFarShare * distance / s.sightMetres;
    // Fills per second of watching: skittishness 0.5 with pace and nearness both 1 bolts after two
    // seconds. Greater distance or a slower rider stretches that time.
    animal.awareness += s.skittishness * pace * nearness * dt;
    if (animal.awareness >= 1.0f) alarm(animal, AlarmCause::Sight, riderAt);
}

// The stalker's gauge: the most alert of those that could see him.
void AnimalSenses::noteAlert(const AnimalAlarm& animal, float alert, float distanceSquared) {
    const float sight = animal.senses().sightMetres;
    if (distanceSquared > sight * sight || (mostAlertSpecies_ && alert <= mostAlert_)) return;
    mostAlert_ = std::min(1.0f, alert);
    mostAlertSpecies_ = animal.species();
}

void AnimalSenses::warnHerds() {
    // Warned mates join the list as they bolt, so a herd warns itself outward.
    for (std::size_t k = 0; k < herdSources_.size(); ++k) {
        // The list grows while it is walked, so it is indexed and the source is taken from the
        // pointer, which stays good if the list moves. The chain ends because an animal already
        // running is not warned again.
        AnimalAlarm& source = *herdSources_[k];
        const int herd = source.senses().herdSize;
        if (herd <= 1 || source.pendingDestroy()) continue;
        ensureGrid();
        const glm::vec3 from = source.transform().position();
        mates_.clear();
        grid_.within(ground(from), kHerdAlarmMetres, [&](std::uint32_t i) {
            AnimalAlarm* mate = gridAnimals_[i];
            if (mate == &source || mate->species() != source.species() || mate->alarmed()) return;
            const glm::vec2 d = gridPoints_[i] - ground(from);
            mates_.push_back({d.x * d.x + d.y * d.y, mate});
        });
        // The herd size includes the source: with a size of 6 and nine mates in range, the five
        // nearest bolt. Only those need sorting.
        const std::size_t warned = std::min(mates_.size(), std::size_t(herd - 1));
        std::partial_sort(mates_.begin(), mates_.begin() + std::ptrdiff_t(warned), mates_.end(),
                          [](const auto& a, const auto& b) { return a.first < b.first; });
        for (std::size_t i = 0; i < warned; ++i) alarm(*mates_[i].second, AlarmCause::Herd, from);
    }
}

bool AnimalSenses::alarm(AnimalAlarm& animal, AlarmCause cause, const glm::vec3& from) {
    WanderingAI* wander = animal.wandering();
    // When the animal refuses the alarm nothing is recorded, so its cause still tells of its last
    // real flight.
    if (!wander || animal.alarmed() || !wander->Alarm(from)) return false;
    animal.cause = cause;
    animal.alarmedFrom = from;
    animal.awareness = 0.0f;
    // Marked as running at once, or senseRider would take the flight for a new one and blame the
    // rider's closeness.
    animal.wasFleeing = true;
    herdSources_.push_back(&animal);
    return true;
}

bool AnimalSenses::spared(const AnimalAlarm& animal) const {
    for (const Ref<SceneObject>& hit : spared_)
        if (hit.get() == &animal.object()) return true;
    return false;
}

void AnimalSenses::ensureGrid() {
    if (gridFresh_) return;
    gridFresh_ = true;
    gridAnimals_.clear();
    gridPoints_.clear();
    for (AnimalAlarm* animal : AnimalAlarm::roster()) {
        if (animal->pendingDestroy()) continue;
        const WanderingAI* wander = animal->wandering();
        if (!wander || wander->isAnimalDead) continue;
        // Both lists are filled in step, since the grid hands back an index that must name the
        // same animal in each. The dead are left out, so they are neither alarmed nor counted as
        // mates.
        gridAnimals_.push_back(animal);
        gridPoints_.push_back(ground(animal->transform().position()));
    }
    grid_.rebuild(gridPoints_);
}

}  // namespace sr::game
