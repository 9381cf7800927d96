// Hit resolution on the virtual clock: the hub's weapon reports raised as
// the weapons raise them, on stand-in animals (tagged "Enemy", with a
// collider, wandering, a nav agent and an animation with a 2 s "Death").
#include "HuntFixture.h"
#include "hunt/FollowCamera.h"
#include "hunt/WanderingAI.h"
#include "platform/anim/Animation.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/Collider.h"
#include "platform/riding/Arrow.h"
#include "run/StoredKeys.h"

namespace sr::game::testing {
namespace {

// Waits in these tests build on this length. A kill is tallied 0.5 s after the clip ends, so
// nothing is counted at kDeathSeconds + 0.4 and the count is there at + 0.6.
constexpr float kDeathSeconds = 2.0f;

// Builds a new set on each call, so two animals in one test never hold the same one.
anim::SharedClips testClips() {
    auto set = std::make_shared<anim::ClipSet>();
    set->clips.push_back({"Idle", 1.0f, true, {}});
    set->clips.push_back({"Walk", 1.0f, true, {}});
    set->clips.push_back({"Death", kDeathSeconds, false, {}});
    return set;
}

// Stands in for the weapons: no ray is cast and no arrow flies. A test raises the hub's events
// itself and must keep the weapons' order. A bullet is one event. An arrow is a release (`spend`),
// the aimed hit, `stick`, then the arrival.
struct GameplayHitsTest : HuntFixture {
    // The name decides whether a kill counts, because the level's target list is matched by name,
    // so a test picks "Tiger" or "Zebra" to choose the path taken. Two animals may share a name.
    Ref<SceneObject> addAnimal(const std::string& name, glm::vec3 position) {
        auto animal = SceneObject::create(name);
        animal->setTag("Enemy");
        animal->transform().setPosition(position);
        animal->addComponent<Collider>();
        animal->addComponent<NavAgent>();
        auto* animation = animal->addComponent<Animation>();
        animation->clips = testClips();
        auto* ai = animal->addComponent<WanderingAI>();
        // The marker hangs under the animal and is also handed to the AI directly, so a test can
        // check that the kill hides it.
        ai->Green_Cirle = SceneObject::create("Green_Cirle", animal.get());
        return animal;
    }
    // Has no WanderingAI, which is what makes it scenery. `ai`, `dead` and `stopped` must not be
    // called on it, since they dereference that component.
    Ref<SceneObject> addRock(glm::vec3 position) {
        auto rock = SceneObject::create("Rock");
        rock->transform().setPosition(position);
        rock->addComponent<Collider>();
        return rock;
    }
    // The target needs a Collider, as that is how the receiver gets from the hit to the animal.
    // The distance is a fixed 20 wherever the target stands, so a recorded distance above 20
    // cannot have come from this field.
    static RayHit hitOn(SceneObject& target) {
        RayHit hit;
        hit.point = target.transform().position() + glm::vec3(0.2f, 0.5f, 0.0f);
        hit.normal = {0.0f, 0.0f, -1.0f};
        hit.distance = 20.0f;
        hit.collider = Ref<Collider>(target.getComponent<Collider>());
        return hit;
    }
    /// An arrow in flight; `strike` sticks it into what it hit, as the arrow impact step does first.
    Ref<SceneObject> addArrow() {
        auto arrow = SceneObject::create("Arrow");
        arrow->addComponent<Arrow>();
        return arrow;
    }
    // Leaves the chain arrow, ArrowLink, target. A kill camera riding the arrow is then below the
    // struck object too, so call this before raising the arrival, when the camera has to come off.
    static void stick(SceneObject& arrow, SceneObject& into) {
        auto link = SceneObject::create("ArrowLink", &into);
        arrow.setParent(link.get(), true);
    }
    // This event also pays for the shot: a level with 4 bullets shows 3 after one raise. Do not
    // add a `spend` for a bullet that hits.
    void raiseBullet(SceneObject& target) { hub().OnHitSomethingBulletSuccessfully.raise(hitOn(target)); }
    // Takes one round per raise. It serves both for missed bullets and for arrow releases, and the
    // raise that reaches zero opens the bullet offer.
    void spend(int shots) {
        for (int i = 0; i < shots; ++i) hub().OnReduceBulletCountIfRaycastNull.raise();
    }
    static WanderingAI& ai(SceneObject& animal) { return *animal.getComponent<WanderingAI>(); }
    static bool dead(SceneObject& animal) { return ai(animal).isAnimalDead; }
    // Both the AI and the agent must be off, so an animal that stopped thinking but still walks
    // its path does not pass.
    static bool stopped(SceneObject& animal) {
        return !ai(animal).enabled() && !animal.getComponent<NavAgent>()->enabled();
    }
    static bool hasBlood(SceneObject& animal) { return animal.findChild("bloodEffect") != nullptr; }
    float timeScale() { return engine->time().timeScale; }

