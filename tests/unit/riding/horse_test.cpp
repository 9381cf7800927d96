// The horse under the rider on rolling ground: paces from the stick, smooth
// speed and turns, hooves on the terrain, the map's edge, going round
// trunks; mounting and the mounted hook; the play camera's aim line.
#include <gtest/gtest.h>

#include <cmath>

#include "RidingScene.h"
#include "platform/input/Input.h"

using namespace sr;
using namespace sr::test;

namespace {

// Rolling terrain with 121 samples a metre apart, starting at -60, so it spans exactly the -60 to
// 60 square that SetUp gives the horse as its map. Heights stay within 2 m of zero.
std::shared_ptr<HeightField> hills() {
    auto hf = std::make_shared<HeightField>(HeightField::flat(121, 121, 1.0f, {-60.0f, 0.0f, -60.0f}));
    for (int r = 0; r < hf->rows; ++r)
        for (int c = 0; c < hf->columns; ++c) hf->height(c, r) = 2.0f * std::sin(c * 0.11f) * std::cos(r * 0.07f);
    return hf;
}

bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Members are destroyed in reverse order, so the horse's reference is let go before the engine it
// ran in.
struct Riding : ::testing::Test {
    Engine engine;
    std::shared_ptr<HeightField> ground = hills();
    Ref<SceneObject> horseObject;
    Horse* horse = nullptr;

