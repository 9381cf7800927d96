// The option table as the console and the screen use it: every key reads
// back what was set, bad values change nothing, bindings never hold one
// input twice, and the screen's steps stop at the ends without drifting.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "options/OptionsStore.h"

namespace sr::game {
namespace {

using window::GameAction;

// setText hands back an error that is empty on success, so EXPECT_FALSE here means the value was
// accepted. The reading is compared as typed JSON, which pins the type as well as the value:
// "0.25" must come back as a number and "true" as a boolean, not as text.
TEST(OptionTable, EveryKeyReadsBackWhatWasSet) {
    auto store = OptionsStore::inMemory();
    struct Case {
        const char* key;
        const char* text;
        OptionJson expected;
    } cases[] = {
        {"sound.master", "0.25", 0.25},
        {"sound.effects", "0", 0.0},
        {"controls.mouseAimSensitivity", "3", 3.0},
        {"controls.invertY", "true", true},
        {"camera.fieldOfView", "45", 45.0},
        {"camera.shake", "false", false},
        {"graphics.preset", "medium", "medium"},
        {"hud.touchControls", "never", "never"},
        {"graphics.vsync", "false", false},
        {"access.captions", "true", true},
        {"assist.aimMouse", "true", true},
        {"bind.pause.key", "p", "P"},  // names match in any case and read back in the game's spelling
        {"bind.fire.key", "mouse right", "Mouse Right"},
        {"bind.gun.pad", "left trigger", "Left Trigger"},
        {"game.mode", "hunter", "hunter"},
    };
    // The cases share one store, and binding a key can move it off another action. Reading back
    // straight after the set keeps a later row's swap from disturbing an earlier row's result.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_FALSE(store->setText(c.key, c.text));
        EXPECT_EQ(store->get(c.key), c.expected);
    }
}

TEST(OptionTable, BadValuesAndUnknownKeysChangeNothing) {
    auto store = OptionsStore::inMemory();
    // This is a copy taken before the bad sets, for comparison by value at the end. The revision
    // is kept too, because a change made and then undone would leave equal options but could still
    // move the counter.
    const GameOptions before = store->options();
    const std::uint64_t revision = store->revision();
    struct Case {
        const char* key;
        const char* text;
    } cases[] = {
        {"sound.master", "1.5"},        {"sound.master", "-0.1"},     {"sound.master", "nan"},
        {"sound.master", "loud"},       {"camera.fieldOfView", "120"}, {"camera.fieldOfView", "44"},
        {"controls.invertY", "yes"},    {"controls.invertY", "1"},    {"graphics.preset", "ultra"},
        {"graphics.preset", "High"},    {"bind.fire.key", "Mouse Seven"}, {"bind.fire.pad", "Escape"},
        {"hud.touchControls", "sometimes"}, {"hud.touchControls", "true"},
        {"bind.forward.pad", "A"},      // the riding stick is not a button
        {"game.mode", "Hunter"},        {"game.mode", "arcade"},
        {"sound", "1"},                 {"sound.master.extra", "1"},  {"nothing", "1"},
    };
    // Several rows sit right beside an accepted value: 44 is one below the accepted 45, and "High"
    // and "Hunter" differ from valid choices only in case. Choice names must match exactly, unlike
    // the names of keys and buttons.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.text);
        EXPECT_TRUE(store->setText(c.key, c.text));
    }
    EXPECT_EQ(store->options(), before);
    EXPECT_EQ(store->revision(), revision);
    // The riding stick's pad key reads back as nothing, so it is no option at all, rather than an
    // option that refused "A".
    EXPECT_FALSE(store->get("bind.forward.pad"));
}

TEST(OptionTable, BindingAnInputAnotherActionHoldsSwapsTheTwo) {
    auto store = OptionsStore::inMemory();
    // Fire held Mouse Left and mount held E. Giving E to fire hands Mouse Left to mount, so
    // neither action is left without an input.
    ASSERT_FALSE(store->setText("bind.fire.key", "E"));  // E mounted
    EXPECT_EQ(store->get("bind.fire.key"), OptionJson("E"));
    EXPECT_EQ(store->get("bind.mount.key"), OptionJson("Mouse Left"));

    ASSERT_FALSE(store->setText("bind.pause.pad", "Y"));
    EXPECT_EQ(store->get("bind.mount.pad"), OptionJson("Start"));

    // No input is ever bound to two actions.
    const Bindings& b = store->options().bindings;
    // Starting j at i + 1 compares each pair once and never an action with itself.
    for (int i = 0; i < window::kGameActionCount; ++i)
        for (int j = i + 1; j < window::kGameActionCount; ++j) {
            EXPECT_NE(b[i].key, b[j].key);
            // An empty pad name means no button, so several actions may share it. Keys get no such
            // exception: two empty keys would fail the check above.
            if (!b[i].pad.empty()) {
                EXPECT_NE(b[i].pad, b[j].pad);
            }
        }
}