    // The hunt opens on its briefing with the clock stopped, and OK starts it. A failed ASSERT
    // here returns from this helper only, and the calling test goes on.
    void startHuntAndPlay(int level) {
        startHunt(level);
        ASSERT_TRUE(press("Click_ObjectiveOK"));
    }
};

TEST_F(GameplayHitsTest, AGunKillOfACountedAnimalIsASlowMotionShotThenATally) {
    startHuntAndPlay(3);
    auto tiger = addAnimal("Tiger", {0.0f, 0.0f, 30.0f});
    frames(1);
    // Reading the played clips also empties the list, so this drops the opening sounds and the
    // next read holds only what the shot caused.
    clips();
    Gameplay& g = hunt();

    // Taken after a frame has run, so the later comparison shows that the flight itself costs the
    // player no time.
    const float clockAtShot = g.timeRemaining;
    raiseBullet(*tiger);
    EXPECT_EQ(text(g.txt_bulletCount), "3");
    EXPECT_FLOAT_EQ(timeScale(), 0.0f);
    EXPECT_EQ(clips(), std::vector<std::string>{"shoot_slow"});
    EXPECT_TRUE(shown(g.bullet));
    // The camera hangs on the bullet and the bullet on the tiger, so moving the bullet carries the
    // camera with it.
    EXPECT_EQ(g.bullet->parent(), tiger.get());
    EXPECT_TRUE(shown(g.bullet_Camera));
    EXPECT_EQ(g.bullet_Camera->parent(), g.bullet.get());
    EXPECT_NEAR(glm::length(g.bullet_Camera->transform().localPosition() - FollowCamera::kOffset), 0.0f, 1e-5f);
    EXPECT_FALSE(shown(g.FreeCamera));
    EXPECT_FALSE(shown(g.Reticles));
    EXPECT_FALSE(g.CanFire());
    // The animal must not die at the shot. Its death waits for the bullet to arrive, though the
    // hit is already decided.
    EXPECT_FALSE(dead(*tiger));

    seconds(4.5);  // real time: the bullet still flies, the world still stands
    EXPECT_FLOAT_EQ(timeScale(), 0.0f);
    EXPECT_FALSE(dead(*tiger));
    EXPECT_FLOAT_EQ(g.timeRemaining, clockAtShot);  // the clock stands still

    // Reaches 4.7 s in all. Time scale was 0 throughout, so the flight has to be timed in real
    // seconds or it would never end.
    seconds(0.2);
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);
    EXPECT_TRUE(dead(*tiger));
    EXPECT_TRUE(stopped(*tiger));
    EXPECT_FALSE(shown(ai(*tiger).Green_Cirle));
    EXPECT_EQ(tiger->getComponent<Animation>()->currentClip(), "Death");
    EXPECT_TRUE(hasBlood(*tiger));
    EXPECT_FALSE(shown(g.bullet));
    EXPECT_EQ(g.bullet_Camera->parent(), nullptr);  // drifting back on its own
    // Dying and being counted are separate steps: the kill is tallied only when the camera
    // returns.
    EXPECT_EQ(g.killsTallied(), 0);
    EXPECT_TRUE(clips().empty());

