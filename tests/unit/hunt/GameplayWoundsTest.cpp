// Hunter mode's wounds on the virtual clock, on stand-in animals (no model
// parts to read, so every counted hit lands in the body): a first hit wounds
// without a kill camera and the animal falls a few seconds later, tallied
// when it dies; a second hit before that kills it at once with the slow-motion
// shot; a fall after the hunt has ended tallies nothing; Classic kills at once.
#include "HuntFixture.h"
#include "hunt/AnimalWound.h"
#include "hunt/GroundSigns.h"
#include "hunt/WanderingAI.h"
#include "platform/anim/Animation.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/Collider.h"
#include "run/HuntRules.h"

namespace sr::game::testing {
namespace {

constexpr float kDeathSeconds = 2.0f;

struct GameplayWoundsTest : HuntFixture {
    void SetUp() override {
        HuntFixture::SetUp();
        HuntRules::mode = GameMode::Hunter;
    }
    void TearDown() override {
        // Without this the next test in the same process would start in Hunter mode.
        HuntRules::mode = GameMode::Classic;
        HuntFixture::TearDown();
    }
    Ref<SceneObject> addAnimal(const std::string& name) {
        auto animal = SceneObject::create(name);
        animal->setTag("Enemy");
        animal->transform().setPosition({0.0f, 0.0f, 30.0f});
        animal->addComponent<Collider>();
        animal->addComponent<NavAgent>();
        auto clips = std::make_shared<anim::ClipSet>();
        clips->clips.push_back({"Idle", 1.0f, true, {}});
        clips->clips.push_back({"Death", kDeathSeconds, false, {}});
        animal->addComponent<Animation>()->clips = clips;
        // Parented to the animal, so it is torn down along with it.
        animal->addComponent<WanderingAI>()->Green_Cirle = SceneObject::create("Green_Cirle", animal.get());
        animal->addComponent<AnimalWound>();
        return animal;
    }
    // A failed ASSERT in here ends only this helper, not the test that called it.
    void startWithSigns(int level) {
        startHunt(level);
        SceneObject::create("GroundSigns")->addComponent<GroundSigns>();  // the hunt world's: the body's clock
        ASSERT_TRUE(press("Click_ObjectiveOK"));
    }
    // Raises the hit event directly, with no ray cast. The point follows the target: an animal
    // still at (0, 0, 30) is hit at (0.2, 0.5, 30), while the distance is a fixed 20. The target
    // needs a Collider, as addAnimal gives it.
    void shoot(SceneObject& target) {
        RayHit hit;
        hit.point = target.transform().position() + glm::vec3(0.2f, 0.5f, 0.0f);
        hit.normal = {0.0f, 0.0f, -1.0f};
        hit.distance = 20.0f;
        hit.collider = Ref<Collider>(target.getComponent<Collider>());
        hub().OnHitSomethingBulletSuccessfully.raise(hit);
    }
    static bool dead(SceneObject& animal) { return animal.getComponent<WanderingAI>()->isAnimalDead; }
    static Wound wound(SceneObject& animal) { return animal.getComponent<AnimalWound>()->wound; }
};

TEST_F(GameplayWoundsTest, ABodyHitRunsOnFallsAndIsTalliedWhenItDiesWithoutTheCameras) {
    startWithSigns(1);
    Ref<SceneObject> zebra = addAnimal("Zebra");
    frames(1);
    shoot(*zebra);
    EXPECT_FALSE(dead(*zebra));
    EXPECT_EQ(wound(*zebra), Wound::Body);
    EXPECT_FALSE(hunt().killCameraActive());
    EXPECT_EQ(engine->time().timeScale, 1.0f);
    // Level 1 starts with four bullets, and the wounding hit spends one.
    EXPECT_EQ(hunt().bulletsLeft(), 3);
    EXPECT_TRUE(zebra->findChild("bloodEffect"));
    // Stops 0.2 s short of the fall; the 0.4 s that follow end about 0.2 s past it, so the two
    // checks bracket the moment of death.
    seconds(AnimalWound::kBodyFallSeconds - 0.2);
    EXPECT_FALSE(dead(*zebra));
    seconds(0.4);
    EXPECT_TRUE(dead(*zebra));
    EXPECT_EQ(hunt().killsTallied(), 0);   // after its fall, as a camera return would
    // Counted from just after the fall, so the wait outlasts the clip and the extra delay with a
    // little to spare.
    seconds(kDeathSeconds + Gameplay::kCameraReturnExtraSeconds + 0.1);
    EXPECT_EQ(hunt().killsTallied(), 1);
    ASSERT_EQ(hunt().killRecords().size(), 1u);
    EXPECT_EQ(hunt().killRecords()[0].species, "Zebra");
    EXPECT_EQ(hunt().killRecords()[0].zone, ShotZone::Body);
    EXPECT_FALSE(hunt().killCameraActive());
}

TEST_F(GameplayWoundsTest, ASecondHitKillsAtOnceWithTheSlowMotionShotAndTheFirstShotsRecord) {
    startWithSigns(1);
    Ref<SceneObject> zebra = addAnimal("Zebra");
    frames(1);
    shoot(*zebra);
    // Short enough that the first wound has not yet felled the animal when the second shot lands.
    seconds(1.0);
    shoot(*zebra);
    EXPECT_TRUE(hunt().killCameraActive());
    // Scaled time stands still as the bullet's flight begins, yet the death below must still
    // arrive.
    EXPECT_EQ(engine->time().timeScale, 0.0f);
    seconds(Gameplay::kBulletFlightSeconds + 0.1);
    EXPECT_TRUE(dead(*zebra));
    seconds(kDeathSeconds + Gameplay::kCameraReturnExtraSeconds + 0.1);
    EXPECT_EQ(hunt().killsTallied(), 1);   // once: its fall never comes
    // Waits past the moment the first wound would have felled the animal; a second tally would
    // show here.
    seconds(AnimalWound::kBodyFallSeconds);
    EXPECT_EQ(hunt().killsTallied(), 1);
    ASSERT_EQ(hunt().killRecords().size(), 1u);
    EXPECT_EQ(hunt().killRecords()[0].zone, ShotZone::Body);
}

TEST_F(GameplayWoundsTest, AWoundingLastBulletOpensTheOfferAndAFallAfterTheHuntEndedTalliesNothing) {
    startWithSigns(1);
    Ref<SceneObject> zebra = addAnimal("Zebra");
    frames(1);
    // Three misses leave one of the four bullets, so the wounding shot spends the last and opens
    // the offer.
    for (int i = 0; i < 3; ++i) hub().OnReduceBulletCountIfRaycastNull.raise();
    (void)clips();
    shoot(*zebra);
    EXPECT_TRUE(shown(hunt().Panel_Rewarded_Bullet));
    ASSERT_TRUE(press("Click_Cross_Bullet"));
    EXPECT_TRUE(shown(hunt().Panel_Failed));
    // Long enough for the fall and the whole Death clip: the wound still kills after the hunt has
    // failed, but neither the tally nor the records change.
    seconds(AnimalWound::kBodyFallSeconds + kDeathSeconds + 1.0);
    EXPECT_TRUE(dead(*zebra));
    EXPECT_EQ(hunt().killsTallied(), 0);
    EXPECT_TRUE(hunt().killRecords().empty());
    EXPECT_FALSE(shown(hunt().Panel_Completed));
}

TEST_F(GameplayWoundsTest, ClassicKillsAtOnce) {
    // Overrides the mode from SetUp, and must come before the hunt starts.
    HuntRules::mode = GameMode::Classic;
    startWithSigns(1);
    Ref<SceneObject> zebra = addAnimal("Zebra");
    frames(1);
    shoot(*zebra);
    // Checked right after the raise, with no frame between: the first hit already has the kill
    // camera, and no wound is recorded.
    EXPECT_TRUE(hunt().killCameraActive());
    EXPECT_EQ(wound(*zebra), Wound::None);
}

}  // namespace
}  // namespace sr::game::testing
