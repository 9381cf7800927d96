// The gun, the bow, arrows and the aimer on a small range, with real Bullet
// ray casts and real arrows in flight, running the package's own weapon
// steps (no game reports).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "RidingScene.h"

using namespace sr;
using namespace sr::test;

namespace {

struct Weapons : ::testing::Test, Range {};

// Picks out an arrow in flight by its missing parent. A nocked arrow hangs under the bow's side of
// the scene and a stuck one under its link, so both are passed over; null means nothing is flying.
Arrow* flyingArrow(Engine& engine) {
    for (Arrow* a : engine.findAll<Arrow>())
        if (!a->object().parent()) return a;
    return nullptr;
}

}  // namespace

TEST_F(Weapons, AimHitSkipsTheRiderAndWhatLiesBeforeTheAimOrigin) {
    Shooter s = shooter({0, 0, 0});
    auto zebra = target("Zebra", {0, 0, 20});
    // Something between the camera and the rider's hands (the horse's rump), and
    // a collider of the rider's own (the arrow on the string is one too).
    auto rump = target("Rump", {0, 0.9f, -2.0f}, {1.0f, 1.0f, 1.0f});
    // The holster sits under the rider's root, 1.5 up and 1 ahead, so a cast towards the zebra has
    // to leave out colliders by hierarchy and not just by distance.
    auto own = SceneObject::create("Holster", s.root.get());
    own->transform().setLocalPosition({0.0f, 1.5f, 1.0f});
    own->addComponent<Collider>()->size = {1, 1, 0.2f};
    aim(s, {0, 0.8f, 20});
    frames(1);
    RayHit hit = s.aimer->aimHit();
    ASSERT_TRUE(hit.hasObject());
    EXPECT_EQ(hit.root(), zebra.get());
    // The zebra stands at z = 20 and the expected hit is at 19, as the default target box reaches
    // 1 towards the rider.
    EXPECT_NEAR(hit.point.z, 19.0f, 0.05f);   // the box's near face

    // One up and 0.2 ahead of the camera gives a steep upward line that clears the targets.
    aim(s, s.camera->transform().position() + glm::vec3(0, 1, 0.2f));   // the sky
    RayHit sky = s.aimer->aimHit();
    EXPECT_FALSE(sky.hasObject());
    // On a miss the distance is the largest float, so it compares as farther than a real hit, yet
    // the point is still usable: it lies rayLength from the camera along the aim.
    EXPECT_EQ(sky.distance, std::numeric_limits<float>::max());
    glm::vec3 camera = s.camera->transform().position();
    EXPECT_NEAR(glm::distance(sky.point, camera), s.aimer->rayLength, 0.01f);
}

TEST_F(Weapons, GunEmptiesItsChamberReloadsByItselfAndClicksWhenEmpty) {
    Shooter s = shooter({0, 0, 0});
    // Two rounds let the second shot empty the chamber. The 0.25 s interval is much shorter than
    // the 1 s reload, so the waits below can pass the one without finishing the other.
    s.gun->chamberSize = s.gun->ammo = 2;
    s.gun->reloadSeconds = 1.0f;
    s.gun->fireIntervalSeconds = 0.25f;
    int fired = 0, empties = 0, reloads = 0;
    s.gun->OnFire.addListener(s.gun, [&](glm::vec3) { ++fired; });
    s.gun->OnEmpty.addListener(s.gun, [&] { ++empties; });
    s.gun->OnReloaded.addListener(s.gun, [&] { ++reloads; });
    RayHit sky;
    EXPECT_EQ(s.gun->pullTrigger(sky), Gun::TriggerResult::Fired);
    // A refused pull costs no round: the chamber of 2 reaches 0 only after the second shot that
    // reports Fired.
    EXPECT_EQ(s.gun->pullTrigger(sky), Gun::TriggerResult::NotReady);   // too soon after the first
    seconds(0.3);
    EXPECT_EQ(s.gun->pullTrigger(sky), Gun::TriggerResult::Fired);
    EXPECT_EQ(s.gun->ammo, 0);
    // The shot that empties the chamber starts the reload; no call asks for it.
    EXPECT_TRUE(s.gun->reloading());
    seconds(0.3);
    // At 0.3 s into the 1 s reload the interval has passed, so the answer is Empty and not
    // NotReady, and OnEmpty is raised once.
    EXPECT_EQ(s.gun->pullTrigger(sky), Gun::TriggerResult::Empty);
    EXPECT_EQ(fired, 2);
    EXPECT_EQ(empties, 1);
    // This makes 0.3 + 0.8 = 1.1 s since the emptying shot, just past the 1 s reload. Had the
    // empty click restarted the reload, only 0.8 s would have run and the count below would still
    // be 0.
    seconds(0.8);
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(s.gun->ammo, 2);   // the reserve never runs out
    EXPECT_EQ(s.gun->pullTrigger(sky), Gun::TriggerResult::Fired);
}

