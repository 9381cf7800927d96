#pragma once
// Gameplay: the hunt controller, the component that runs one hunt in the
// "GamePlay" scene.
//
// It shows the chosen horse, fills the head-up display (coins, kills,
// bullets, clock), types out the level's objective, runs the level clock and
// answers the hunt screen's buttons (Gameplay.cpp). Four listeners on the
// event hub turn the weapons' reports into spent bullets, dead animals and
// the two kill cameras: the slow-motion bullet shot and the ride on an arrow
// (GameplayHits.cpp). The camera return after a kill tallies it, pays the
// coins and completes the level (Gameplay.cpp). When the clock or the bullets
// run out it offers a rewarded video for more time or more bullets; declining
// fails the level (GameplayRewards.cpp).
//
// The hunt reads its parameters from the level record `MainScene::levelInfo`
// and never writes them; everything that changes during a hunt lives here and
// ends with the scene. The widgets, panels, cameras and the rider are editor
// values, assigned by the scene content (content/scenes/HuntControllerContent.cpp).
//
// States of a hunt: briefing (objective panel, clock stopped) → hunting
// (clock runs) ⇄ objective shown again / paused; out of time (time offer,
// clock stopped at 0) or out of bullets (bullet offer, clock runs) → a reward
// goes back to hunting, declining → failed; the last required kill →
// completed. Failed and completed are final: the clock stops, an offer still
// open closes and no offer opens after them. Restart, Home and Next leave
// the scene.
//
// Weapons may fire only while the hunt is actually being played: no offer,
// pause, completed or failed panel open, no full-screen ad on screen and no
// kill camera running (`CanFire`). Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Sequence.h"
#include "platform/physics/RayHit.h"
#include "platform/ui/Graphic.h"
#include "run/HuntScore.h"
#include "run/RunState.h"
#include "run/StoredKeys.h"

namespace sr {
class PrefsTransaction;
}

namespace sr::game {

class Gameplay : public ComponentOf<Gameplay> {
public:
    static constexpr float kCameraReturnExtraSeconds = 0.5f;  ///< game seconds after the delay
    static constexpr float kTypingStepSeconds = 0.1f;         ///< game seconds per objective letter
    static constexpr std::int32_t kCoinsPerKill = 10;
    static constexpr float kMusicDuckedVolume = 0.5f;         ///< music level on the hunt's panels
    static constexpr int kMountCount = keys::kMountCount;
    static constexpr float kBulletFlightSeconds = 4.607f;     ///< real seconds of the slow-motion shot
    static constexpr float kDriftSeconds = 180.0f;            ///< game seconds of the kill camera's drift back
    static constexpr float kArrowMissReturnSeconds = 0.5f;    ///< delay of the return after an arrow misses

    // --- editor values (assigned by the scene, never by code) ----------------------
    std::vector<Ref<SceneObject>> allHorse;   ///< one horse per mount, in mount order
    Ref<ui::Text> txt_summery;                ///< objective text on the objective panel
    Ref<SceneObject> Panel_Objective;
    Ref<SceneObject> Panel_Pause;
    Ref<SceneObject> Panel_Failed;
    Ref<SceneObject> Panel_Completed;
    /// Which offer started the rewarded video being watched: "time" or "bullet".
    static inline std::string& rewardCaller = RunState::current().rewardCaller;
    Ref<SceneObject> Panel_Rewarded_Bullet;   ///< extra-bullet offer; child "window"/"description"
    Ref<SceneObject> Panel_Rewarded_Timeout;  ///< extra-time offer; child "window"/"description"
    Ref<SceneObject> Reticles;                ///< the aiming reticle overlay
    Ref<ui::Text> txt_coins;
    Ref<SceneObject> blood;                   ///< template of the blood effect put on a kill
    Ref<SceneObject> Rider;                   ///< carries the aimer: its aim origin starts the bullet
    Ref<SceneObject> bullet;                  ///< the visible bullet of the slow-motion shot
    Ref<SceneObject> FreeCamera;              ///< the play camera
    Ref<SceneObject> bullet_Camera;           ///< the kill camera, carrying a FollowCamera
    Ref<SceneObject> joystick_Camera;         ///< on-screen stick that turns the camera
    Ref<SceneObject> joystick_Movement;       ///< on-screen stick that steers the horse
    float timeRemaining = 0.0f;               ///< seconds left on the level clock
    bool timerIsRunning = false;              ///< the clock runs (scene's initial value: off)
    Ref<ui::Text> txt_time;
    Ref<ui::Text> txt_KillCounter;
    Ref<ui::Text> txt_bulletCount;
    std::vector<Ref<ui::Image>> completedStars;  ///< the completed panel's stars, left to right
    Ref<ui::Text> txt_huntScore;                 ///< the completed panel's score line
    glm::vec4 starEarnedColor{1.0f};             ///< a star the hunt earned
    glm::vec4 starUnearnedColor{0.3f};           ///< one it did not: dark, so it reads without colour