    // 2.4 s after the kill is still too early. The 0.2 s below makes it 2.6 and passes the 2.5 s
    // mark, the 2 s clip plus the half second of camera return.
    seconds(kDeathSeconds + 0.4);
    EXPECT_EQ(g.killsTallied(), 0);
    seconds(0.2);
    // The string holds a single backslash: kills tallied, then kills needed.
    EXPECT_EQ(text(g.txt_KillCounter), "1\\2");
    EXPECT_EQ(Prefs::get().getInt(keys::kTotalCoins, 0), 10);
    EXPECT_FALSE(shown(g.bullet_Camera));
    EXPECT_TRUE(shown(g.FreeCamera));
    EXPECT_TRUE(shown(g.Reticles));
    EXPECT_TRUE(g.CanFire());
}

// Uses three of the four bullets: one on an uncounted zebra, then one on each tiger. The zebra has
// to leave no trace in the records, the events or the score.
TEST_F(GameplayHitsTest, EachCountedKillIsRecordedAtItsTallyAndTheCompletedPanelShowsTheStarsEarned) {
    startHuntAndPlay(3);  // two tigers, four bullets
    auto near = addAnimal("Tiger", {0.0f, 0.0f, 30.0f});
    auto far = addAnimal("Tiger", {4.0f, 0.0f, 34.0f});
    auto zebra = addAnimal("Zebra", {-4.0f, 0.0f, 30.0f});
    frames(1);
    Gameplay& g = hunt();
    std::vector<KillRecord> told;
    // The lambda keeps a reference to `told`, so that vector has to be alive whenever a kill is
    // scored.
    hub().OnKillScored.addListener(&g, [&told](KillRecord k) { told.push_back(k); });

    raiseBullet(*zebra);  // uncounted: no record
    // Can follow the zebra's shot directly, because an uncounted kill starts no slow motion and
    // leaves no kill camera to wait for.
    raiseBullet(*near);
    seconds(4.7);
    EXPECT_TRUE(g.killRecords().empty()) << "a kill is recorded when the camera return tallies it";
    seconds(kDeathSeconds + 0.6);
    ASSERT_EQ(g.killRecords().size(), 1u);
    // A copy, not a reference: the second kill adds to this vector and may move its elements.
    const KillRecord first = g.killRecords()[0];
    EXPECT_EQ(first.species, "Tiger");
    EXPECT_EQ(first.zone, ShotZone::Body);  // a stand-in without model parts
    // `hitOn` reports exactly 20, so a larger value shows that the record does not simply repeat
    // the hit's distance.
    EXPECT_GT(first.distanceMetres, 20.0f);
    // Worked out again from the record's own fields, so the check still holds if the scoring
    // formula is retuned.
    EXPECT_EQ(first.score, killScore(first.zone, first.distanceMetres));
    // One of two tigers is down. Stars stay at zero until the level is complete.
    EXPECT_EQ(g.starsEarned(), 0);

    raiseBullet(*far);
    seconds(4.7 + kDeathSeconds + 0.6);
    ASSERT_TRUE(shown(g.Panel_Completed));
    ASSERT_EQ(g.killRecords().size(), 2u);
    // Two events for three kills: the zebra raised none.
    EXPECT_EQ(told.size(), 2u);
    EXPECT_EQ(g.huntScoreTotal(), first.score + g.killRecords()[1].score);
    // Body shots at about 30 m are not clean (average under 80); time and one bullet of four are to spare.
    EXPECT_EQ(g.starsEarned(), 2);
    ASSERT_EQ(g.completedStars.size(), 3u);
    EXPECT_EQ(g.completedStars[0]->color, g.starEarnedColor);
    EXPECT_EQ(g.completedStars[1]->color, g.starEarnedColor);
    EXPECT_EQ(g.completedStars[2]->color, g.starUnearnedColor);
    EXPECT_TRUE(g.completedStars[2]->object().activeSelf()) << "an unearned star stays in its place";
    EXPECT_EQ(text(g.txt_huntScore), "Score " + std::to_string(g.huntScoreTotal()));
}

// Level 3 needs two kills, so one tiger leaves it unfinished with no bullets and the offer must
// open. Level 14 needs one, so the rhino completes it and the offer must stay shut.
TEST_F(GameplayHitsTest, TheLastBulletOnACountedKillOpensTheOfferOnlyWhenTheCameraIsBackAndNotAtCompletion) {
    struct Case {
        int level;
        const char* animal;
        bool completes;
    };
    for (Case c : {Case{3, "Tiger", false}, Case{14, "Rhino", true}}) {
        SCOPED_TRACE(c.level);
        startHuntAndPlay(c.level);
        auto target = addAnimal(c.animal, {3.0f, 0.0f, 25.0f});
        frames(1);
        // Leaves exactly one bullet. Spending them all here would open the offer before the shot
        // under test.
        spend(level().total_bullet - 1);
        raiseBullet(*target);
        Gameplay& g = hunt();
        EXPECT_EQ(text(g.txt_bulletCount), "0");
        // 7.1 s after the shot, just short of the tally at about 7.2. The next wait passes it.
        seconds(4.7 + kDeathSeconds + 0.4);
        EXPECT_FALSE(shown(g.Panel_Rewarded_Bullet));  // not at the shot, not during the death
        seconds(0.2);
        // Exactly one of the two panels is up in each case.
        EXPECT_EQ(shown(g.Panel_Rewarded_Bullet), !c.completes);
        EXPECT_EQ(shown(g.Panel_Completed), c.completes);
    }
}

// Everything is checked straight after the raise with no time stepped, so the death has to happen
// inside the event itself and not after a bullet flight.
TEST_F(GameplayHitsTest, AnAnimalTheLevelDoesNotCountDiesAtOnceSilentlyAndUncounted) {
    startHuntAndPlay(3);
    auto zebra = addAnimal("Zebra", {0.0f, 0.0f, 20.0f});
    frames(1);
    clips();
    raiseBullet(*zebra);
    Gameplay& g = hunt();
    EXPECT_TRUE(dead(*zebra));
    EXPECT_TRUE(stopped(*zebra));
    EXPECT_TRUE(hasBlood(*zebra));
    EXPECT_EQ(zebra->getComponent<Animation>()->currentClip(), "Death");
    EXPECT_TRUE(clips().empty());
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);
    EXPECT_FALSE(shown(g.bullet_Camera));
    // An uncounted animal still costs its bullet.
    EXPECT_EQ(text(g.txt_bulletCount), "3");
    // Longer than the death clip and camera return together, so a tally that came late would show
    // up here.
    seconds(5.0);
    EXPECT_EQ(g.killsTallied(), 0);
}

