// The hunt controller: start of a hunt, the head-up display, the typed
// objective, the level clock, the hunt screen's buttons, and the camera
// return that tallies a kill and completes the level.
#include "hunt/Gameplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/audio/SoundSource.h"
#include "platform/core/Engine.h"
#include "platform/settings/PrefsStore.h"
#include "platform/settings/PrefsTransaction.h"
#include "platform/tween/Tween.h"
#include "run/EventManager.h"
#include "run/LevelInfo.h"
#include "run/RunServices.h"
#include "run/SceneHandOff.h"
#include "run/SceneNames.h"
#include "run/StoredKeys.h"

namespace sr::game {
namespace {

void setShown(const Ref<SceneObject>& object, bool shown) {
    if (SceneObject* o = object.get()) o->setActive(shown);
}

bool isShown(const Ref<SceneObject>& object) {
    SceneObject* o = object.get();
    return o && o->activeSelf();
}

void setText(const Ref<ui::Text>& widget, std::string text) {
    if (ui::Text* t = widget.get()) t->text = std::move(text);
}

// The objective is typed letter by letter: count and cut UTF-8 text by code
// points, so a letter is never split.
std::size_t letterCount(const std::string& s) {
    return static_cast<std::size_t>(
        std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string firstLetters(const std::string& s, std::size_t letters) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) continue;
        if (seen == letters) return s.substr(0, i);
        ++seen;
    }
    return s;
}

LevelInfo& level() { return runLevel(); }

void setTimeScale(float scale) { Engine::current().time().timeScale = scale; }

}  // namespace

// [SECTION] Start of a hunt ---------------------------------------------------------

void Gameplay::onCreate() { showHorse(); }

void Gameplay::showHorse() {
    // A mount number outside 1..8 cannot come through the menus; show mount 1
    // rather than reach outside the list.
    std::int32_t mount = level().HouseNum();
    if (mount < 1 || mount > kMountCount) mount = 1;
    const auto index = static_cast<std::size_t>(mount - 1);
    if (index < allHorse.size()) setShown(allHorse[index], true);
}

void Gameplay::onStart() {
    Prefs::get().setString(keys::kShowAds, keys::kTrue);
    setText(txt_coins, std::to_string(Prefs::get().getInt(keys::kTotalCoins, keys::kTotalCoinsDefault)));
    setText(txt_KillCounter, killsText(KillCounter, level().KillCounter()));
    timeRemaining = level().Time();
    setShown(joystick_Camera, false);
    setShown(joystick_Movement, false);
    fadeMusic(0.0f, 0.5f, false);  // the hunt is played without music
    setText(txt_time, clockText(timeRemaining));  // the full time itself: 120 s shows 02:00
    bullet_counter = level().total_bullet;
    showBulletCount();
    registerListeners();
    startSequence(ShowText());
}

void Gameplay::registerListeners() {
    if (AdOffers* ads = RunServices::ads) ads->RewardEarned().addListener(this, &Gameplay::OnRewardedVideoWatched);
    EventManager* hub = EventManager::instance;
    if (!hub) return;
    hub->OnReduceBulletCountIfRaycastNull.addListener(this, &Gameplay::OnShotSpent);
    hub->OnHitSomethingBulletSuccessfully.addListener(this, &Gameplay::OnBulletHit);
    hub->OnHitSomethingArrowSuccessfully.addListener(this, &Gameplay::OnArrowAimed);
    hub->OnArrowReachedSuccessfully.addListener(this, &Gameplay::OnArrowReached);
}

// [SECTION] Objective typing ------------------------------------------------------------

Sequence Gameplay::ShowText() {
    const std::string objective = level().ObjectiveSummery();
    const std::size_t letters = letterCount(objective);
    for (std::size_t i = 0; i <= letters; ++i) {
        // Once OK has hidden the panel the remaining letters run through at
        // once and silently: OK has already put the whole text in place.
        if (!isShown(Panel_Objective)) continue;
        if (SoundCues* sound = RunServices::sound) {
            if (i % 2 == 0) sound->Play_PlayType_1();
            else sound->Play_PlayType_2();
        }
        setText(txt_summery, firstLetters(objective, i));
        co_await waitSeconds(kTypingStepSeconds);
    }
}

void Gameplay::showObjectiveText() { setText(txt_summery, level().ObjectiveSummery()); }