    // --- the hunt screen's buttons (Gameplay.cpp) ----------------------------------
    void Click_ObjectiveOK();
    void Click_Mission();
    void Click_Paused();
    void Click_Resume();
    void Click_Restart();
    void Click_Home();
    void Click_Next();
    /// Shows both joysticks; called by the hunt scene once the rider is mounted.
    void MountedSet();

    // --- used by the hit listeners and the offers --------------------------------
    /// Starts the camera return and kill tally: after `delay` + 0.5 game
    /// seconds the play camera is back and a kill of `AnimalName` is counted
    /// when the level's targets name it.
    void ResetCamera(float delay, std::string AnimalName);
    /// Writes the clock for `timeToDisplay` seconds left, rounded up to the next second.
    void DisplayTime(float timeToDisplay);
    /// The clock text "{0:00}:{1:00}" of `seconds`: whole minutes and the whole
    /// seconds of the floating-point remainder.
    static std::string clockText(float seconds);
    /// The whole minutes and seconds `clockText` writes for `seconds`.
    struct ClockFace {
        int minutes = 0, seconds = 0;
        bool operator==(const ClockFace&) const = default;
    };
    static ClockFace clockFace(float seconds);
    /// Kills tallied, one backslash, kills required ("0\2").
    static std::string killsText(std::int32_t tallied, std::int32_t required);

    // --- rewarded extras (GameplayRewards.cpp) ---------------------------------------
    void Show_GetMoreTime_RewardedVideo();
    void Show_GetMoreBullet_RewardedVideo();
    /// The time offer's watch button, with that panel's description text (no click sound).
    void click_Rewarded_Time(ui::Text* description);
    /// The bullet offer's watch button, with that panel's description text (no click sound).
    void click_Rewarded_Bullet(ui::Text* description);
    /// The time offer's cross button, with the time panel.
    void Click_Cross_Time(SceneObject* panel);
    /// The bullet offer's cross button, with the bullet panel.
    void Click_Cross_Bullet(SceneObject* panel);
    /// The ad manager's reward event: grants what `rewardCaller` names.
    void OnRewardedVideoWatched();
    static std::string extraTimeText(float levelSeconds);
    static std::string extraBulletText(std::int32_t bullets);
    static constexpr const char* kAdsNotAvailableText = "Ads not available\n TRY LATER";

    // --- hit resolution (GameplayHits.cpp) -------------------------------------------------
    /// A gun shot that hit nothing, or any bow release: one bullet spent.
    void OnShotSpent();
    /// A gun shot that hit something: a bullet spent; a living counted animal
    /// gets the slow-motion shot, any other living animal dies uncounted.
    void OnBulletHit(RayHit hit);
    /// The slow-motion bullet has reached the kept hit: the animal dies, the camera return starts.
    void BulletArrived(RayHit hit);
    /// A released arrow's straight ray found `hit`: a living counted animal
    /// freezes and the kill camera rides the arrow.
    void OnArrowAimed(RayHit hit, SceneObject* arrow);
    /// A flying arrow struck `hit`.
    void OnArrowReached(RayHit hit);

    // --- Hunter mode's wounds (GameplayWounds.cpp) -------------------------------------------
    /// A body-hit animal has run its last: it falls, and its kill (the
    /// wounding shot's record) is tallied after its "Death" clip, as a camera
    /// return would, without touching the cameras.
    void WoundedAnimalFell(SceneObject& animal);

    // --- the hunt's score (GameplayScore.cpp) --------------------------------------------
    /// The counted kills so far, in order: species, zone, range, score.
    const std::vector<KillRecord>& killRecords() const { return kills_; }
    int huntScoreTotal() const { return huntScore(kills_); }
    /// The completed panel's stars (0 until the level is done).
    int starsEarned() const { return stars_; }