// Four bullets go rock, hippo, rock, hippo. With no kill camera to wait for, the shot that reaches
// zero opens the offer within the same raise.
TEST_F(GameplayHitsTest, ShotsIntoSceneryOrADeadAnimalOnlyCostABulletAndTheLastOpensTheOfferAtOnce) {
    startHuntAndPlay(1);
    auto rock = addRock({5.0f, 0.0f, 10.0f});
    auto hippo = addAnimal("Hippo", {-5.0f, 0.0f, 10.0f});
    frames(1);
    Gameplay& g = hunt();
    raiseBullet(*rock);
    EXPECT_EQ(text(g.txt_bulletCount), "3");
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);
    // Sets the flag without running a kill, so no blood is attached. The hippo is a target in this
    // level, and only this flag keeps the shots from starting slow motion; the last check shows
    // that no second kill ran.
    ai(*hippo).isAnimalDead = true;
    raiseBullet(*hippo);
    raiseBullet(*rock);
    EXPECT_FALSE(shown(g.Panel_Rewarded_Bullet));
    raiseBullet(*hippo);
    EXPECT_EQ(text(g.txt_bulletCount), "0");
    EXPECT_TRUE(shown(g.Panel_Rewarded_Bullet));
    EXPECT_FALSE(shown(g.bullet_Camera));
    EXPECT_FALSE(hasBlood(*hippo));
}

