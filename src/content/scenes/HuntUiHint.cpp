// The controls hint of the hunt screen: a box under the objective for a
// player's first hunt, and a line under the pause panel's window. Neither
// takes a click: the panels' buttons are hit-tested as without them.
#include "content/scenes/HuntUi.h"
#include "hunt/ControlsHint.h"
#include "options/OptionsScreen.h"
#include "options/OptionsStore.h"

namespace sr::content::hunt_ui {

using namespace menu;

void buildControlsHint(SceneObject& canvas, game::Gameplay& gameplay) {
    auto root = SceneObject::create("ControlsHint");
    auto* hint = root->addComponent<game::ControlsHint>();

    // Below the objective's window, between the two touch sticks.
    auto box = image(canvas, "ControlsHintBox", {0.0f, -445.0f}, {1120.0f, 130.0f},
                     {hex(0x2A1D14, 0.82f), "panel", 30.0f, true});
    anchorTo(*box, anchors::kBottom);
    box->getComponent<ui::Widget>()->keepClear = true;  // captions find another spot
    ui::Text* text = label(*box, "txt_hint", "", {0.0f, 0.0f}, {1090.0f, 120.0f}, 30.0f, palette::kCream);
    text->outline = true;
    box->setActive(false);

    // Under the pause panel's window, on its dimmer, clear of the window's edge.
    ui::Text* pauseText = label(*gameplay.Panel_Pause, "txt_controlsHint", "", {0.0f, -470.0f}, {1700.0f, 110.0f},
                                34.0f, palette::kCream);
    pauseText->outline = true;

    hint->box = box;
    hint->txt_hint = Ref<ui::Text>(text);
    hint->txt_pauseHint = Ref<ui::Text>(pauseText);
    hint->Panel_Objective = gameplay.Panel_Objective;
    hint->Panel_Pause = gameplay.Panel_Pause;
    hint->huntSeconds = 12.0f;
    // Remembered in the options file, never in the progress store; without
    // an options store (tools, tests) there is nobody to remember it for.
    hint->firstHunt = [] {
        const game::OptionsStore* store = game::OptionsStore::current();
        return store && !store->notes().controlsHintSeen;
    };
    hint->pauseHintCovered = [] {
        const game::OptionsScreen* options = game::OptionsScreen::instance;
        return options && options->Panel_Options && options->Panel_Options->isLive();
    };
    hint->markShown = [] {
        if (game::OptionsStore* store = game::OptionsStore::current()) store->noteControlsHintSeen();
    };
}

}  // namespace sr::content::hunt_ui
