#pragma once
// Soundscape: the savanna heard around the rider in the hunt.
//
// - The ambience bed (wind, insects, birds) loops on its own source from the
//   moment the hunt opens, started once.
// - The animals call from where they stand: now and then on a seeded rhythm
//   (CallTimer) one live animal of a calling species is heard, a different
//   species than the last when there is one, and an animal calls as it
//   breaks into a run to flee (once per flight). Classic hears the three
//   species that always call; Hunter mode every species with a voice.
// - A flying arrow's strike is heard where it struck.
// Calls and strikes are placed in the world (distance and stereo from the
// scene's AudioListener, the play camera).
//
// Everything follows the effects switch: this component keeps its sources'
// enabled flags (and those of `effectsFollowers`, such as the horses'
// hooves) equal to the sound manager's effects source, so with effects off
// it all is recorded as inaudible and plays nothing, and it comes back when
// they are turned on. The options' effects volume reaches these sources as it
// reaches every source but the music. The music is not touched.
//
// Animals are found through the run's Quarry face (rescanned twice a
// second, as the spawner adds them one by one); their flight is read from
// their Animation playing "Run". Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/anim/Animation.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/RayHit.h"
#include "run/Quarry.h"
#include "sound/CallTimer.h"

namespace sr::game {

class Soundscape : public ComponentOf<Soundscape> {
public:
    struct SpeciesCall {
        std::string species;  ///< the animal's object name, e.g. "Zebra"
        ClipRef clip;
        bool hunterOnly = false;   ///< heard in Hunter mode only (run/HuntRules.h)
    };

    // --- editor values (content) -------------------------------------------------------
    ClipRef ambience;
    std::vector<SpeciesCall> calls;
    ClipRef arrowImpact;
    Ref<SoundSource> sourceAmbience;   ///< loops the bed; starts disabled (this turns it on)
    Ref<SoundSource> sourceWorld;      ///< the placed calls and strikes
    std::vector<Ref<SoundSource>> effectsFollowers;   ///< more sources on the effects switch
    CallRhythm rhythm;
    float fleeCallCooldownSeconds = 10.0f;   ///< an animal calls once per flight
    float fleeCallGapSeconds = 2.0f;         ///< between two flight calls of a herd
    std::uint64_t seed = 0x5AFA12Au;

    void visitRefs(RefVisitor& v) override {
        v(sourceAmbience);
        v(sourceWorld);
        for (auto& f : effectsFollowers) v(f);
    }

    /// The effects switch as the sound manager holds it (on without one).
    static bool effectsOn();

    void onStart() override;
    void onUpdate() override;

private:
    // The animal's components read each frame, found once when it is first
    // scanned (a lookup is a dynamic_cast over all of its components); each
    // is looked up again whenever its cached one is gone.
    struct Animal {
        Ref<SceneObject> object;
        Ref<Component> quarryOwner;   ///< the component that is the Quarry: while alive, `quarry` is too
        Quarry* quarry = nullptr;
        Ref<Animation> animation;
        const SpeciesCall* call = nullptr;
        bool running = false;
        float quietSeconds = 0.0f;   ///< until it may call on a flight again
    };

    void followEffectsSwitch();
    void startAmbience();
    void rescanAnimals();
    void callNowAndThen(float dt);
    void callOnFlight(float dt);
    void call(const Animal& animal);
    static bool isDown(const Animal& animal, SceneObject& object);
    static bool isFleeing(const Animal& animal, SceneObject& object);
    void arrowStruck(RayHit hit);
    const SpeciesCall* callOf(const SceneObject& animal) const;
    static bool heardNow(const SpeciesCall& call);

    std::vector<Animal> animals_;
    std::optional<CallTimer> timer_;
    float rescanSeconds_ = 0.0f;
    float fleeGapSeconds_ = 0.0f;
    std::string lastSpecies_;
};

}  // namespace sr::game