// Unlike the bullet's shot, time keeps running and the reticles stay. The animal is held in place
// instead, with its AI, agent and animation switched off until the arrow arrives.
TEST_F(GameplayHitsTest, AnArrowAimedAtACountedAnimalFreezesItAndTheCameraRidesTheArrowToTheKill) {
    startHuntAndPlay(3);
    auto tiger = addAnimal("Tiger", {0.0f, 0.0f, 30.0f});
    auto arrow = addArrow();
    frames(1);
    Gameplay& g = hunt();
    spend(1);  // the release
    // The aimed hit names both the animal and the arrow: the first becomes the remembered target,
    // the second carries the camera.
    hub().OnHitSomethingArrowSuccessfully.raise(hitOn(*tiger), arrow.get());
    EXPECT_EQ(g.currentArrowTarget().get(), tiger.get());
    EXPECT_TRUE(shown(g.bullet_Camera));
    EXPECT_EQ(g.bullet_Camera->parent(), arrow.get());
    EXPECT_FALSE(shown(g.FreeCamera));
    EXPECT_TRUE(shown(g.Reticles));
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);
    EXPECT_TRUE(stopped(*tiger));
    EXPECT_FALSE(tiger->getComponent<Animation>()->enabled());
    EXPECT_FALSE(g.CanFire());

    seconds(0.5);
    // Drops the sounds made up to now, so the arrival's "bloodHit" is checked alone.
    clips();
    stick(*arrow, *tiger);
    hub().OnArrowReachedSuccessfully.raise(hitOn(*tiger));
    EXPECT_EQ(g.currentArrowTarget(), nullptr);
    EXPECT_TRUE(dead(*tiger));
    // The freeze had switched the animation off. It must be on again or the "Death" clip would not
    // play.
    EXPECT_TRUE(tiger->getComponent<Animation>()->enabled());
    EXPECT_EQ(tiger->getComponent<Animation>()->currentClip(), "Death");
    EXPECT_TRUE(hasBlood(*tiger));
    EXPECT_EQ(clips(), std::vector<std::string>{"bloodHit"});
    EXPECT_EQ(g.bullet_Camera->parent(), nullptr);
    seconds(kDeathSeconds + 0.6);
    EXPECT_EQ(text(g.txt_KillCounter), "1\\2");
    EXPECT_TRUE(shown(g.FreeCamera));
    EXPECT_FALSE(shown(g.bullet_Camera));
}

// A landing with no kill has no death clip to wait for, so the camera is back after about one
// second: still away at 0.9, returned at 1.1.
TEST_F(GameplayHitsTest, AnArrowInTheGroundBringsThePlayCameraBackAfterOneSecond) {
    startHuntAndPlay(3);
    auto tiger = addAnimal("Tiger", {0.0f, 0.0f, 30.0f});
    auto ground = addRock({0.0f, -1.0f, 25.0f});
    auto arrow = addArrow();
    frames(1);
    Gameplay& g = hunt();
    hub().OnHitSomethingArrowSuccessfully.raise(hitOn(*tiger), arrow.get());
    stick(*arrow, *ground);
    hub().OnArrowReachedSuccessfully.raise(hitOn(*ground));
    EXPECT_EQ(g.bullet_Camera->parent(), nullptr);
    seconds(0.9);
    EXPECT_TRUE(shown(g.bullet_Camera));
    seconds(0.2);
    EXPECT_FALSE(shown(g.bullet_Camera));
    EXPECT_TRUE(shown(g.FreeCamera));
    EXPECT_EQ(g.killsTallied(), 0);
    // The tiger it was meant for stays frozen and alive, still the arrow's target.
    EXPECT_FALSE(dead(*tiger));
    EXPECT_EQ(g.currentArrowTarget().get(), tiger.get());
}

// The struck animal has the same name as the target on purpose. An arrow kill counts only for the
// very object it was aimed at, so matching by name alone would fail here.
TEST_F(GameplayHitsTest, AnArrowStrikingAnotherAnimalKillsItUncountedAndTheCameraComesBack) {
    startHuntAndPlay(3);
    auto tiger = addAnimal("Tiger", {0.0f, 0.0f, 30.0f});
    auto otherTiger = addAnimal("Tiger", {2.0f, 0.0f, 20.0f});
    auto arrow = addArrow();
    frames(1);
    Gameplay& g = hunt();
    hub().OnHitSomethingArrowSuccessfully.raise(hitOn(*tiger), arrow.get());
    stick(*arrow, *otherTiger);
    clips();
    hub().OnArrowReachedSuccessfully.raise(hitOn(*otherTiger));
    EXPECT_TRUE(dead(*otherTiger));
    EXPECT_EQ(clips(), std::vector<std::string>{"bloodHit"});
    EXPECT_EQ(g.bullet_Camera->parent(), nullptr);  // off the arrow before anything removes it
    // Destroying an object takes its children along. The camera left the arrow in the arrival
    // event, so it outlives this.
    SceneObject::destroy(arrow.get());
    // About one second, as for a miss: the return does not wait for this animal's death clip.
    seconds(1.1);
    ASSERT_TRUE(g.bullet_Camera.alive());
    EXPECT_FALSE(shown(g.bullet_Camera));
    EXPECT_TRUE(shown(g.FreeCamera));
    EXPECT_EQ(g.killsTallied(), 0);  // uncounted although its name is a target
    EXPECT_TRUE(g.CanFire());
}