TEST_F(Weapons, GunHitDamagesStatsTellsTheReceiverPushesBodiesAndLeavesHoles) {
    Shooter s = shooter({0, 0, 0});
    auto zebra = target("Zebra", {0, 0, 15});
    auto hole = SceneObject::create("Hole");
    // The template is kept inactive so that it does not itself appear in the scene as a hole.
    hole->setActive(false);
    s.gun->bulletHoleTemplate = hole;
    // The cap is one less than the three shots below, so the third hole has to push out the first.
    s.gun->maxBulletHoles = 2;
    // With no interval, the single frame between shots is enough for each pull to report Fired.
    s.gun->fireIntervalSeconds = 0.0f;
    s.gun->minDamage = 10.0f;
    s.gun->maxDamage = 20.0f;
    aim(s, {0, 0.8f, 15});
    frames(1);
    for (int i = 0; i < 3; ++i) {
        // The aim is cast afresh for each shot, so the hit passed in matches the scene of that
        // frame.
        ASSERT_EQ(s.gun->pullTrigger(s.aimer->aimHit()), Gun::TriggerResult::Fired);
        frames(1);
    }
    auto* stats = zebra->getComponent<Stats>();
    // Damage varies per shot between 10 and 20, so three hits on 100 health leave between 40 and
    // 70; the test checks the bounds, not one value.
    EXPECT_GE(stats->health, 100.0f - 3 * 20.0f);
    EXPECT_LE(stats->health, 100.0f - 3 * 10.0f);
    auto* receiver = zebra->getComponent<DamageReceiver>();
    EXPECT_EQ(receiver->hits, 3);
    // The shot travels towards +z, so the face it meets looks back along -z. The receiver is given
    // that normal, which is opposite to the direction of flight.
    EXPECT_NEAR(receiver->lastDirection.z, -1.0f, 1e-3f);   // the normal of the face shot
    ASSERT_EQ(s.gun->bulletHoles().size(), 2u);             // the oldest went
    // Holes hang under the object that was hit, so they move with it.
    for (auto& h : s.gun->bulletHoles()) EXPECT_EQ(h->parent(), zebra.get());

    // A dynamic body is pushed along the shot.
    auto crate = target("Crate", {6, 0, 15}, {1, 1, 1});
    auto* body = crate->addComponent<RigidBody>();
    body->mass = 5.0f;
    frames(1);
    // The crate stands 6 to the side, which keeps the zebra out of this shot's line.
    aim(s, {6, 0.5f, 15});
    s.gun->pullTrigger(s.aimer->aimHit());
    // The push is read from the body's velocity after the simulation has been stepped.
    frames(2);
    EXPECT_GT(body->velocity().z, 0.05f);
}