TEST(OptionTable, ScreenStepsStopAtTheEndsOnTheGridAndChoicesCycle) {
    auto store = OptionsStore::inMemory();
    const OptionSpec& master = *findOption("sound.master");
    for (int i = 0; i < 3; ++i) store->step(master, -1);
    // The option is held as a float, and 0.7f widened to double is about 0.69999999, which would
    // not equal 0.7. The reading must therefore be rounded back to the step's decimal value.
    EXPECT_EQ(store->get("sound.master"), OptionJson(0.7));  // 0.7 exactly, not 0.70000005
    EXPECT_EQ(optionDisplay(store->options(), master), "70%");
    // Twenty steps are more than the range needs, so the surplus ones test the stop: numbers hold
    // at 0.0 and 1.0, where choices would wrap round.
    for (int i = 0; i < 20; ++i) store->step(master, -1);
    EXPECT_EQ(store->get("sound.master"), OptionJson(0.0));
    for (int i = 0; i < 20; ++i) store->step(master, +1);
    EXPECT_EQ(store->get("sound.master"), OptionJson(1.0));

    const OptionSpec& preset = *findOption("graphics.preset");
    store->step(preset, +1);
    EXPECT_EQ(store->get("graphics.preset"), OptionJson("low"));  // high wraps round
    store->step(preset, -1);
    EXPECT_EQ(optionDisplay(store->options(), preset), "High");

    // auto → always → never → auto, on the Controls page after the earlier rows.
    const OptionSpec& touch = *findOption("hud.touchControls");
    EXPECT_EQ(touch.page, OptionPage::Controls);
    // Comparing addresses works as a comparison of row order because the specs lie in one table.
    EXPECT_GT(&touch, findOption("bind.pause.pad"));  // after the older rows: the screen's numbers of those stay
    EXPECT_EQ(optionDisplay(store->options(), touch), "Auto");
    store->step(touch, +1);
    EXPECT_EQ(optionDisplay(store->options(), touch), "Always");
    // From always, two steps back pass through auto and wrap from the first choice to the last,
    // never.
    store->step(touch, -1);
    store->step(touch, -1);
    EXPECT_EQ(store->get("hud.touchControls"), OptionJson("never"));
    // The error is dereferenced, so this set must fail. Its message names the key and lists the
    // accepted choices.
    EXPECT_EQ(*store->setText("hud.touchControls", "sometimes"), "hud.touchControls wants auto, always or never");

    const OptionSpec& mode = *findOption("game.mode");
    EXPECT_EQ(optionDisplay(store->options(), mode), "Classic");
    store->step(mode, -1);
    EXPECT_EQ(store->get("game.mode"), OptionJson("hunter"));  // two choices: either way flips
    EXPECT_EQ(optionDisplay(store->options(), mode), "Hunter");
    store->step(mode, -1);
    EXPECT_EQ(store->options().gameMode, GameMode::Classic);

    const OptionSpec& invert = *findOption("controls.invertY");
    store->step(invert, +1);
    EXPECT_EQ(optionDisplay(store->options(), invert), "On");
    // Neither this option nor the pause key was touched above, so both lines show defaults. The
    // two escaped bytes are the degree sign in UTF-8.
    EXPECT_EQ(optionDisplay(store->options(), *findOption("camera.fieldOfView")), "55\xC2\xB0");
    EXPECT_EQ(optionDisplay(store->options(), *findOption("bind.pause.key")), "Esc");
}

TEST(OptionTable, ListenersHearEachRealChangeOnce) {
    auto store = OptionsStore::inMemory();
    int heard = 0;
    float fov = 0.0f;
    // Registering does not itself call the listener: the count below is 1 after a single real
    // change.
    int id = store->addListener([&](const GameOptions& o) {
        ++heard;
        fov = o.fieldOfViewDegrees;
    });
    store->setText("camera.fieldOfView", "80");
    store->setText("camera.fieldOfView", "80");  // the same value again: nothing to tell
    // 500 is out of range and refused, so the count stays at 1 and fov keeps the 80 from the first
    // set.
    store->setText("camera.fieldOfView", "500");
    EXPECT_EQ(heard, 1);
    EXPECT_FLOAT_EQ(fov, 80.0f);
    store->removeListener(id);
    // 70 is valid and differs from 80, so a listener still registered would have raised the count
    // to 2.
    store->setText("camera.fieldOfView", "70");
    EXPECT_EQ(heard, 1);
}

TEST(OptionTable, PresetsMatchTheTunedLookAtHighAndCostLessBelow) {
    // High must equal a default-constructed RenderQuality, so a change to those defaults has to be
    // matched in the preset.
    EXPECT_EQ(renderQualityOf(GraphicsPreset::High), window::RenderQuality());
    auto low = renderQualityOf(GraphicsPreset::Low), medium = renderQualityOf(GraphicsPreset::Medium);
    EXPECT_LT(low.shadowMapSize, medium.shadowMapSize);
    EXPECT_LT(low.grassDensity, medium.grassDensity);
    // 1.0 stands for full density here and full scale below. With low under medium and medium
    // under 1.0, low is below full as well.
    EXPECT_LT(medium.grassDensity, 1.0f);
    EXPECT_LT(low.renderScale, medium.renderScale);
    EXPECT_LT(medium.renderScale, 1.0f);
    // Only Low trades the stretch's blend for speed; Medium keeps High's soft look.
    EXPECT_TRUE(low.nearestUpscale);
    EXPECT_FALSE(medium.nearestUpscale);
}

}  // namespace
}  // namespace sr::game
