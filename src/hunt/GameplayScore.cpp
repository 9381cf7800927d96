// The hunt's score: each counted shot is placed (zone from the animal's
// posed parts, range from the rider's aim) when it lands, becomes a kill
// record at the camera return that tallies it, and the completed panel shows
// the stars the hunt's score, time left and bullets left earn
// (run/HuntScore.h; Hunter mode's own rule there too, with its report
// beside the panel: HuntReport). Nothing here changes what a hit does.
#include <cstdio>

#include "hunt/Gameplay.h"
#include "hunt/HuntReport.h"
#include "platform/riding/Aimer.h"
#include "run/EventManager.h"
#include "run/HuntRules.h"
#include "run/LevelInfo.h"
#include "run/ShotZone.h"

namespace sr::game {

void Gameplay::noteCountedShot(SceneObject& animal, const RayHit& hit, ShotKind kind) {
    const glm::vec3 from = aimOriginPosition();
    // A bullet flies the aim camera's ray; an arrow leaves the rider's hands.
    const glm::vec3 lineFrom = kind == ShotKind::Bullet ? aimRayOrigin() : from;
    KillRecord shot;
    shot.species = animal.name();
    shot.zone = resolveShotZone(animal, hit.point, hit.point - lineFrom).value_or(ShotZone::Body);
    shot.distanceMetres = glm::distance(from, hit.point);
    shot.score = killScore(shot.zone, shot.distanceMetres);
    pendingKill_ = shot;
}

glm::vec3 Gameplay::aimRayOrigin() const {
    SceneObject* rider = Rider.get();
    Aimer* aimer = rider ? rider->getComponentInChildren<Aimer>(true) : nullptr;
    return aimer ? aimer->rayOrigin() : aimOriginPosition();
}

void Gameplay::recordKill(const std::string& animalName) {
    KillRecord kill;
    if (pendingKill_ && pendingKill_->species == animalName) kill = *pendingKill_;
    else kill = {animalName, ShotZone::Body, 0.0f, killScore(ShotZone::Body, 0.0f)};  // a kill nobody placed
    pendingKill_.reset();
    kills_.push_back(kill);
    if (EventManager* hub = EventManager::instance) hub->OnKillScored.raise(kill);
}

void Gameplay::showStars() {
    HuntOutcome outcome;
    outcome.completed = true;
    outcome.kills = kills_;
    outcome.secondsLeft = timeRemaining;
    outcome.levelSeconds = runLevel().Time();
    outcome.bulletsLeft = bullet_counter;
    outcome.bulletAllowance = runLevel().total_bullet;
    if (HuntRules::hunter()) {
        // Hunter mode weighs placement above time, and says so beside the panel.
        const HunterStars hunter = hunterStars(outcome);
        stars_ = hunter.count();
        if (HuntReport* report = HuntReport::instance) report->show(outcome, hunter);
    } else {
        stars_ = huntStars(outcome);
    }
    // Every star stays in place; the ones not earned go dark.
    for (std::size_t i = 0; i < completedStars.size(); ++i)
        if (ui::Image* star = completedStars[i].get())
            star->color = static_cast<int>(i) < stars_ ? starEarnedColor : starUnearnedColor;
    if (ui::Text* score = txt_huntScore.get()) {
        char line[64];
        std::snprintf(line, sizeof line, "Score %d", huntScoreTotal());
        score->text = line;
    }
}

}  // namespace sr::game
