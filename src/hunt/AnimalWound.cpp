/*
 * Keeps the run's roster of enabled wound components and makes leg-hurt animals limp. Enabling
 * appends a component and stores its slot; disabling uses that slot to leave the roster without a
 * search.
 */
#include "hunt/AnimalWound.h"

#include "hunt/WanderingAI.h"
#include "platform/core/SceneObject.h"
#include "run/RunState.h"
#include "platform/nav/NavAgent.h"
#include "run/HuntRules.h"

namespace sr::game {
namespace {

std::vector<AnimalWound*>& liveRoster() {
    return RunState::current().slot<std::vector<AnimalWound*>>();   // the run's (run/RunState.h)
}

}  // namespace

const char* woundName(Wound wound) {
    switch (wound) {
        case Wound::None: return "";
        case Wound::Leg: return "leg";
        case Wound::Body: return "body";
    }
    return "";
}

const std::vector<AnimalWound*>& AnimalWound::roster() { return liveRoster(); }

void AnimalWound::onEnable() {
    wandering_ = object().getComponent<WanderingAI>();
    printed = false;
    std::vector<AnimalWound*>& all = liveRoster();
    rosterIndex_ = all.size();
    all.push_back(this);
}

// Only an agent speed exactly equal to the run or walk constant is halved; another value stays
// untouched.
void AnimalWound::onUpdate() {
    if (wound != Wound::Leg || !HuntRules::hunter() || !wandering_ || wandering_->isAnimalDead) return;
    NavAgent* agent = wandering_->agent.get();
    if (!agent) return;
    // The wandering writes its two speeds (each frame while the rider is close); a limp is a share of either.
    if (agent->speed == WanderingAI::kRunSpeed) agent->speed = WanderingAI::kRunSpeed * kLimpShare;
    else if (agent->speed == WanderingAI::kWalkSpeed) agent->speed = WanderingAI::kWalkSpeed * kLimpShare;
}

// The last entry fills the gap and takes over its index before the pop: removing A from A, B, C
// leaves C, B. The slot check makes a call for an unlisted component harmless.
void AnimalWound::onDisable() {
    std::vector<AnimalWound*>& all = liveRoster();
    if (rosterIndex_ >= all.size() || all[rosterIndex_] != this) return;
    all[rosterIndex_] = all.back();
    all[rosterIndex_]->rosterIndex_ = rosterIndex_;
    all.pop_back();
}

}  // namespace sr::game
