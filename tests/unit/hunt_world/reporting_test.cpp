// The four weapon steps' reports on the event hub, in order, with real
// Bullet ray casts and real arrows in flight: an empty aim, hits on the
// ground and on an animal, every bow release costing one, an arrow whose
// release ray misses but that lands, an arrow without a rigid body, an
// arrow into a scaled collider, an animal that walks out of the arrow's
// way, and shots with no hub at all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../riding/RidingScene.h"
#include "hunt/WeaponReporting.h"
#include "run/EventManager.h"

using namespace sr;
using namespace sr::test;
using game::EventManager;

namespace {

std::string nameOf(const RayHit& h) { return h.root() ? h.root()->name() : "nothing"; }

struct Reporting : ::testing::Test, Range {
    Ref<SceneObject> hubObject;
    EventManager* hub = nullptr;
    std::vector<std::string> log;
    Shooter s;

    void SetUp() override {
        game::installWeaponReporting();
        hubObject = SceneObject::create("EventManager");
        hub = hubObject->addComponent<EventManager>();
        hub->OnReduceBulletCountIfRaycastNull.addListener(hub, [this] { log.push_back("Reduce"); });
        hub->OnHitSomethingBulletSuccessfully.addListener(hub, [this](RayHit h) { log.push_back("Bullet:" + nameOf(h)); });
        hub->OnHitSomethingArrowSuccessfully.addListener(hub, [this](RayHit h, SceneObject* arrow) {
            log.push_back("ArrowAim:" + nameOf(h) + (arrow && arrow->getComponent<Arrow>() ? "" : ":no arrow"));
        });
        hub->OnArrowReachedSuccessfully.addListener(hub, [this](RayHit h) {
            // The arrow is already stuck in what it hit when this is raised.
            bool stuck = false;
            for (auto& child : h.object()->children())
                if (child->name() == "ArrowLink" && !child->children().empty()) stuck = true;
            log.push_back("Reached:" + nameOf(h) + (stuck ? "" : ":not stuck"));
        });
        s = shooter({0, 0, 0});
        s.gun->OnFire.addListener(s.gun, [this](glm::vec3) { log.push_back("gun.fire"); });
        s.gun->OnHit.addListener(s.gun, [this](Transform*) { log.push_back("gun.hit"); });
        s.bow->OnRelease.addListener(s.bow, [this](SceneObject*) { log.push_back("bow.release"); });
        watchArrow();
    }
    void TearDown() override { riding::installWeaponSteps(riding::packageWeaponSteps()); }
    void watchArrow() {
        if (Arrow* a = nockedArrow()) a->OnHit.addListener(a, [this](RayHit) { log.push_back("arrow.hit"); });
    }
    Arrow* nockedArrow() { return s.bow->nockedArrow ? s.bow->nockedArrow->getComponent<Arrow>() : nullptr; }
    void shootGunAt(const glm::vec3& point) {
        aim(s, point);
        frames(1);
        ASSERT_EQ(s.gun->pullTrigger(s.aimer->aimHit()), Gun::TriggerResult::Fired);
    }
};

using Log = std::vector<std::string>;

}  // namespace

TEST_F(Reporting, GunShotIntoTheSkyIsOnlyASpentBullet) {
    int ammo = s.gun->ammo;
    shootGunAt(s.camera->transform().position() + glm::vec3(0, 5, 1));
    EXPECT_EQ(log, (Log{"gun.fire", "Reduce"}));
    EXPECT_EQ(s.gun->ammo, ammo - 1);   // the package's part still happens
}

TEST_F(Reporting, GunShotOnAnyObjectReportsTheHitAfterTheGunsOwnHitEvent) {
    auto zebra = target("Zebra", {0, 0, 20});
    struct Case {
        glm::vec3 point;
        const char* expected;
    } cases[] = {{{0, 0.8f, 20}, "Bullet:Zebra"}, {{6, 0, 12}, "Bullet:Terrain"}};
    for (const Case& c : cases) {
        log.clear();
        seconds(0.5);   // past the pause between shots
        shootGunAt(c.point);
        EXPECT_EQ(log, (Log{"gun.fire", "gun.hit", c.expected})) << c.expected;
    }
    EXPECT_LT(zebra->getComponent<Stats>()->health, 100.0f);
}

TEST_F(Reporting, ArrowAimedAtAnAnimalReportsReleaseAimThenArrival) {
    auto zebra = target("Zebra", {0, 0, 20});
    s.bow->draw(1.0f);
    s.bow->release({0, 0, 1});
    EXPECT_EQ(log, (Log{"Reduce", "ArrowAim:Zebra", "bow.release"}));
    seconds(1.0);
    EXPECT_EQ(log, (Log{"Reduce", "ArrowAim:Zebra", "bow.release", "arrow.hit", "Reached:Zebra"}));
}

