#pragma once
// AnimalAlarm: what one animal's senses hold in Hunter mode: its species'
// senses (the species table's row of its name), whether it is alarmed and
// why, and how far it has made out a rider it watches. The hunt-wide
// AnimalSenses does the sensing; this component only keeps the state and
// puts the animal on the roster the senses walk each frame (no scene search).
//
// Every animal template carries one, so each spawned copy has its own. It
// has no per-frame hook of its own and costs nothing in Classic.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "run/SpeciesTable.h"

namespace sr::game {

class WanderingAI;

/// What set an animal running.
enum class AlarmCause : std::uint8_t {
    None,
    Gunshot,   ///< heard the gun's report
    Bow,       ///< heard the bow's release
    Impact,    ///< heard a bullet or an arrow strike near it
    Hooves,    ///< heard the horse
    Sight,     ///< watched the rider long enough
    Scent,     ///< smelled the rider downwind
    Herd,      ///< a herd mate bolted or fell
    Rider,     ///< the rider came inside its flight distance (the Classic rule)
};

/// "gunshot", "bow", … ; "" for None.
const char* alarmCauseName(AlarmCause cause);

class AnimalAlarm : public ComponentOf<AnimalAlarm> {
public:
    // --- state (read by the console's `animals` in Hunter mode) -----------------------------
    AlarmCause cause = AlarmCause::None;   ///< why it last fled; None until it has
    glm::vec3 alarmedFrom{0.0f};           ///< what it fled from (world metres)
    float awareness = 0.0f;                ///< 0..1: how far it has made out the rider; 1 bolts

    /// True while it runs from something (an alarm or the rider).
    bool alarmed() const;
    const SpeciesSenses& senses() const { return *senses_; }
    /// Cosine of half its field of view: a direction within its view has at least this dot with its heading.
    float viewCosine() const { return viewCosine_; }
    const SpeciesRow* species() const { return species_; }
    WanderingAI* wandering() const { return wandering_; }

    /// Every live animal with its alarm, in no particular order (valid within a frame).
    static const std::vector<AnimalAlarm*>& roster();

    void onEnable() override;
    void onDisable() override;

    // --- kept by AnimalSenses --------------------------------------------------------------
    bool wasFleeing = false;   ///< running when the senses last looked
    bool wasDown = false;      ///< dead when the senses last looked

private:
    const SpeciesRow* species_ = nullptr;
    const SpeciesSenses* senses_ = nullptr;
    float viewCosine_ = 0.0f;
    WanderingAI* wandering_ = nullptr;   // same object, lives as long as this component
    std::size_t rosterIndex_ = 0;
};

}  // namespace sr::game