    // --- the fire gate ----------------------------------------------------------------------
    /// Whether the rider's weapons may fire now: no offer, pause, completed or
    /// failed panel is open, no full-screen ad covers the game and no kill
    /// camera runs.
    bool CanFire() const;
    /// The gate for the weapons: the live hunt controller's CanFire, or true
    /// when no hunt runs.
    static bool WeaponsMayFire();

    // --- read-outs (console, tests) ----------------------------------------------------
    std::int32_t killsTallied() const { return KillCounter; }
    std::int32_t bulletsLeft() const { return bullet_counter; }
    const Ref<SceneObject>& currentArrowTarget() const { return CurrentAnimal_Arrow; }
    /// The kill camera is on: the slow-motion shot, an arrow ride or the drift back.
    bool killCameraActive() const;

    // --- lifecycle ------------------------------------------------------------------------
    void onCreate() override;
    void onStart() override;
    void onUpdate() override;

private:
    Ref<SceneObject> CurrentAnimal_Arrow;     ///< the animal the flying arrow should hit
    std::int32_t KillCounter = 0;             ///< kills tallied in this hunt
    std::int32_t bullet_counter = 0;          ///< bullets left
    std::optional<KillRecord> pendingKill_;   ///< the counted shot whose kill the camera return tallies
    std::vector<KillRecord> kills_;
    int stars_ = 0;

    // Gameplay.cpp
    Sequence ShowText();
    Sequence CameraReturn(float delay, std::string animalName);
    void showHorse();
    void registerListeners();
    void restorePlayView();
    void tallyKill();
    void completeLevel();
    void addKillCoins(PrefsTransaction& change) const;
    void advanceUnlockedLevel(PrefsTransaction& change) const;
    void timeOut();
    /// The failed or the completed panel is up: the hunt is over.
    bool huntOver() const;
    /// Ends the hunt under `panel` (failed or completed): the clock stops and
    /// an offer still open closes, so one end state shows.
    void endHunt(const Ref<SceneObject>& panel);
    void showObjectiveText();
    void showBulletCount();
    static void fadeMusic(float volume, float seconds, bool realtime);
    static void clickSound();

    // GameplayHits.cpp
    void bloodEffect(const RayHit& hit);
    static void stopAnimal(SceneObject& animal);
    void killWhereItStands(SceneObject& animal, const RayHit& hit);
    void arrowKillEffects(SceneObject& animal, const RayHit& hit);
    void bulletShot(const RayHit& hit);
    glm::vec3 aimOriginPosition() const;
    void rideKillCamera(SceneObject& target);
    bool killCameraRides(const Transform& carrier) const;
    void detachKillCamera();
    void killCameraDrift();
    void onArrowRemoved(SceneObject* arrow);
    /// The kill camera leaves an arrow that will not bring a kill: back to play, nothing tallied.
    void returnFromRide();
    Sequence BackToPlayCamera(float delay);

    // GameplayWounds.cpp (Hunter mode only)
    /// The counted shot just placed wounds `animal` instead of killing it:
    /// true when it did (leg or body, first hit), false when it kills at once.
    bool woundInstead(SceneObject& animal, const RayHit& hit, bool arrow);
    void startleWounded(SceneObject& animal);
    Sequence FallenTally(float delay, std::string animalName, KillRecord record);
    void tallyRecord(const KillRecord& kill);

    // GameplayScore.cpp
    enum class ShotKind { Bullet, Arrow };
    void noteCountedShot(SceneObject& animal, const RayHit& hit, ShotKind kind);
    glm::vec3 aimRayOrigin() const;
    void recordKill(const std::string& animalName);
    void showStars();

    // GameplayRewards.cpp
    void requestVideo(ui::Text* description);
    static ui::Text* descriptionOf(SceneObject* panel);

    // GameplayTrophies.cpp: the hunt's reports to the trophy book (run/HuntRecord.h)
    /// The kill just recorded (GameplayScore.cpp), as the book keeps it.
    void reportKill();
    void reportLevel();
    float clockSecondsUsed_ = 0.0f;    ///< seconds the level clock has run in this hunt
    // The clock is written each frame but reads differently once a second:
    // what was written last, kept to leave the text alone until it changes.
    std::optional<ClockFace> clockShown_;
    std::string clockShownText_;
};

}  // namespace sr::game
