// The hunt's reports to whoever keeps trophies (run/HuntRecord.h): one per
// tallied kill with its species and range, one per completed level with the
// clock time it took, nothing for an uncounted kill or a shot that never
// reaches its tally. A listener that is not there changes nothing.
#include "HuntFixture.h"
#include "hunt/WanderingAI.h"
#include "platform/anim/Animation.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/Collider.h"
#include "platform/riding/Arrow.h"
#include "run/HuntRecord.h"
#include "run/ShotZone.h"

namespace sr::game::testing {
namespace {

// The tests raise shot events on the hub by hand, run the virtual clock past the tally, and
// compare what the hunt reported with the hunt's own state. The recorder here copies each report
// into a list, so both the number of reports and their contents can be checked. The fixture
// connects it through the shared HuntRecord::listener pointer, which has to be set again for every
// test.
struct RecordingListener : HuntRecord {
    std::vector<TrophyKill> kills;
    std::vector<LevelFinish> finishes;
    void killTallied(const TrophyKill& kill) override { kills.push_back(kill); }
    void levelCompleted(const LevelFinish& finish) override { finishes.push_back(finish); }
};

struct GameplayTrophiesTest : HuntFixture {
    RecordingListener record;
    const glm::vec3 riderAt{4.0f, 2.0f, -3.0f};

    void SetUp() override {
        HuntFixture::SetUp();
        HuntRecord::listener = &record;
    }
    // The listener points at a member of this fixture, so it is cleared before the engine goes;
    // otherwise the static pointer would outlive the recorder.
    void TearDown() override {
        HuntRecord::listener = nullptr;
        HuntFixture::TearDown();
    }
    Ref<SceneObject> addAnimal(const std::string& name, glm::vec3 position) {
        auto animal = SceneObject::create(name);
        animal->setTag("Enemy");
        animal->transform().setPosition(position);
        animal->addComponent<Collider>();
        animal->addComponent<NavAgent>();
        auto set = std::make_shared<anim::ClipSet>();
        set->clips.push_back({"Death", 2.0f, false, {}});
        animal->addComponent<Animation>()->clips = set;
        animal->addComponent<WanderingAI>()->Green_Cirle = SceneObject::create("Green_Cirle", animal.get());
        return animal;
    }
    // The point is worked out from where the target stands at the time of the call. A tiger at (0,
    // 0, 30) is hit at (0.2, 0.5, 30), about 33.25 m from riderAt.
    static RayHit hitOn(SceneObject& target) {
        RayHit hit;
        hit.point = target.transform().position() + glm::vec3(0.2f, 0.5f, 0.0f);
        hit.collider = Ref<Collider>(target.getComponent<Collider>());
        return hit;
    }
    // The rider can be moved only after startHunt, because loading the scene is what creates him.
    // A failed assert here leaves only this helper, not the calling test.
    void play(int levelNumber) {
        startHunt(levelNumber);
        ASSERT_TRUE(press("Click_ObjectiveOK"));
        hunt().Rider->transform().setPosition(riderAt);
    }
    float rangeTo(SceneObject& target) const { return glm::distance(riderAt, hitOn(target).point); }
};

TEST_F(GameplayTrophiesTest, AGunKillIsReportedAtItsTallyWithItsSpeciesAndRange) {
    play(3);  // two tigers
    auto tiger = addAnimal("Tiger", {0.0f, 0.0f, 30.0f});
    auto zebra = addAnimal("Zebra", {10.0f, 0.0f, 20.0f});
    frames(1);
    hub().OnHitSomethingBulletSuccessfully.raise(hitOn(*zebra));  // not counted on this level
    hub().OnHitSomethingBulletSuccessfully.raise(hitOn(*tiger));
    // This is 426 frames, and the 0.2 s further down adds 12, so the report has to arrive within
    // those 12 frames.
    seconds(4.7 + 2.0 + 0.4);
    EXPECT_TRUE(record.kills.empty()) << "nothing before the tally";
    seconds(0.2);
    ASSERT_EQ(hunt().killsTallied(), 1);
    ASSERT_EQ(record.kills.size(), 1u);
    EXPECT_EQ(record.kills[0].species, "Tiger");
    EXPECT_NEAR(record.kills[0].distanceMetres, rangeTo(*tiger), 1e-4f);
    // The zone and score the hunt itself recorded for this kill.
    ASSERT_EQ(hunt().killRecords().size(), 1u);
    EXPECT_EQ(record.kills[0].zone, zoneName(hunt().killRecords()[0].zone));
    EXPECT_EQ(record.kills[0].score, hunt().killRecords()[0].score);
    // Equal scores alone would also pass if both sides were still zero.
    EXPECT_GT(record.kills[0].score, 0);
    EXPECT_TRUE(record.finishes.empty()) << "one tiger of two";
}

TEST_F(GameplayTrophiesTest, TheCompletingKillIsReportedThenTheLevelWithTheClockTimeItTook) {
    play(14);  // one rhino
    seconds(3.0);
    auto rhino = addAnimal("Rhino", {-6.0f, 0.0f, 25.0f});
    frames(1);
    hub().OnArrowReachedSuccessfully.raise(hitOn(*rhino));  // a stray arrow before any aim: no tally
    auto arrow = SceneObject::create("Arrow");
    arrow->addComponent<Arrow>();
    // The second rhino stands farther off so that the range tells the two apart: about 44.13 m for
    // this one against 29.70 m for the first.
    auto other = addAnimal("Rhino", {-6.0f, 0.0f, 40.0f});
    frames(1);
    hub().OnReduceBulletCountIfRaycastNull.raise();
    // The arrival raised below counts because this hit comes before it; the earlier arrival,
    // raised alone, must leave no kill.
    hub().OnHitSomethingArrowSuccessfully.raise(hitOn(*other), arrow.get());
    seconds(0.5);
    hub().OnArrowReachedSuccessfully.raise(hitOn(*other));
    seconds(2.0 + 0.6);
    Gameplay& g = hunt();
    ASSERT_TRUE(shown(g.Panel_Completed));
    ASSERT_EQ(record.kills.size(), 1u);
    EXPECT_EQ(record.kills[0].species, "Rhino");
    EXPECT_NEAR(record.kills[0].distanceMetres, rangeTo(*other), 1e-4f);
    ASSERT_EQ(record.finishes.size(), 1u);
    EXPECT_EQ(record.finishes[0].level, 14);
    EXPECT_NEAR(record.finishes[0].seconds, level().Time() - g.timeRemaining, 1e-3f);
    // About 6.13 s of frames pass after the OK press, so the reported time has to include the 3 s
    // spent before any animal appeared.
    EXPECT_GT(record.finishes[0].seconds, 6.0f);
    EXPECT_EQ(record.finishes[0].stars, g.starsEarned());  // as the completed panel shows them
}

TEST_F(GameplayTrophiesTest, WithNoListenerTheHuntPlaysTheSame) {
    // SetUp has already connected the recorder, so it is disconnected here before the level
    // starts.
    HuntRecord::listener = nullptr;
    play(14);
    auto rhino = addAnimal("Rhino", {0.0f, 0.0f, 25.0f});
    frames(1);
    hub().OnHitSomethingBulletSuccessfully.raise(hitOn(*rhino));
    seconds(4.7 + 2.0 + 0.8);
    EXPECT_EQ(hunt().killsTallied(), 1);
    EXPECT_TRUE(shown(hunt().Panel_Completed));
    EXPECT_TRUE(record.kills.empty());
}

}  // namespace
}  // namespace sr::game::testing
