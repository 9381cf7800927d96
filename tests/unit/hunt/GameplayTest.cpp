// The hunt controller on the virtual clock: opening state, the horse shown,
// the clock and its display, the objective typing, the buttons, the camera
// return with its tally, coins and level unlock, and the fire gate.
#include <climits>

#include "HuntFixture.h"
#include "hunt/FollowCamera.h"
#include "run/SceneNames.h"
#include "run/StoredKeys.h"
#include "sound/SoundManager.h"

namespace sr::game::testing {
namespace {

using GameplayTest = HuntFixture;

// Level 14 gives small numbers to check: one kill needed, two bullets, one minute.
TEST_F(GameplayTest, AHuntOpensOnTheBriefingWithEverythingElseHidden) {
    // Stored before the hunt starts, because the coin text is filled from it on opening.
    Prefs::get().setInt(keys::kTotalCoins, 70);
    startHunt(14);
    Gameplay& g = hunt();
    EXPECT_TRUE(shown(g.Panel_Objective));
    // Holds pointers to the panel fields so one check serves them all, and the name tells which
    // panel failed.
    for (auto* panel : {&g.Panel_Pause, &g.Panel_Failed, &g.Panel_Completed, &g.Panel_Rewarded_Bullet,
                        &g.Panel_Rewarded_Timeout})
        EXPECT_FALSE(shown(*panel)) << (*panel)->name();
    EXPECT_FALSE(shown(g.bullet_Camera));
    EXPECT_FALSE(shown(g.bullet));
    EXPECT_FALSE(shown(g.joystick_Camera));
    EXPECT_FALSE(shown(g.joystick_Movement));
    EXPECT_FALSE(g.timerIsRunning);
    ASSERT_TRUE(g.bullet_Camera->getComponent<FollowCamera>());
    EXPECT_EQ(Prefs::get().getString(keys::kShowAds, keys::kFlagDefault), "TRUE");
    EXPECT_EQ(text(g.txt_coins), "70");
    EXPECT_EQ(text(g.txt_KillCounter), "0\\1");
    EXPECT_EQ(text(g.txt_bulletCount), "2");
    // The opening text is the plain time. `DisplayTime` would write "01:01" for the same 60
    // seconds, so the two must not be swapped.
    EXPECT_EQ(text(g.txt_time), "01:00");
    EXPECT_FLOAT_EQ(g.timeRemaining, 60.0f);

    // The joysticks stay hidden until this call, not merely until the briefing is closed.
    g.MountedSet();
    EXPECT_TRUE(shown(g.joystick_Camera));
    EXPECT_TRUE(shown(g.joystick_Movement));
}

// Mount n sits at index n - 1, so 5 shows index 4. A number outside 1 to 8 shows index 0. INT_MIN
// is included because taking 1 from it overflows, so the range has to be checked before the
// subtraction.
TEST_F(GameplayTest, TheChosenHorseIsShownAndANumberOutsideTheMountsShowsMountOne) {
    struct Case {
        int houseNum;
        int shownIndex;
    };
    for (Case c : {Case{1, 0}, Case{5, 4}, Case{8, 7}, Case{0, 0}, Case{9, 0}, Case{-3, 0}, Case{INT_MIN, 0}}) {
        SCOPED_TRACE(c.houseNum);
        // Set before the hunt starts, as the horse is chosen on opening.
        level().HouseNum(c.houseNum);
        startHunt(1);
        const auto& horses = hunt().allHorse;
        // Stops the test before the loop indexes past a shorter list.
        ASSERT_EQ(horses.size(), 8u);
        for (int i = 0; i < 8; ++i) EXPECT_EQ(shown(horses[static_cast<std::size_t>(i)]), i == c.shownIndex) << i;
    }
}

// The text is the whole part of the time left plus one second: 118.99 gives 119 and "01:59", and a
// whole 60.0 already gives 61 and "01:01". Zero still reads "00:01", and only below zero does it
// reach "00:00".
TEST_F(GameplayTest, TheClockShowsTheTimeLeftRoundedUpToTheNextSecond) {
    startHunt(1);
    struct Case {
        float left;
        const char* shown;
    };
    const Case cases[] = {{119.5f, "02:00"}, {118.99f, "01:59"}, {60.0f, "01:01"}, {59.0f, "01:00"},
                          {0.3f, "00:01"},   {0.0f, "00:01"},    {-0.01f, "00:00"}, {359.5f, "06:00"}};
    for (const Case& c : cases) {
        hunt().DisplayTime(c.left);
        EXPECT_EQ(text(hunt().txt_time), c.shown) << c.left;
    }
    // Written over from outside, the clock puts its own text back at once.
    hunt().txt_time->text = "--:--";
    // Repeats the last value of the table on purpose. A display that skips unchanged values must
    // still notice that the text itself was altered.
    hunt().DisplayTime(359.5f);
    EXPECT_EQ(text(hunt().txt_time), "06:00");
}

TEST_F(GameplayTest, TheClockRunsOnlyWhileHunting) {
    startHunt(1);
    Gameplay& g = hunt();
    seconds(3.0);  // still briefing
    EXPECT_FLOAT_EQ(g.timeRemaining, 120.0f);
    EXPECT_EQ(text(g.txt_time), "02:00");

    ASSERT_TRUE(press("Click_ObjectiveOK"));
    // 119.5 s left still reads "02:00". The next wait brings it to about 118.95 and "01:59".
    seconds(0.5);
    EXPECT_EQ(text(g.txt_time), "02:00");
    seconds(0.55);
    EXPECT_EQ(text(g.txt_time), "01:59");

    // Each of these buttons stops the clock and has its own way back: the mission panel closes
    // with OK, the pause panel with Resume.
    for (const char* stop : {"Click_Mission", "Click_Paused"}) {
        SCOPED_TRACE(stop);
        ASSERT_TRUE(press(stop));
        const float left = g.timeRemaining;
        seconds(2.0);
        EXPECT_FLOAT_EQ(g.timeRemaining, left);
        // The clock must be running again before the next round, or its check would pass without
        // the button doing anything.
        ASSERT_TRUE(press(std::string(stop) == "Click_Mission" ? "Click_ObjectiveOK" : "Click_Resume"));
    }

    // At time scale 0 (the slow-motion shot) the clock stands still.
    Engine::current().time().timeScale = 0.0f;
    const float left = g.timeRemaining;
    seconds(1.0);
    EXPECT_FLOAT_EQ(g.timeRemaining, left);
}

// Typing shows up twice, in the text and in the ticks, and OK has to end both: the full text
// appears and no further tick is heard.
TEST_F(GameplayTest, TheObjectiveIsTypedWithAlternatingTicksAndOkShowsItAllAtOnce) {
    level().HouseNum(1);
    // Written before the scene loads, since the hunt takes its objective from the level on
    // opening.
    applyLevelRow(*levelRow(4), level());
    const std::string objective = level().ObjectiveSummery();
    engine->loadSceneNow(kTestHunt);
    frames(1);
    EXPECT_EQ(text(hunt().txt_summery), "");
    // The first tick sounds while the text is still empty. Reading it here removes it, so the list
    // read later begins with letter 1.
    EXPECT_EQ(clips(), std::vector<std::string>{"type_1"});

    seconds(1.0);
    // At about 0.1 s a letter, one second gives around ten. The wide bounds keep the test from
    // depending on the exact frame.
    std::string partial = text(hunt().txt_summery);
    EXPECT_GT(partial.size(), 5u);
    EXPECT_LT(partial.size(), 15u);
    // Finding the partial text at position 0 means the objective starts with it.
    EXPECT_EQ(objective.rfind(partial, 0), 0u);  // a prefix of the objective
    std::vector<std::string> ticks = clips();
    ASSERT_FALSE(ticks.empty());
    for (std::size_t i = 0; i < ticks.size(); ++i)
        EXPECT_EQ(ticks[i], i % 2 == 0 ? "type_2" : "type_1") << i;  // letter 1 is odd

    ASSERT_TRUE(press("Click_ObjectiveOK"));
    EXPECT_EQ(text(hunt().txt_summery), objective);
    EXPECT_EQ(clips(), std::vector<std::string>{"BtnClick"});
    seconds(5.0);
    EXPECT_TRUE(clips().empty());  // the rest ran through silently
    EXPECT_EQ(text(hunt().txt_summery), objective);
}

// The extra tick is the one heard before any letter is shown.
TEST_F(GameplayTest, AWholeObjectiveTakesOneTickPerLetterAndOneMore) {
    applyLevelRow(*levelRow(1), level());
    const std::size_t letters = level().ObjectiveSummery().size();
    engine->loadSceneNow(kTestHunt);
    // One 0.1 s step per tick and a second to spare, so a surplus tick would be caught as well.
    seconds(static_cast<double>(letters + 1) * 0.1 + 1.0);
    EXPECT_EQ(text(hunt().txt_summery), level().ObjectiveSummery());
    EXPECT_EQ(clips().size(), letters + 1);
}

// Opens the mission panel and then the pause panel over it, so Resume has two panels to close.
TEST_F(GameplayTest, ResumeClicksTwiceAndHidesTheObjectiveToo) {
    startHunt(1);
    // Called directly rather than pressed, because the test needs both panels open at once.
    hunt().Click_Mission();
    hunt().Click_Paused();
    clips();
    ASSERT_TRUE(press("Click_Resume"));
    EXPECT_EQ(clips(), (std::vector<std::string>{"BtnClick", "BtnClick"}));
    EXPECT_FALSE(shown(hunt().Panel_Pause));
    EXPECT_FALSE(shown(hunt().Panel_Objective));
    EXPECT_TRUE(hunt().timerIsRunning);
    // Resume also finishes the typing, just as OK does.
    EXPECT_EQ(text(hunt().txt_summery), level().ObjectiveSummery());
}

// Time scale is set to 0 before each press so a button that resets it can be told from one that
// does not: Restart and Home put it back to 1, Next leaves it at 0.
TEST_F(GameplayTest, LeavingTheHuntWritesTheTargetAndSetsTheTimeScaleAsEachButtonSays) {
    struct Case {
        void (Gameplay::*leave)();
        const char* target;
        float timeScaleAfter;   // the scale was 0 before the press
        bool musicDucked;
    };
    const Case cases[] = {
        {&Gameplay::Click_Restart, scenes::kHunt, 1.0f, false},
        {&Gameplay::Click_Home, scenes::kMainMenu, 1.0f, true},
        {&Gameplay::Click_Next, scenes::kLevelSelection, 0.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        startHunt(1);
        // This pointer is still used after the loading scene has replaced the hunt, so the music
        // source has to outlive the scene change.
        SoundSource* music = SoundManager::instance->sourceMusic.get();
        seconds(1.0);  // the hunt's own fade to silence is over
        ASSERT_FLOAT_EQ(music->volume(), 0.0f);
        Engine::current().time().timeScale = 0.0f;
        clips();
        (hunt().*c.leave)();
        EXPECT_EQ(clips(), std::vector<std::string>{"BtnClick"});
        EXPECT_FLOAT_EQ(Engine::current().time().timeScale, c.timeScaleAfter);
        EXPECT_EQ(Loading::SceneName, c.target);
        // The button only asks for the scene change; it takes place here. The target name is
        // checked before it, the loading scene after.
        engine->flushDeferred();
        EXPECT_EQ(engine->scene().name(), scenes::kLoading);
        // Next leaves time stopped, so it is set back by hand before the wait and the next case.
        Engine::current().time().timeScale = 1.0f;
        seconds(0.4);
        EXPECT_FLOAT_EQ(music->volume(), c.musicDucked ? 0.5f : 0.0f);
    }
}

// Changes bullets, kills and coins first, then restarts. Only the coins may remain, because they
// are stored, while the rest belongs to the hunt.
TEST_F(GameplayTest, RestartGivesAFreshHuntAndKeepsTheCoins) {
    startHunt(1);
    ASSERT_TRUE(press("Click_ObjectiveOK"));
    hub().OnReduceBulletCountIfRaycastNull.raise();
    hunt().ResetCamera(0.0f, "Zebra");
    seconds(10.0);
    ASSERT_EQ(text(hunt().txt_KillCounter), "1\\2");
    ASSERT_TRUE(press("Click_Paused"));
    ASSERT_TRUE(press("Click_Restart"));
    engine->flushDeferred();
    ASSERT_EQ(engine->scene().name(), scenes::kLoading);
    // Long enough for the loading scene to finish and hand over to the hunt by itself.
    seconds(5.2);
    ASSERT_EQ(engine->scene().name(), scenes::kHunt);
    frames(1);
    // Fetched again, because the earlier controller went with its scene.
    Gameplay& fresh = hunt();
    EXPECT_EQ(text(fresh.txt_time), "02:00");
    EXPECT_EQ(text(fresh.txt_bulletCount), "4");
    EXPECT_EQ(text(fresh.txt_KillCounter), "0\\2");
    EXPECT_EQ(text(fresh.txt_coins), "10");
    EXPECT_TRUE(shown(fresh.Panel_Objective));
}

// [SECTION] Camera return, tally, coins, completion ------------------------------------

TEST_F(GameplayTest, TheCameraReturnComesBackAfterTheDelayAndHalfASecond) {
    // The state a kill camera leaves is set by hand, so the return is tested without a shot. With
    // a delay of 1.0 it lands at 1.5 s, between the checks at 1.4 and 1.6.
    startHunt(3);
    Gameplay& g = hunt();
    g.bullet_Camera->setActive(true);
    g.bullet->setActive(true);
    g.FreeCamera->setActive(false);
    g.Reticles->setActive(false);
    g.ResetCamera(1.0f, "Tiger");
    seconds(1.4);
    EXPECT_TRUE(shown(g.bullet_Camera));
    EXPECT_EQ(g.killsTallied(), 0);
    seconds(0.2);
    EXPECT_FALSE(shown(g.bullet_Camera));
    EXPECT_FALSE(shown(g.bullet));
    EXPECT_TRUE(shown(g.FreeCamera));
    EXPECT_TRUE(shown(g.Reticles));
    EXPECT_EQ(text(g.txt_KillCounter), "1\\2");
    EXPECT_EQ(text(g.txt_coins), "10");
    EXPECT_EQ(Prefs::get().getInt(keys::kTotalCoins, 0), 10);
}

TEST_F(GameplayTest, OnlyNamesInTheTargetListAreCountedExactly) {
    startHunt(3);  // "Tiger", "Tiger"
    // Near misses: another animal, wrong case, a trailing space and an empty name. The camera
    // returns for each, but none is tallied or paid.
    for (const char* name : {"Zebra", "tiger", "Tiger ", ""}) hunt().ResetCamera(0.0f, name);
    seconds(1.0);
    EXPECT_EQ(hunt().killsTallied(), 0);
    EXPECT_EQ(Prefs::get().getInt(keys::kTotalCoins, 0), 0);
    EXPECT_EQ(text(hunt().txt_KillCounter), "0\\2");
}

// Finishing level 7 with 7 stored opens 8. Finishing 3 leaves 7 alone, so replaying an old level
// never moves progress, and 41 stays at 41.
TEST_F(GameplayTest, CompletingALevelAdvancesTheHighestOpenLevelOnlyFromItself) {
    struct Case {
        int level;
        int storedBefore;
        int storedAfter;
    };
    for (Case c : {Case{3, 7, 7}, Case{7, 7, 8}, Case{41, 41, 41}, Case{1, 1, 2}}) {
        SCOPED_TRACE(c.level);
        // A new store per case, because coins and progress would otherwise carry over and spoil
        // the exact sums below.
        Prefs::install(PrefsStore::inMemory());
        Prefs::get().setInt(keys::kUnlockLevels, c.storedBefore);
        startHunt(c.level);
        ASSERT_TRUE(press("Click_ObjectiveOK"));
        const int required = level().KillCounter();
        // All the returns are pending at the same time. Each must be tallied by itself and not
        // replaced by the next.
        for (int i = 0; i < required; ++i) hunt().ResetCamera(0.0f, level().Target.front());
        // Drops the click of the OK button, so the one left below belongs to the completion.
        clips();
        seconds(1.0);
        Gameplay& g = hunt();
        EXPECT_EQ(text(g.txt_KillCounter), std::to_string(required) + "\\" + std::to_string(required));
        EXPECT_EQ(Prefs::get().getInt(keys::kTotalCoins, 0), 10 * required);  // no bonus for completing
        EXPECT_EQ(Prefs::get().getInt(keys::kUnlockLevels, 1), c.storedAfter);
        EXPECT_TRUE(shown(g.Panel_Completed));
        EXPECT_FALSE(g.timerIsRunning);
        EXPECT_EQ(clips(), std::vector<std::string>{"BtnClick"});
    }
}

// Ten coins on INT_MAX - 5 would overflow an int, so the sum stops at INT_MAX, while INT_MAX - 10
// still fits exactly. A negative balance is not lifted to zero: -30 becomes -20.
TEST_F(GameplayTest, CoinsSaturateAtTheLargestStoredInteger) {
    struct Case {
        int stored;
        int after;
    };
    for (Case c : {Case{0, 10}, Case{-30, -20}, Case{INT_MAX - 10, INT_MAX}, Case{INT_MAX - 5, INT_MAX},
                   Case{INT_MAX, INT_MAX}}) {
        SCOPED_TRACE(c.stored);
        Prefs::get().setInt(keys::kTotalCoins, c.stored);
        startHunt(1);
        hunt().ResetCamera(0.0f, "Hippo");
        seconds(1.0);
        EXPECT_EQ(Prefs::get().getInt(keys::kTotalCoins, 0), c.after);
        EXPECT_EQ(text(hunt().txt_coins), std::to_string(c.after));
    }
}

// When the level is done, completion wins over the offer. The zebra case shows that even an
// uncounted return opens the offer once the bullets are gone.
TEST_F(GameplayTest, ACameraReturnAtZeroBulletsOpensTheOfferUnlessTheLevelIsDone) {
    struct Case {
        int countedBefore;    // kills tallied before the bullets ran out, of the 2 needed
        const char* animal;   // the kill whose camera returns at 0 bullets
        bool offerExpected;
    };
    for (Case c : {Case{0, "Tiger", true}, Case{1, "Tiger", false}, Case{1, "Zebra", true}}) {
        SCOPED_TRACE(std::to_string(c.countedBefore) + c.animal);
        startHunt(3);  // "Tiger", "Tiger"
        ASSERT_TRUE(press("Click_ObjectiveOK"));
        for (int i = 0; i < c.countedBefore; ++i) hunt().ResetCamera(0.0f, "Tiger");
        // Lets the earlier kills be tallied before the bullets run out.
        seconds(1.0);
        for (int i = 0; i < 4; ++i) hub().OnReduceBulletCountIfRaycastNull.raise();
        // The fourth raise above has already opened the offer, so without this the check could not
        // tell who opened it.
        hunt().Panel_Rewarded_Bullet->setActive(false);  // only the camera return may open it now
        hunt().ResetCamera(0.0f, c.animal);
        seconds(1.0);
        EXPECT_EQ(shown(hunt().Panel_Rewarded_Bullet), c.offerExpected);
        EXPECT_EQ(shown(hunt().Panel_Completed), !c.offerExpected);
    }
}

// [SECTION] The fire gate ---------------------------------------------------------------

TEST_F(GameplayTest, WeaponsAreHeldWhilePanelsOffersAdsOrTheKillCameraAreUp) {
    // Each holder is switched on alone and off again, which proves that any one of them is enough
    // to hold fire and that nothing stays held afterwards.
    startHunt(1);
    Gameplay& g = hunt();
    EXPECT_TRUE(g.CanFire());  // the briefing does not hold the weapons
    ASSERT_TRUE(press("Click_ObjectiveOK"));
    EXPECT_TRUE(Gameplay::WeaponsMayFire());
    for (auto* holder : {&g.Panel_Pause, &g.Panel_Failed, &g.Panel_Completed, &g.Panel_Rewarded_Bullet,
                         &g.Panel_Rewarded_Timeout, &g.bullet_Camera}) {
        SCOPED_TRACE((*holder)->name());
        (*holder)->setActive(true);
        EXPECT_FALSE(g.CanFire());
        // The static form has to give the same answer as the running hunt's own CanFire.
        EXPECT_FALSE(Gameplay::WeaponsMayFire());
        (*holder)->setActive(false);
        EXPECT_TRUE(g.CanFire());
    }
    // No panel is up here, so the paused state alone has to hold the weapons.
    engine->setAppPaused(true);  // a full-screen ad covers the game
    EXPECT_FALSE(g.CanFire());
    engine->setAppPaused(false);
    EXPECT_TRUE(g.CanFire());
}

}  // namespace
}  // namespace sr::game::testing
