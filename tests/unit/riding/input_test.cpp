// The one input state: sources added and clipped to the unit circle, the
// keys' trot and gallop, a click shorter than a frame still pressing and
// releasing, on-screen joysticks taking only touches that land on them and
// letting go when hidden.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/OnScreenJoystick.h"
#include "platform/ui/Widget.h"

using namespace sr;

namespace {

struct InputMerge : ::testing::Test {
    void SetUp() override { Input::reset(); }
    void TearDown() override { Input::reset(); }
};

}  // namespace

TEST_F(InputMerge, SticksAddUpWithinTheUnitCircle) {
    Input::setKey(Input::Key::Forward, true);
    Input::update();
    EXPECT_FLOAT_EQ(Input::state().ride.y, Input::kKeyThrottle);   // W alone: a trot
    Input::setKey(Input::Key::Gallop, true);
    Input::setKey(Input::Key::Right, true);
    Input::setHeadlessRide({0.5f, 0.0f});
    Input::update();
    glm::vec2 ride = Input::state().ride;
    EXPECT_NEAR(glm::length(ride), 1.0f, 1e-5f);
    EXPECT_GT(ride.x, ride.y);   // both turns pushed right
    Input::setGamepadSticks({0.05f, -0.05f}, {1.0f, 0.0f});   // a resting left stick is dead
    Input::setKey(Input::Key::Forward, false);
    Input::setKey(Input::Key::Right, false);
    Input::setHeadlessRide({0.0f, 0.0f});
    Input::update();
    EXPECT_EQ(Input::state().ride, glm::vec2(0.0f));
    EXPECT_NEAR(Input::state().lookRate.x, Input::kStickDegreesPerSecond, 1e-3f);
}

TEST_F(InputMerge, AClickWithinOneFramePressesAndReleases) {
    Input::setMouseButton(true);
    Input::setMouseButton(false);
    Input::update();
    EXPECT_TRUE(Input::state().firePressed);
    EXPECT_TRUE(Input::state().fireReleased);
    EXPECT_FALSE(Input::state().fire);
    Input::update();
    EXPECT_FALSE(Input::state().firePressed);
    EXPECT_FALSE(Input::state().fireReleased);
    // Held across frames: pressed once, released once.
    Input::setHeadlessFire(true);
    Input::update();
    EXPECT_TRUE(Input::state().firePressed);
    Input::update();
    EXPECT_TRUE(Input::state().fire);
    EXPECT_FALSE(Input::state().firePressed);
    Input::setHeadlessFire(false);
    Input::update();
    EXPECT_TRUE(Input::state().fireReleased);
    Input::pressHeadless(Input::Key::Bow);
    Input::update();
    EXPECT_EQ(Input::state().weapon, input::WeaponChoice::Bow);
    Input::update();
    EXPECT_EQ(Input::state().weapon, input::WeaponChoice::None);
}

TEST_F(InputMerge, JoystickTakesOnlyTouchesOnItAndLetsGoWhenHidden) {
    Engine engine;
    auto canvas = SceneObject::create("Canvas");
    canvas->addComponent<ui::Canvas>();
    auto base = SceneObject::create("joystick_Movement", canvas.get());
    auto* w = base->addComponent<ui::Widget>();
    w->size = {240, 240};
    base->transform().setLocalPosition({-600, -300, 0});
    auto* stick = base->addComponent<OnScreenJoystick>();
    stick->radius = 100.0f;
    glm::vec2 centre = w->rect().center();

    EXPECT_FALSE(Input::pointerDown(1, centre + glm::vec2(500, 0)));   // elsewhere on the screen
    ASSERT_TRUE(Input::pointerDown(2, centre + glm::vec2(0, 50)));
    Input::update();
    EXPECT_NEAR(Input::state().ride.y, 0.5f, 1e-4f);
    Input::pointerMove(2, centre + glm::vec2(300, 0));   // past the rim: full right
    Input::update();
    EXPECT_NEAR(Input::state().ride.x, 1.0f, 1e-4f);
    Input::pointerMove(2, centre + glm::vec2(3, 2));     // inside the dead zone
    Input::update();
    EXPECT_EQ(Input::state().ride, glm::vec2(0.0f));
    Input::pointerMove(2, centre + glm::vec2(0, -100));
    base->setActive(false);   // hidden until the rider mounts
    Input::update();
    EXPECT_EQ(Input::state().ride, glm::vec2(0.0f));
    EXPECT_FALSE(Input::pointerDown(3, centre));
}

TEST_F(InputMerge, FireButtonHoldsTheTriggerWhileTouchedAndMovesNoStick) {
    Engine engine;
    auto canvas = SceneObject::create("Canvas");
    canvas->addComponent<ui::Canvas>();
    auto button = SceneObject::create("FireButton", canvas.get());
    auto* w = button->addComponent<ui::Widget>();
    w->size = {170, 170};
    button->transform().setLocalPosition({680, 0, 0});
    button->addComponent<OnScreenJoystick>()->role = OnScreenJoystick::Role::Fire;
    glm::vec2 centre = w->rect().center();

    ASSERT_TRUE(Input::pointerDown(4, centre + glm::vec2(30, 30)));
    Input::update();
    EXPECT_TRUE(Input::state().fire);
    EXPECT_TRUE(Input::state().firePressed);
    EXPECT_EQ(Input::state().ride, glm::vec2(0.0f));
    EXPECT_EQ(Input::state().lookRate, glm::vec2(0.0f));
    Input::update();
    EXPECT_TRUE(Input::state().fire);   // held: the bow keeps drawing
    EXPECT_FALSE(Input::state().firePressed);
    Input::pointerUp(4);
    Input::update();
    EXPECT_FALSE(Input::state().fire);
    EXPECT_TRUE(Input::state().fireReleased);
}