// No arrival event comes for this arrow, so its OnRemove is the one signal that can free the
// camera and bring the play view back.
TEST_F(GameplayHitsTest, AnArrowThatNeverLandsLeavesTheKillCameraAliveAndThePlayCameraBack) {
    startHuntAndPlay(3);
    auto tiger = addAnimal("Tiger", {0.0f, 0.0f, 30.0f});
    auto arrow = addArrow();
    frames(1);
    Gameplay& g = hunt();
    hub().OnHitSomethingArrowSuccessfully.raise(hitOn(*tiger), arrow.get());
    // Without the camera on the arrow, the rest of the test would prove nothing.
    ASSERT_EQ(g.bullet_Camera->parent(), arrow.get());
    // The flying age ends: the arrow says so, then goes.
    arrow->getComponent<Arrow>()->OnRemove.raise();
    // Has to come after OnRemove. In the other order the camera would still be the arrow's child
    // and would go with it.
    SceneObject::destroy(arrow.get());
    frames(1);
    ASSERT_TRUE(g.bullet_Camera.alive());
    EXPECT_EQ(g.bullet_Camera->parent(), nullptr);
    seconds(1.1);
    EXPECT_FALSE(shown(g.bullet_Camera));
    EXPECT_TRUE(shown(g.FreeCamera));
    EXPECT_TRUE(g.CanFire());
    EXPECT_EQ(g.killsTallied(), 0);
}

// With no aimed hit raised there is no remembered target, so the arrival kills the tiger but has
// nothing to count it against.
TEST_F(GameplayHitsTest, AnArrowThatWasAimedAtNothingAndFallsOnATargetKillsItUncounted) {
    startHuntAndPlay(3);
    auto tiger = addAnimal("Tiger", {0.0f, 0.0f, 30.0f});
    auto arrow = addArrow();
    frames(1);
    stick(*arrow, *tiger);
    hub().OnArrowReachedSuccessfully.raise(hitOn(*tiger));
    EXPECT_TRUE(dead(*tiger));
    // Three seconds, past the 2.5 at which an aimed kill would be tallied.
    seconds(kDeathSeconds + 1.0);
    EXPECT_EQ(hunt().killsTallied(), 0);
}

// An arrow is paid for at release, so the count reaches zero while the last one is still in the
// air. Its kill must still count and must close the offer that is already open.
TEST_F(GameplayHitsTest, TheLastArrowOpensTheOfferAtReleaseAndItsKillCompletesTheLevelClosingIt) {
    startHuntAndPlay(14);  // one kill of a Gorilla or a Rhino, 2 arrows
    auto rhino = addAnimal("Rhino", {0.0f, 0.0f, 30.0f});
    auto arrow = addArrow();
    frames(1);
    spend(1);
    spend(1);  // the last release
    Gameplay& g = hunt();
    EXPECT_TRUE(shown(g.Panel_Rewarded_Bullet));
    // The open offer does not block the arrow: aim and arrival are handled as usual.
    hub().OnHitSomethingArrowSuccessfully.raise(hitOn(*rhino), arrow.get());
    stick(*arrow, *rhino);
    hub().OnArrowReachedSuccessfully.raise(hitOn(*rhino));
    seconds(kDeathSeconds + 0.6);
    EXPECT_TRUE(shown(g.Panel_Completed));
    EXPECT_FALSE(shown(g.Panel_Rewarded_Bullet));  // the offer closes with the hunt: one end state
    EXPECT_FALSE(g.timerIsRunning);
    // Nothing is stored beforehand, so the highest open level reads as 1, and finishing level 14
    // must not raise it.
    EXPECT_EQ(Prefs::get().getInt(keys::kUnlockLevels, 1), 1);  // level 14 was not the highest open
    EXPECT_FALSE(g.CanFire());
}

}  // namespace
}  // namespace sr::game::testing