TEST_F(Weapons, BowTensionGrowsOverTheDrawTime) {
    Shooter s = shooter({0, 0, 0});
    s.bow->drawSeconds = 0.8f;
    ASSERT_TRUE(s.bow->nockedArrow.alive());
    // Tension is the held time over drawSeconds, capped at 1: 0.2 / 0.8 = 0.25, 0.4 / 0.8 = 0.5,
    // and 3.0 / 0.8 = 3.75 becomes 1.
    struct Case {
        float held, tension;
    } cases[] = {{0.2f, 0.25f}, {0.4f, 0.5f}, {0.8f, 1.0f}, {3.0f, 1.0f}};
    for (const Case& c : cases) {
        // Reset before each case so that the tension of the last one cannot carry over.
        s.bow->tension = 0.0f;
        s.bow->draw(c.held);
        EXPECT_NEAR(s.bow->tension, c.tension, 1e-5f) << c.held;
    }
    s.bow->tension = 1.7f;   // out of range as set: clamped where used
    EXPECT_EQ(s.bow->clampedTension(), 1.0f);
}

TEST_F(Weapons, ReleasedArrowFliesSticksIntoItsTargetAndANewOneIsNocked) {
    Shooter s = shooter({0, 0, 0});
    auto zebra = target("Zebra", {0, 0, 20});
    s.bow->minDamage = 10.0f;
    s.bow->maxDamage = 50.0f;
    s.bow->nockSeconds = 0.3f;
    int released = 0;
    s.bow->OnRelease.addListener(s.bow, [&](SceneObject*) { ++released; });
    // Taken before the release, because release() clears nockedArrow and the test goes on
    // following this arrow.
    SceneObject* arrowObject = s.bow->nockedArrow.get();
    Arrow* arrow = arrowObject->getComponent<Arrow>();
    int hits = 0;
    arrow->OnHit.addListener(arrow, [&](RayHit h) {
        ++hits;
        EXPECT_EQ(h.root(), zebra.get());
    });
    // Half the draw time gives tension 0.5, from which both damage and force are interpolated: 10
    // + 0.5 * (50 - 10) = 30.
    s.bow->draw(s.bow->drawSeconds * 0.5f);
    s.bow->release({0, 0, 1});
    // The event, the unparenting and the emptied string are checked with no frame run in between:
    // they happen inside release() itself.
    EXPECT_EQ(released, 1);
    EXPECT_EQ(arrowObject->parent(), nullptr);
    EXPECT_FALSE(s.bow->nockedArrow);
    EXPECT_FLOAT_EQ(arrow->damage, 30.0f);   // halfway between the damage bounds
    EXPECT_FLOAT_EQ(arrow->shotForce, s.bow->minForce + 0.5f * (s.bow->maxForce - s.bow->minForce));
    EXPECT_TRUE(arrow->flying);
    // Long enough for the flight to z = 20 and for the 0.3 s nocking delay.
    seconds(1.5);
    EXPECT_EQ(hits, 1);
    EXPECT_FALSE(arrow->flying);
    // The arrow is not parented to the target directly: an ArrowLink object under the zebra
    // carries it.
    ASSERT_TRUE(arrow->link);
    EXPECT_EQ(arrow->link->name(), "ArrowLink");
    EXPECT_EQ(arrow->link->parent(), zebra.get());
    EXPECT_EQ(arrowObject->parent(), arrow->link.get());
    EXPECT_LT(zebra->getComponent<Stats>()->health, 100.0f);
    EXPECT_TRUE(s.bow->nockedArrow.alive());   // the next arrow is on the string
    EXPECT_NE(s.bow->nockedArrow.get(), arrowObject);
}