// [SECTION] The level clock -------------------------------------------------------------

void Gameplay::onUpdate() {
    if (!timerIsRunning) return;
    if (timeRemaining > 0.0f) {
        // Nothing else in this frame, even if the time has just run out: the
        // next frame sees it.
        timeRemaining -= Engine::current().time().deltaTime;
        clockSecondsUsed_ += Engine::current().time().deltaTime;
        DisplayTime(timeRemaining);
        return;
    }
    timeOut();
}

void Gameplay::timeOut() {
    timeRemaining = 0.0f;
    timerIsRunning = false;
    clickSound();
    Show_GetMoreTime_RewardedVideo();
    fadeMusic(kMusicDuckedVolume, 0.5f, true);  // real time: also while the time scale is 0
}

void Gameplay::DisplayTime(float timeToDisplay) {
    ui::Text* t = txt_time.get();
    if (!t) return;
    const ClockFace face = clockFace(timeToDisplay + 1.0f);
    if (clockShown_ == face && t->text == clockShownText_) return;
    t->text = clockText(timeToDisplay + 1.0f);
    clockShown_ = face;
    clockShownText_ = t->text;
}

Gameplay::ClockFace Gameplay::clockFace(float seconds) {
    const float minutes = std::floor(seconds / 60.0f);
    const float rest = std::floor(std::fmod(seconds, 60.0f));
    return {static_cast<int>(minutes), static_cast<int>(rest)};
}

std::string Gameplay::clockText(float seconds) {
    const ClockFace face = clockFace(seconds);
    char out[32];
    std::snprintf(out, sizeof out, "%02d:%02d", face.minutes, face.seconds);
    return out;
}

std::string Gameplay::killsText(std::int32_t tallied, std::int32_t required) {
    return std::to_string(tallied) + "\\" + std::to_string(required);
}

// [SECTION] The hunt screen's buttons -----------------------------------------------------

void Gameplay::Click_ObjectiveOK() {
    clickSound();
    showObjectiveText();
    timerIsRunning = true;
    setShown(Panel_Objective, false);
}

void Gameplay::Click_Mission() {
    clickSound();
    timerIsRunning = false;
    setShown(Panel_Objective, true);
}

void Gameplay::Click_Paused() {
    clickSound();
    timerIsRunning = false;
    setShown(Panel_Pause, true);  // the time scale stays: the animals keep moving
}

void Gameplay::Click_Resume() {
    clickSound();
    timerIsRunning = true;
    setTimeScale(1.0f);
    setShown(Panel_Pause, false);
    Click_ObjectiveOK();
}

void Gameplay::Click_Restart() {
    clickSound();
    setTimeScale(1.0f);  // the next scene never starts frozen
    SceneHandOff::GoTo(scenes::kHunt);
}

void Gameplay::Click_Home() {
    clickSound();
    fadeMusic(kMusicDuckedVolume, 0.3f, false);
    setTimeScale(1.0f);
    SceneHandOff::GoTo(scenes::kMainMenu);
}

void Gameplay::Click_Next() {
    clickSound();
    fadeMusic(kMusicDuckedVolume, 0.3f, false);
    SceneHandOff::GoTo(scenes::kLevelSelection);  // the time scale is left as it is
}

void Gameplay::MountedSet() {
    setShown(joystick_Camera, true);
    setShown(joystick_Movement, true);
}

// [SECTION] The end of a hunt -------------------------------------------------------------

bool Gameplay::huntOver() const { return isShown(Panel_Failed) || isShown(Panel_Completed); }

void Gameplay::endHunt(const Ref<SceneObject>& panel) {
    timerIsRunning = false;
    // The last arrow can open the bullet offer before its kill completes the
    // level, and the clock can open the time offer under the bullet offer.
    setShown(Panel_Rewarded_Bullet, false);
    setShown(Panel_Rewarded_Timeout, false);
    setShown(panel, true);
}

// [SECTION] Camera return and kill tally -------------------------------------------------

void Gameplay::ResetCamera(float delay, std::string AnimalName) {
    startSequence(CameraReturn(delay, std::move(AnimalName)));
}