    void SetUp() override {
        // Input is static and outlives the fixture, so it is cleared here and again in TearDown;
        // otherwise a stick left pushed by one test would drive the next horse.
        Input::reset();
        Input::install(engine);
        horseObject = SceneObject::create("Horse_Bay");
        auto saddle = SceneObject::create("saddle", horseObject.get());
        saddle->transform().setLocalPosition({0.0f, 1.7f, 0.08f});
        horse = horseObject->addComponent<Horse>();
        horse->ground = ground;
        horse->mapMin = glm::vec2(-60.0f);
        horse->mapMax = glm::vec2(60.0f);
        horse->saddle = saddle;
        frames(1);
    }
    void TearDown() override { Input::reset(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(kFrame);
    }
    // Adding 0.5 rounds to the nearest frame, so 0.6 s gives 36 frames even if the product lands
    // just below 36.
    void seconds(double s) { frames(int(s * 60.0 + 0.5)); }
    glm::vec3 at() const { return horseObject->transform().position(); }
};

}  // namespace

// Targets ramp between the named paces: 0.175 is half of the 0.35 walk point and gives half the
// walking speed. Small pushes either way, such as 0.03 and -0.1, ask for nothing.
TEST_F(Riding, StickPicksThePace) {
    struct Case {
        float forward, speed;
    } cases[] = {{0.0f, 0.0f},
                 {0.03f, 0.0f},
                 {0.175f, 0.5f * horse->walkSpeed},
                 {0.35f, horse->walkSpeed},
                 {0.7f, horse->trotSpeed},
                 {1.0f, horse->gallopSpeed},
                 {-0.1f, 0.0f},
                 {-1.0f, -horse->backSpeed}};
    for (const Case& c : cases) EXPECT_NEAR(horse->targetSpeed(c.forward), c.speed, 1e-4f) << c.forward;
}

TEST_F(Riding, GallopBuildsUpThroughTheGaitsOnTheGround) {
    horse->setStickOverride({0.0f, 1.0f});
    std::vector<Horse::Gait> seen;
    float worst = 0.0f;
    for (int i = 0; i < 300; ++i) {
        frames(1);
        if (seen.empty() || seen.back() != horse->gait()) seen.push_back(horse->gait());
        glm::vec3 p = at();
        // Needed before the running maximum: std::max(worst, NaN) returns worst, so a NaN position
        // would otherwise go unnoticed.
        ASSERT_TRUE(finite(p));
        worst = std::max(worst, std::abs(p.y - ground->heightAt(p.x, p.z)));
    }
    // An assert, because the indexing below would read past the end if fewer gaits had been
    // recorded.
    ASSERT_GE(seen.size(), 4u);
    EXPECT_EQ(seen[0], Horse::Gait::Halt);
    EXPECT_EQ(seen[1], Horse::Gait::Walk);
    EXPECT_EQ(seen[2], Horse::Gait::Trot);
    EXPECT_EQ(seen[3], Horse::Gait::Gallop);
    EXPECT_NEAR(horse->speed(), horse->gallopSpeed, 1e-3f);
    EXPECT_LT(worst, 1e-4f);   // hooves on the ground the whole way
    // Reined in, it brakes harder than it sped up, but not at once.
    horse->setStickOverride({0.0f, 0.0f});
    frames(30);
    EXPECT_GT(horse->speed(), 0.0f);
    // The speed must land on exactly zero, not merely creep towards it.
    seconds(2.0);
    EXPECT_EQ(horse->speed(), 0.0f);
}

// Galloping in circles (so it never meets the map's edge): a horse with
// stamina gallops as long as that, then trots at most until a share of it
// is back; the package's own horse (no stamina) gallops on for ever.
TEST_F(Riding, AHorseWithStaminaTiresAfterItsGallopAndGetsItsBreathBack) {
    horse->staminaSeconds = 5.0f;
    horse->setStickOverride({1.0f, 1.0f});
    double galloped = 0.0;
    int frame = 0;
    for (; frame < 60 * 20 && !horse->winded(); ++frame) {
        frames(1);
        if (horse->gait() == Horse::Gait::Gallop) galloped += kFrame;
    }
    ASSERT_TRUE(horse->winded());
    EXPECT_NEAR(galloped, 5.0, 0.05);
    EXPECT_EQ(horse->stamina(), 0.0f);
    // Winded: it falls back to a trot and stays there, stick full forward.
    seconds(1.5);
    EXPECT_LE(horse->speed(), horse->trotSpeed + 1e-3f);
    EXPECT_TRUE(horse->winded());
    // Two seconds of gallop back (40 % of 5) at half a second a second: four
    // seconds below a gallop, after the half second it takes to slow to one.
    seconds(2.7);
    EXPECT_TRUE(horse->winded());
    seconds(0.5);
    EXPECT_FALSE(horse->winded());
    seconds(2.5);
    EXPECT_EQ(horse->gait(), Horse::Gait::Gallop);

    horse->staminaSeconds = 0.0f;
    seconds(30.0);
    EXPECT_FALSE(horse->winded());
    EXPECT_EQ(horse->stamina(), 1.0f);
    EXPECT_NEAR(horse->speed(), horse->gallopSpeed, 1e-3f);
}

TEST_F(Riding, TurnsQuickerStandingThanAtAGallop) {
    horse->setStickOverride({1.0f, 0.0f});
    float start = horse->headingDegrees();
    seconds(1.0);
    // Adding 360 before fmod keeps a right turn across north positive: from 350 to 80 is -270,
    // which becomes 90.
    float standing = std::fmod(horse->headingDegrees() - start + 360.0f, 360.0f);
    EXPECT_GT(standing, 70.0f);
    EXPECT_LT(standing, horse->turnStandingDegrees + 1.0f);

    horse->setStickOverride({0.0f, 1.0f});
    // Four seconds straight ahead first, so the turn is measured at speed and not while still
    // gathering pace.
    seconds(4.0);
    horse->setStickOverride({1.0f, 1.0f});
    start = horse->headingDegrees();
    seconds(1.0);
    float galloping = std::fmod(horse->headingDegrees() - start + 360.0f, 360.0f);
    EXPECT_LT(galloping, standing * 0.75f);
    EXPECT_GT(galloping, 20.0f);
}

TEST_F(Riding, StaysOnTheMapAtItsEdge) {
    horse->setStickOverride({0.0f, 1.0f});
    seconds(20.0);   // far more than the 60 m to the edge
    glm::vec3 p = at();
    EXPECT_LE(p.z, 60.0f - horse->edgeMarginMetres + 1e-3f);
    // The stick is still fully forward here, so the edge itself has to hold the speed down to a
    // walk.
    EXPECT_LE(horse->speed(), horse->walkSpeed + 1e-3f);
    EXPECT_NEAR(p.y, ground->heightAt(p.x, p.z), 1e-4f);
    // Turned round, it gallops away again.
    horse->setStickOverride({1.0f, 0.0f});
    seconds(1.8);
    horse->setStickOverride({0.0f, 1.0f});
    seconds(4.0);
    EXPECT_LT(at().z, 40.0f);
}

TEST_F(Riding, GoesRoundTrunksAndTheWater) {
    // Each obstacle packs world x, world z and radius into x, y and z, which is why the distance
    // check below pairs p.z with o.y.
    auto trees = std::make_shared<std::vector<glm::vec3>>();
    trees->push_back({0.0f, 15.0f, 0.5f});     // a trunk straight ahead
    trees->push_back({0.5f, 35.0f, 6.0f});     // the water hole
    horse->obstacles = trees;
    horse->setStickOverride({0.0f, 1.0f});
    for (int i = 0; i < 60 * 8; ++i) {
        frames(1);
        glm::vec3 p = at();
        for (const glm::vec3& o : *trees)
            ASSERT_GE(glm::length(glm::vec2(p.x - o.x, p.z - o.y)), o.z + horse->bodyRadiusMetres - 1e-3f);
    }
    // The water hole is centred at z = 35, so passing 36 rules out a horse stuck against its near
    // side.
    EXPECT_GT(at().z, 36.0f);   // slid round both and went on
}

// Delay and climb add up to 1.5 s: the check at 1.0 s falls mid-climb and the one at 1.6 s just
// after it.
TEST_F(Riding, RiderMountsOnceAndTheHorseTakesTheRidingStick) {
    auto riderObject = SceneObject::create("Rider");
    auto* rider = riderObject->addComponent<Rider>();
    rider->mountDelaySeconds = 0.5f;
    rider->mountSeconds = 1.0f;
    int mountedCalls = 0;
    rider->OnMounted.addListener(rider, [&] { ++mountedCalls; });
    Input::setHeadlessRide({0.0f, 1.0f});
    seconds(1.0);
    EXPECT_TRUE(rider->mounting());
    EXPECT_EQ(horse->speed(), 0.0f);   // no rider yet: it stands
    seconds(0.6);
    EXPECT_TRUE(rider->mounted());
    EXPECT_EQ(mountedCalls, 1);
    EXPECT_FALSE(rider->Mount());      // already up
    seconds(2.0);
    EXPECT_GT(horse->speed(), 3.0f);
    // Checked on the move: at 3 m/s a rider placed one frame late would trail by 5 cm, far over
    // this tolerance.
    EXPECT_LT(glm::distance(riderObject->transform().position(), horse->seatPosition()), 1e-4f);
    EXPECT_EQ(mountedCalls, 1);
}

TEST_F(Riding, CameraAimsThroughItsPivotAndSwingsBehindTheHorse) {
    auto riderObject = SceneObject::create("Rider");
    auto* rider = riderObject->addComponent<Rider>();
    rider->mountDelaySeconds = 0.0f;
    rider->mountSeconds = 0.1f;
    auto cam = SceneObject::create("FreeCamera");
    cam->addComponent<CameraLens>();
    auto* follow = cam->addComponent<RiderCamera>();
    follow->target = riderObject;
    follow->ground = ground;
    seconds(0.5);
    ASSERT_TRUE(rider->mounted());

    for (glm::vec3 point : {glm::vec3(10, 1, 20), glm::vec3(-25, 3, 5), glm::vec3(0, 0, -30)}) {
        follow->aimAt(point);
        glm::vec3 eye = cam->transform().position(), dir = cam->transform().forward();
        glm::vec3 off = point - eye;
        // Distance from the point to the aim line: what remains of the offset once its part along
        // the view direction is removed.
        float miss = glm::length(off - dir * glm::dot(off, dir));
        EXPECT_LT(miss, 0.02f) << point.x << " " << point.z;
        EXPECT_GE(eye.y, ground->heightAt(eye.x, eye.z) + follow->groundClearanceMetres - 1e-3f);
    }
    // Looking back over the shoulder, then riding on: the camera comes round behind.
    follow->yawDegrees = horse->headingDegrees() + 150.0f;
    Input::setHeadlessRide({0.0f, 0.6f});
    seconds(follow->recenterDelaySeconds + 5.0);
    glm::vec3 f = cam->transform().forward();
    float yaw = glm::degrees(std::atan2(f.x, f.z));
    // Wraps the difference to the short way round: a yaw of -179 against a heading of 179 differs
    // by 358, plus 180 is 538, which wraps to 178 and ends as -2.
    float gap = std::fmod(std::abs(yaw - horse->headingDegrees()) + 180.0f, 360.0f) - 180.0f;
    EXPECT_LT(std::abs(gap), 10.0f);
}