TEST_F(Weapons, StuckArrowKeepsItsOwnSizeInAScaledCollider) {
    Shooter s = shooter({0, 0, 0});
    auto rhino = target("Rhino", {0, 0, 12});
    // An uneven scale would stretch and flatten a child that inherited it, so something between
    // the rhino and the arrow has to cancel it for the world scale below to be 1 on each axis.
    rhino->transform().setLocalScale({2.0f, 3.0f, 0.5f});
    frames(1);
    Arrow* arrow = s.bow->nockedArrow->getComponent<Arrow>();
    s.bow->draw(1.0f);
    s.bow->release({0, 0.05f, 1});
    seconds(1.0);
    ASSERT_TRUE(arrow->stuck());
    glm::vec3 scale = arrow->transform().lossyScale();
    EXPECT_NEAR(scale.x, 1.0f, 1e-4f);
    EXPECT_NEAR(scale.y, 1.0f, 1e-4f);
    EXPECT_NEAR(scale.z, 1.0f, 1e-4f);
    // Its tip sits the penetration depth past the hit, along its own axis.
    glm::vec3 pastHit = arrow->transform().position() - arrow->link->transform().position();
    // The link marks the point of impact, so the distance from link to arrow is the depth the
    // arrow was pushed in.
    EXPECT_NEAR(glm::length(pastHit), arrow->penetrationDepth, 1e-3f);
}

TEST_F(Weapons, ArrowThatNeverLandsEndsAtItsFlyingAge) {
    Shooter s = shooter({0, 0, 0});
    Arrow* arrow = s.bow->nockedArrow->getComponent<Arrow>();
    arrow->flyingAge = 2.0f;
    // The Ref reports whether the object still exists, which the raw Arrow pointer cannot do once
    // the arrow has been removed.
    Ref<SceneObject> shot(&arrow->object());
    int removed = 0, hits = 0;
    arrow->OnRemove.addListener(arrow, [&] { ++removed; });
    arrow->OnHit.addListener(arrow, [&](RayHit) { ++hits; });
    s.bow->draw(1.0f);
    s.bow->release({0, 1, 0.2f});   // straight up and away, off the 80 m range
    // 1.9 s is just inside the 2 s flying age; the further 0.2 s below brings it to 2.1 s, past
    // the limit.
    seconds(1.9);
    ASSERT_TRUE(shot.alive());
    glm::vec3 p = shot->transform().position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    seconds(0.2);
    EXPECT_FALSE(shot);
    // Ending by age raises OnRemove once and does not count as a hit.
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(hits, 0);
}

TEST_F(Weapons, StuckArrowAndItsLinkGoAfterTheAfterImpactAge) {
    Shooter s = shooter({0, 0, 0});
    auto zebra = target("Zebra", {0, 0, 10});
    Arrow* arrow = s.bow->nockedArrow->getComponent<Arrow>();
    arrow->afterImpactAge = 1.0f;
    Ref<SceneObject> shot(&arrow->object());
    s.bow->draw(1.0f);
    s.bow->release({0, 0, 1});
    seconds(0.5);
    ASSERT_TRUE(arrow->stuck());
    // Copied while the arrow exists, since arrow->link cannot be read after the arrow has gone.
    Ref<SceneObject> link = arrow->link;
    // The arrow was already stuck when this wait began, so at least 1.2 s have passed since
    // impact, beyond the 1 s age. Both arrow and link go, while the zebra they hung on stays.
    seconds(1.2);
    EXPECT_FALSE(shot);
    EXPECT_FALSE(link);
    EXPECT_TRUE(zebra.alive());
}

TEST_F(Weapons, ReleaseSwitchOffLosesTheArrow) {
    Shooter s = shooter({0, 0, 0});
    s.bow->releaseEnabled = false;
    // A second reference to the arrow, kept because the bow's own may be cleared by the release.
    Ref<SceneObject> nocked = s.bow->nockedArrow;
    int released = 0;
    s.bow->OnRelease.addListener(s.bow, [&](SceneObject*) { ++released; });
    s.bow->draw(1.0f);
    s.bow->release({0, 0, 1});
    frames(1);
    // With the switch off the arrow is destroyed instead of shot: no OnRelease is raised and no
    // parentless arrow is left in the scene.
    EXPECT_FALSE(nocked);
    EXPECT_EQ(released, 0);
    EXPECT_EQ(flyingArrow(engine), nullptr);
}
