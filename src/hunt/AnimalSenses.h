#pragma once
// AnimalSenses: the Hunter mode's animal senses, one component for the whole
// hunt. In Classic it does nothing at all: it listens to nothing, draws no
// random number and returns at once each frame.
//
// In Hunter mode, every frame, for every live animal (the AnimalAlarm
// roster, each with its species' senses from run/SpeciesTable.h):
//
//   hearing  a sound is heard within the species' hearing radius times the
//            sound's loudness (a gunshot is 1; AnimalSenses::k*Loudness);
//            the animal flees from where the sound came from. Sounds: the
//            gun's report (at the muzzle), a bullet's or an arrow's impact
//            (at the hit point: it startles what stands near), the bow's
//            release, and the horse's hooves by its pace (× the mount's
//            noise, hunt/HorseTraits)
//   sight    a rider inside its view (the row's field of view about its
//            heading) and sight distance makes it warier each second, the
//            sooner the faster he moves and the nearer he is; at full
//            awareness it flees from him. Out of view, awareness fades
//   scent    the hunt's wind (direction and strength, drawn once per hunt)
//            carries the rider's scent downwind: an animal inside that plume
//            within its scent range flees from him
//   herd     an animal that starts to run (for any reason) or falls alarms
//            the nearest of its own kind within kHerdAlarmMetres, up to its
//            herd size less one; they flee from it, and warn theirs in turn
//
// An alarm is WanderingAI::Alarm, the game's own flight. The animal that
// was hit by the shot is spared (hit resolution has it). An animal already
// running is not alarmed again. Who stands near a sound, a mate or a fall
// is asked of a SenseGrid (cells of 16 m), never of all pairs.
//
// The wind is drawn from the game's one generator, but only in Hunter mode,
// so a Classic game draws exactly what it always drew.

#include <vector>

#include <glm/glm.hpp>

#include "hunt/AnimalAlarm.h"
#include "hunt/SenseGrid.h"
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "run/RunState.h"

namespace sr::game {

/// The hunt's steady wind.
struct Wind {
    float towardDegrees = 0.0f;   ///< where it blows to: 0 = +Z, 90 = +X
    float metresPerSecond = 0.0f;
    /// The unit vector it blows along (x, z).
    glm::vec2 direction() const;
    /// Half the width of the scent plume it carries: narrow in a strong wind, wide in a light one.
    float plumeHalfAngleDegrees() const;
};

class AnimalSenses : public ComponentOf<AnimalSenses> {
public:
    static inline AnimalSenses*& instance = RunState::current().slot<AnimalSenses*>();   // run state

    // Loudness of each sound, as a share of a gunshot (the species' hearing radius).
    static constexpr float kGunshotLoudness = 1.0f;
    static constexpr float kBulletImpactLoudness = 0.15f;
    static constexpr float kArrowImpactLoudness = 0.12f;
    static constexpr float kBowLoudness = 0.08f;
    static constexpr float kWalkLoudness = 0.06f;     ///< hooves at a walk (over kWalkMetresPerSecond)
    static constexpr float kTrotLoudness = 0.15f;     ///< at a trot (over kTrotMetresPerSecond)
    static constexpr float kGallopLoudness = 0.3f;    ///< at a gallop (over kGallopMetresPerSecond)
    static constexpr float kWalkMetresPerSecond = 0.5f;
    static constexpr float kTrotMetresPerSecond = 3.0f;
    static constexpr float kGallopMetresPerSecond = 7.0f;

    // Sight: awareness per second = skittishness × pace × nearness, where
    // pace = kStillShare + (1 − kStillShare) × min(1, speed / kFastMetresPerSecond)
    // and nearness = 1 − kFarShare × distance / sight distance.
    static constexpr float kStillShare = 0.1f;
    static constexpr float kFastMetresPerSecond = 8.0f;
    static constexpr float kFarShare = 0.75f;
    static constexpr float kForgetPerSecond = 0.25f;

    // Wind drawn per hunt.
    static constexpr float kWindMinMetresPerSecond = 1.0f;
    static constexpr float kWindMaxMetresPerSecond = 6.0f;

    static constexpr float kHerdAlarmMetres = 25.0f;

    // --- editor values ------------------------------------------------------------------
    Ref<SceneObject> Player;   ///< the rider: whom they hear, see and smell; his gun and bow

    // --- the hunt's wind ----------------------------------------------------------------
    /// The wind, drawn at the first Hunter-mode frame of the hunt (zero until then).
    const Wind& wind() const { return wind_; }
    bool windDrawn() const { return windDrawn_; }
    /// Sets the wind for the rest of the hunt (tests, benches).
    void setWind(float towardDegrees, float metresPerSecond);

    /// A sound at `at`, `loudness` gunshots loud; those that hear it flee from `from`.
    /// Heard at the next update (Hunter mode only).
    void hear(const glm::vec3& at, float loudness, AlarmCause cause, const glm::vec3& from);
    /// Loudness of the hooves at a ground speed (m/s).
    static float hoovesLoudness(float metresPerSecond);

    // --- what the stalker reads (the HUD's noise meter) ----------------------------------
    enum class RiderSound { Still, Walk, Trot, Gallop, Shot };
    /// What makes the rider's noise now: his own shot while its report is
    /// louder than the hooves, else the hooves by his pace.
    RiderSound riderSound() const;
    /// How loud the rider is now, as a share of a gunshot: his hooves, or a
    /// shot of his own fading over kShotEchoSeconds. 0 in Classic.
    float riderNoise() const;
    /// The awareness (0..1) of the most alert living animal that has the
    /// rider within its sight distance; 1 for one already running. 0 with none.
    float mostAlert() const { return mostAlert_; }
    /// Its species, or null with none.
    const SpeciesRow* mostAlertSpecies() const { return mostAlertSpecies_; }
    static constexpr float kShotEchoSeconds = 1.5f;

    void onCreate() override;
    void onDestroy() override;
    void onUpdate() override;

private:
    struct Sound {
        glm::vec3 at, from;
        float loudness;
        AlarmCause cause;
    };
    struct RiderState {
        glm::vec2 at{0.0f};
        float speed = 0.0f;
        float hooves = 0.0f;
        bool present = false;
    };

    void listen();
    void drawWind();
    void followRider(float dt);
    void hearSounds();
    void senseRider(AnimalAlarm& animal, float dt);
    void noteAlert(const AnimalAlarm& animal, float alert, float distanceSquared);
    void warnHerds();
    bool alarm(AnimalAlarm& animal, AlarmCause cause, const glm::vec3& from);
    bool spared(const AnimalAlarm& animal) const;
    void ensureGrid();

    bool listening_ = false;
    bool windDrawn_ = false;
    Wind wind_;
    glm::vec2 windDirection_{0.0f, 1.0f};
    float plumeCos_ = 1.0f;
    RiderState rider_;
    float shotNoise_ = 0.0f;      // the rider's own last shot, fading
    float mostAlert_ = 0.0f;
    const SpeciesRow* mostAlertSpecies_ = nullptr;
    glm::vec3 riderLast_{0.0f};
    bool riderSeen_ = false;

    std::vector<Sound> sounds_;
    std::vector<Ref<SceneObject>> spared_;      // hit by the shot being heard
    std::vector<AnimalAlarm*> herdSources_;     // ran or fell this frame
    std::vector<AnimalAlarm*> gridAnimals_;     // the grid's items
    std::vector<glm::vec2> gridPoints_;
    std::vector<std::pair<float, AnimalAlarm*>> mates_;
    SenseGrid grid_;
    bool gridFresh_ = false;
};

}  // namespace sr::game