Sequence Gameplay::CameraReturn(float delay, std::string animalName) {
    co_await waitSeconds(delay + kCameraReturnExtraSeconds);
    restorePlayView();
    const auto& targets = level().Target;
    if (std::find(targets.begin(), targets.end(), animalName) != targets.end()) {
        recordKill(animalName);
        tallyKill();
    }
    // A non-final kill with the last bullet opens the offer only now that the
    // camera is back; a completing kill opens none.
    if (bullet_counter == 0 && KillCounter != level().KillCounter()) Show_GetMoreBullet_RewardedVideo();
}

void Gameplay::restorePlayView() {
    if (SceneObject* camera = bullet_Camera.get()) tween::kill(*camera);  // the drift stops where it is
    setShown(Reticles, true);
    setShown(FreeCamera, true);
    setShown(bullet_Camera, false);
    setShown(bullet, false);
}

void Gameplay::tallyKill() {
    ++KillCounter;
    setText(txt_KillCounter, killsText(KillCounter, level().KillCounter()));
    const bool won = KillCounter == level().KillCounter();
    // The winning kill's coins and the next open level are one change: a run
    // killed at any moment keeps both or neither.
    PrefsTransaction change(Prefs::get());
    addKillCoins(change);
    if (won) advanceUnlockedLevel(change);
    change.commit();
    setText(txt_coins, std::to_string(Prefs::get().getInt(keys::kTotalCoins, keys::kTotalCoinsDefault)));
    reportKill();
    if (won) {
        completeLevel();
        reportLevel();
    }
}

void Gameplay::addKillCoins(PrefsTransaction& change) const {
    const std::int32_t stored = change.getInt(keys::kTotalCoins, keys::kTotalCoinsDefault);
    // The balance saturates at the largest stored integer instead of wrapping.
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    const std::int32_t balance = stored > kMax - kCoinsPerKill ? kMax : stored + kCoinsPerKill;
    change.setInt(keys::kTotalCoins, balance);
}

void Gameplay::completeLevel() {
    clickSound();
    endHunt(Panel_Completed);
    showStars();
    fadeMusic(kMusicDuckedVolume, 0.3f, false);
}

void Gameplay::advanceUnlockedLevel(PrefsTransaction& change) const {
    // Read as the level screen reads it: a stored 0 or -7 means level 1 is
    // the highest open one, and winning it opens level 2.
    const std::int32_t unlocked = keys::openLevels(change.getInt(keys::kUnlockLevels, keys::kUnlockLevelsDefault));
    if (unlocked != level().LevelNum()) return;  // replaying an earlier level unlocks nothing
    change.setInt(keys::kUnlockLevels, unlocked + 1);
    if (change.getInt(keys::kUnlockLevels, keys::kUnlockLevelsDefault) > level().MaxLevel())
        change.setInt(keys::kUnlockLevels, level().MaxLevel());
}

// [SECTION] The fire gate ---------------------------------------------------------------

bool Gameplay::killCameraActive() const { return isShown(bullet_Camera); }

bool Gameplay::CanFire() const {
    if (Engine::current().appPaused()) return false;  // a full-screen ad covers the game
    for (const Ref<SceneObject>* panel :
         {&Panel_Rewarded_Bullet, &Panel_Rewarded_Timeout, &Panel_Pause, &Panel_Completed, &Panel_Failed})
        if (isShown(*panel)) return false;
    // One shot at a time through the kill camera: a second hit on the same
    // animal would otherwise tally it twice.
    return !killCameraActive();
}

bool Gameplay::WeaponsMayFire() {
    Engine* engine = Engine::currentOrNull();
    if (!engine) return true;
    for (Gameplay* hunt : engine->findAll<Gameplay>()) return hunt->CanFire();
    return true;
}

// [SECTION] Shared helpers ------------------------------------------------------------

void Gameplay::showBulletCount() { setText(txt_bulletCount, std::to_string(bullet_counter)); }

void Gameplay::clickSound() {
    if (SoundCues* sound = RunServices::sound) sound->Play_BtnClick();
}

void Gameplay::fadeMusic(float volume, float seconds, bool realtime) {
    SoundCues* sound = RunServices::sound;
    SoundSource* music = sound ? sound->musicSource() : nullptr;
    if (!music) return;
    // No owner: the fade belongs to the long-lived music source and goes on
    // through the loading screen after Home and Next.
    tween::custom(*music, music->volume(), volume, seconds, [music](float v) { music->setVolume(v); })
        .ease(tween::Ease::Linear)
        .realtime(realtime);
}

}  // namespace sr::game
