// Running out of time and bullets: the offers, their texts, the reward of
// either network's video, declining into the failed panel, and the listeners
// that later hunts leave behind.
#include "HuntFixture.h"
#include "ads/HalvornAds.h"
#include "sound/SoundManager.h"

namespace sr::game::testing {
namespace {

using GameplayRewardsTest = HuntFixture;

void earnReward() { HalvornAds::instance->RewardUser(); }

TEST_F(GameplayRewardsTest, TheClockRunningOutOpensTheTimeOfferWithTheLevelsMinutes) {
    struct Case {
        int level;
        const char* text;
    };
    for (Case c : {Case{1, "watch ad & get 2 minute extra"}, Case{14, "watch ad & get 1 minute extra"},
                   Case{2, "watch ad & get 4 minute extra"}}) {
        SCOPED_TRACE(c.level);
        startHunt(c.level);
        ASSERT_TRUE(press("Click_ObjectiveOK"));
        clips();
        seconds(level().Time() - 0.05);
        EXPECT_FALSE(shown(hunt().Panel_Rewarded_Timeout));
        seconds(0.1);
        Gameplay& g = hunt();
        EXPECT_TRUE(shown(g.Panel_Rewarded_Timeout));
        EXPECT_EQ(description(g.Panel_Rewarded_Timeout), c.text);
        EXPECT_FLOAT_EQ(g.timeRemaining, 0.0f);
        EXPECT_FALSE(g.timerIsRunning);
        EXPECT_EQ(text(g.txt_time), "00:00");  // the time-out itself does not rewrite it
        EXPECT_EQ(clips(), (std::vector<std::string>{"BtnClick", "BtnClick"}));
    }
}

TEST_F(GameplayRewardsTest, TheMusicComesBackAtTheTimeOutEvenWithTimeStopped) {
    startHunt(14);
    runOutOfTime();
    Engine::current().time().timeScale = 0.0f;
    seconds(0.6);
    EXPECT_FLOAT_EQ(SoundManager::instance->sourceMusic->volume(), 0.5f);
}

TEST_F(GameplayRewardsTest, AWatchedVideoGivesTheFullTimeBackAndTheClockRuns) {
    startHunt(1);
    runOutOfTime();
    Gameplay& g = hunt();
    ASSERT_TRUE(press("click_Rewarded_Time"));
    EXPECT_EQ(Gameplay::rewardCaller, "time");
    earnReward();
    EXPECT_FALSE(shown(g.Panel_Rewarded_Timeout));
    EXPECT_TRUE(g.timerIsRunning);
    EXPECT_FLOAT_EQ(g.timeRemaining, 120.0f);
    EXPECT_EQ(Gameplay::rewardCaller, "time");  // kept after a time reward
    frames(1);
    EXPECT_EQ(text(g.txt_time), "02:00");
    earnReward();  // a second video grants again: each completed one counts
    EXPECT_GT(g.timeRemaining, 239.0f);
}

TEST_F(GameplayRewardsTest, WithNoVideoAnywhereTheOfferSaysSoAndStaysOpen) {
    // No ad networks are installed here: neither network has a video.
    startHunt(1);
    runOutOfTime();
    clips();
    ASSERT_TRUE(press("click_Rewarded_Time"));
    EXPECT_TRUE(clips().empty());  // the watch buttons make no click
    EXPECT_EQ(description(hunt().Panel_Rewarded_Timeout), "Ads not available\n TRY LATER");
    EXPECT_TRUE(shown(hunt().Panel_Rewarded_Timeout));
    EXPECT_EQ(Gameplay::rewardCaller, "time");
}

TEST_F(GameplayRewardsTest, TheLastBulletOpensTheBulletOfferAndItsRewardAddsTheLevelsBullets) {
    startHunt(1);
    ASSERT_TRUE(press("Click_ObjectiveOK"));
    for (int i = 0; i < 3; ++i) hub().OnReduceBulletCountIfRaycastNull.raise();
    EXPECT_FALSE(shown(hunt().Panel_Rewarded_Bullet));
    clips();
    hub().OnReduceBulletCountIfRaycastNull.raise();
    Gameplay& g = hunt();
    EXPECT_EQ(text(g.txt_bulletCount), "0");
    EXPECT_TRUE(shown(g.Panel_Rewarded_Bullet));
    EXPECT_EQ(description(g.Panel_Rewarded_Bullet), "Get 4 extra Bullet");
    EXPECT_EQ(clips(), std::vector<std::string>{"BtnClick"});
    EXPECT_TRUE(g.timerIsRunning);  // the bullet offer leaves the clock running

    ASSERT_TRUE(press("click_Rewarded_Bullet"));
    EXPECT_EQ(Gameplay::rewardCaller, "bullet");
    earnReward();
    EXPECT_EQ(g.bulletsLeft(), 4);
    EXPECT_EQ(text(g.txt_bulletCount), "4");
    EXPECT_FALSE(shown(g.Panel_Rewarded_Bullet));
    EXPECT_EQ(Gameplay::rewardCaller, "");
    earnReward();  // nothing asked for: nothing granted
    EXPECT_EQ(g.bulletsLeft(), 4);
}

TEST_F(GameplayRewardsTest, ABulletRewardWhileBothOffersAreOpenClosesOnlyTheBulletOffer) {
    startHunt(1);
    ASSERT_TRUE(press("Click_ObjectiveOK"));
    for (int i = 0; i < 4; ++i) hub().OnReduceBulletCountIfRaycastNull.raise();
    seconds(121.0);  // the clock runs out over the open bullet offer
    Gameplay& g = hunt();
    ASSERT_TRUE(shown(g.Panel_Rewarded_Bullet));
    ASSERT_TRUE(shown(g.Panel_Rewarded_Timeout));
    ASSERT_TRUE(press("click_Rewarded_Bullet"));  // the older offer lies on top
    earnReward();
    EXPECT_EQ(g.bulletsLeft(), 4);
    EXPECT_FALSE(shown(g.Panel_Rewarded_Bullet));
    EXPECT_TRUE(shown(g.Panel_Rewarded_Timeout));
    EXPECT_FLOAT_EQ(g.timeRemaining, 0.0f);
}

TEST_F(GameplayRewardsTest, DecliningAnOfferFailsTheLevelAndStopsTheClockWhereItIs) {
    startHunt(1);
    runOutOfTime();
    ASSERT_TRUE(press("Click_Cross_Time"));
    Gameplay& g = hunt();
    EXPECT_FALSE(shown(g.Panel_Rewarded_Timeout));
    EXPECT_TRUE(shown(g.Panel_Failed));
    seconds(2.0);
    EXPECT_FLOAT_EQ(g.timeRemaining, 0.0f);
    EXPECT_FALSE(g.timerIsRunning);

    startHunt(1);
    ASSERT_TRUE(press("Click_ObjectiveOK"));
    for (int i = 0; i < 4; ++i) hub().OnReduceBulletCountIfRaycastNull.raise();
    ASSERT_TRUE(press("Click_Cross_Bullet"));
    Gameplay& h = hunt();
    EXPECT_TRUE(shown(h.Panel_Failed));
    EXPECT_FALSE(shown(h.Panel_Rewarded_Bullet));
    EXPECT_FALSE(h.timerIsRunning);  // the hunt is over: no time offer opens over the failed panel
    const float left = h.timeRemaining;
    clips();
    seconds(level().Time() + 1.0);
    EXPECT_FLOAT_EQ(h.timeRemaining, left);
    EXPECT_FALSE(shown(h.Panel_Rewarded_Timeout));
    EXPECT_TRUE(clips().empty());
}

TEST_F(GameplayRewardsTest, AFailedOrCompletedHuntOffersNothingMoreAndTakesNoReward) {
    startHunt(1);
    ASSERT_TRUE(press("Click_ObjectiveOK"));
    for (int i = 0; i < 4; ++i) hub().OnReduceBulletCountIfRaycastNull.raise();
    seconds(121.0);  // both offers open, the bullet offer on top
    Gameplay& g = hunt();
    ASSERT_TRUE(shown(g.Panel_Rewarded_Timeout));
    ASSERT_TRUE(press("Click_Cross_Bullet"));
    EXPECT_TRUE(shown(g.Panel_Failed));
    EXPECT_FALSE(shown(g.Panel_Rewarded_Timeout));  // one end state: the offer beneath closes too
    struct Opener {
        const char* name;
        void (Gameplay::*open)();
    };
    for (Opener o : {Opener{"time", &Gameplay::Show_GetMoreTime_RewardedVideo},
                     Opener{"bullet", &Gameplay::Show_GetMoreBullet_RewardedVideo}}) {
        SCOPED_TRACE(o.name);
        clips();
        (g.*o.open)();
        EXPECT_FALSE(shown(g.Panel_Rewarded_Timeout));
        EXPECT_FALSE(shown(g.Panel_Rewarded_Bullet));
        EXPECT_TRUE(clips().empty());
    }
    Gameplay::rewardCaller = "time";
    earnReward();  // a video that ends after the hunt did grants nothing
    EXPECT_FALSE(g.timerIsRunning);
    EXPECT_FLOAT_EQ(g.timeRemaining, 0.0f);
}

TEST_F(GameplayRewardsTest, AfterFiveHundredHuntsOneRaiseReachesOneListenerOfEachKind) {
    applyLevelRow(*levelRow(1), level());
    std::size_t componentsAfterTen = 0;
    for (int i = 0; i < 500; ++i) {
        engine->loadSceneNow(kTestHunt);
        frames(1);
        if (i == 9) componentsAfterTen = engine->allComponents().size();
    }
    EXPECT_EQ(engine->allComponents().size(), componentsAfterTen);  // nothing piles up
    Event<>& spent = hub().OnReduceBulletCountIfRaycastNull;
    Event<>& reward = HalvornAds::instance->OnRewardedVideoLoadedSuccfully;
    const std::pair<std::size_t, std::size_t> counts[] = {
        {spent.listenerCount(), spent.liveListenerCount()},
        {reward.listenerCount(), reward.liveListenerCount()},
        {hub().OnHitSomethingBulletSuccessfully.listenerCount(), hub().OnHitSomethingBulletSuccessfully.liveListenerCount()},
        {hub().OnHitSomethingArrowSuccessfully.listenerCount(), hub().OnHitSomethingArrowSuccessfully.liveListenerCount()},
        {hub().OnArrowReachedSuccessfully.listenerCount(), hub().OnArrowReachedSuccessfully.liveListenerCount()},
    };
    for (auto [held, live] : counts) {
        EXPECT_LE(held, 2u);   // the live one, and at most one dead entry not yet pruned
        EXPECT_EQ(live, 1u);
    }

    spent.raise();
    EXPECT_EQ(hunt().bulletsLeft(), 3);
    Gameplay::rewardCaller = "bullet";
    earnReward();
    EXPECT_EQ(hunt().bulletsLeft(), 7);
}

}  // namespace
}  // namespace sr::game::testing
