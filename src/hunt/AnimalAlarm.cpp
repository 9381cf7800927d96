#include "hunt/AnimalAlarm.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "hunt/WanderingAI.h"
#include "platform/core/SceneObject.h"
#include "run/RunState.h"

namespace sr::game {
namespace {

std::vector<AnimalAlarm*>& liveRoster() {
    return RunState::current().slot<std::vector<AnimalAlarm*>>();   // the run's (run/RunState.h)
}

/// An animal of a name outside the table (a test's stand-in) senses as an average grazer.
constexpr SpeciesSenses kPlainSenses{70.0f, 50.0f, 200.0f, 50.0f, 0.5f, 1};

}  // namespace

const char* alarmCauseName(AlarmCause cause) {
    switch (cause) {
        case AlarmCause::None: return "";
        case AlarmCause::Gunshot: return "gunshot";
        case AlarmCause::Bow: return "bow";
        case AlarmCause::Impact: return "impact";
        case AlarmCause::Hooves: return "hooves";
        case AlarmCause::Sight: return "sight";
        case AlarmCause::Scent: return "scent";
        case AlarmCause::Herd: return "herd";
        case AlarmCause::Rider: return "rider";
    }
    return "";
}

const std::vector<AnimalAlarm*>& AnimalAlarm::roster() { return liveRoster(); }

bool AnimalAlarm::alarmed() const { return wandering_ && wandering_->fleeing(); }

void AnimalAlarm::onEnable() {
    // The spawner names a copy before it wakes it, so the name is the species'.
    species_ = findSpecies(object().name());
    senses_ = species_ ? &species_->senses : &kPlainSenses;
    // The cosine of half the viewing angle: the plain senses' 200 degrees give cos(100°), about
    // -0.17, so the value can be negative.
    viewCosine_ = std::cos(glm::radians(0.5f * senses_->fieldOfViewDegrees));
    wandering_ = object().getComponent<WanderingAI>();
    wasFleeing = false;
    wasDown = wandering_ && wandering_->isAnimalDead;
    std::vector<AnimalAlarm*>& all = liveRoster();
    rosterIndex_ = all.size();
    all.push_back(this);
}

void AnimalAlarm::onDisable() {
    std::vector<AnimalAlarm*>& all = liveRoster();
    // Without a matching entry there is nothing to remove, so a repeated call does nothing.
    if (rosterIndex_ >= all.size() || all[rosterIndex_] != this) return;
    // The last entry fills the gap and learns its new index, so removal is quick but changes the
    // roster's order.
    all[rosterIndex_] = all.back();
    all[rosterIndex_]->rosterIndex_ = rosterIndex_;
    all.pop_back();
}

}  // namespace sr::game