TEST_F(Reporting, EveryReleaseCostsOneWhateverTheArrowDoes) {
    // Into the sky, with no arrow on the string, and at the ground: one each.
    s.bow->draw(1.0f);
    s.bow->release({0, 1, 0.3f});
    EXPECT_EQ(std::count(log.begin(), log.end(), "Reduce"), 1);
    ASSERT_EQ(nockedArrow(), nullptr);   // the next is not nocked yet
    s.bow->tension = 0.6f;
    s.bow->release({0, 0, 1});
    EXPECT_EQ(std::count(log.begin(), log.end(), "Reduce"), 2);
    seconds(0.5);
    ASSERT_NE(nockedArrow(), nullptr);
    s.bow->draw(1.0f);
    s.bow->release({0, -1, 1});
    EXPECT_EQ(std::count(log.begin(), log.end(), "Reduce"), 3);
    // The sky shot never arrives anywhere.
    seconds(7.0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "Reached:Terrain"), 1);
}

TEST_F(Reporting, ArrowWhoseReleaseRayMissesButThatFallsOntoTheGroundArrivesUnannounced) {
    // Ten degrees up at the slowest shot: the straight ray meets nothing, gravity brings it down.
    s.bow->tension = 0.0001f;
    s.bow->release({0, 0.1763f, 1});
    EXPECT_EQ(log, (Log{"Reduce", "bow.release"}));
    seconds(4.0);
    EXPECT_EQ(log, (Log{"Reduce", "bow.release", "arrow.hit", "Reached:Terrain"}));
}

TEST_F(Reporting, AnimalThatWalksOutOfTheWayLeavesTheArrowToTheGround) {
    auto zebra = target("Zebra", {0, 0, 25});
    s.bow->draw(1.0f);
    s.bow->release({0, -0.02f, 1});
    zebra->transform().setPosition({8, 0, 25});   // gone the moment the arrow leaves
    seconds(1.5);
    EXPECT_EQ(log, (Log{"Reduce", "ArrowAim:Zebra", "bow.release", "arrow.hit", "Reached:Terrain"}));
}

TEST_F(Reporting, ArrowWithoutARigidBodyNeverFliesButTheReleaseStillCosts) {
    Shooter bare = shooter({10, 0, 0}, /*arrowsWithBody=*/false);
    auto zebra = target("Zebra", {10, 0, 15});
    Arrow* arrow = bare.bow->nockedArrow->getComponent<Arrow>();
    arrow->flyingAge = 1.0f;
    Ref<SceneObject> shot(&arrow->object());
    bare.bow->draw(1.0f);
    glm::vec3 where = shot->transform().position();
    bare.bow->release({0, 0, 1});
    EXPECT_EQ(log, (Log{"Reduce"}));
    EXPECT_FALSE(arrow->flying);
    seconds(0.5);
    EXPECT_LT(glm::distance(shot->transform().position(), where), 1e-4f);
    seconds(0.6);
    EXPECT_FALSE(shot);   // gone at its flying age, nothing reported
    EXPECT_EQ(log, (Log{"Reduce"}));
}

TEST_F(Reporting, ArrowStuckInAScaledColliderKeepsItsSizeWhenArrivalIsReported) {
    auto hippo = target("Hippo", {0, 0, 15});
    hippo->transform().setLocalScale({3.0f, 2.0f, 0.5f});
    frames(1);
    Arrow* arrow = nockedArrow();
    glm::vec3 sizeAtArrival{0.0f};
    hub->OnArrowReachedSuccessfully.addListener(hub, [&](RayHit) { sizeAtArrival = arrow->transform().lossyScale(); });
    s.bow->draw(1.0f);
    s.bow->release({0, 0, 1});
    seconds(1.0);
    ASSERT_EQ(log.back(), "Reached:Hippo");
    EXPECT_NEAR(sizeAtArrival.x, 1.0f, 1e-4f);
    EXPECT_NEAR(sizeAtArrival.y, 1.0f, 1e-4f);
    EXPECT_NEAR(sizeAtArrival.z, 1.0f, 1e-4f);
}

TEST_F(Reporting, ReleaseSwitchOffReportsNothing) {
    s.bow->releaseEnabled = false;
    s.bow->draw(1.0f);
    s.bow->release({0, 0, 1});
    EXPECT_TRUE(log.empty());
}

TEST_F(Reporting, WithoutAHubShotsStillWorkAndReportNothing) {
    auto zebra = target("Zebra", {0, 0, 12});
    SceneObject::destroy(hubObject.get());
    engine.flushDeferred();
    ASSERT_EQ(EventManager::instance, nullptr);
    shootGunAt({0, 0.8f, 12});
    s.bow->draw(1.0f);
    s.bow->release({0, 0, 1});
    seconds(1.0);
    EXPECT_EQ(log, (Log{"gun.fire", "gun.hit", "bow.release", "arrow.hit"}));
    EXPECT_LT(zebra->getComponent<Stats>()->health, 100.0f);
}
