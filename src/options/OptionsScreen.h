#pragma once
// OptionsScreen: the options screen's controller. One for the whole run: the
// screen is a modal panel on a canvas kept across scenes (content builds it
// once, content/scenes/OptionsScreenContent.cpp), opened by the Options
// buttons of the main menu's settings window and of the hunt's pause panel.
//
// Seven pages (Sound, Controls, Camera, Graphics, Access, Keys, Game) of rows, one
// row per option of the table (OptionTable.h), in its order. A row shows the
// label and the value; < and > step it (numbers by their step, toggles flip,
// choices cycle). On the Keys page each action has its keyboard button and
// its gamepad button: clicking one waits for the next key or button
// (InputBindings capture; Esc cancels, and so do 8 real seconds of nothing).
// "Defaults" puts the shown page back to its defaults. The prompt line at the
// bottom names the controls of the device used last (keyboard, gamepad, touch).
//
// Every change goes through the OptionsStore (saved at once, applied by its
// listeners). Every handler plays the click first, as the game's buttons do.
// The hunt keeps running behind the screen as it does behind the pause panel.

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Graphic.h"
#include "run/RunState.h"

namespace sr::game {

class OptionsScreen : public ComponentOf<OptionsScreen> {
public:
    static inline OptionsScreen*& instance = RunState::current().slot<OptionsScreen*>();   // run state
    static constexpr float kCaptureSeconds = 8.0f;   ///< real seconds a "press a key" waits

    // --- editor values (content) -------------------------------------------------------
    Ref<SceneObject> Panel_Options;                  ///< the modal panel (hidden until opened)
    std::vector<Ref<SceneObject>> pages;             ///< one per OptionPage, in tab order
    std::vector<Ref<ui::Image>> tabs;                ///< the tab buttons' faces, in the same order
    std::vector<Ref<ui::Text>> values;               ///< per option (optionSpecs() order): its value text
    Ref<ui::Text> txt_prompt;                        ///< controls of the device used last
    Ref<ui::Text> txt_title;

    // --- state ---------------------------------------------------------------------------
    int page = 0;
    /// The option waiting for a key or button, or -1.
    int capturing = -1;

    // --- the screen's buttons --------------------------------------------------------------
    void Click_Options();                 ///< opens the screen (the settings window's and pause panel's button)
    void Click_OptionsBack();             ///< closes it
    void Click_OptionsTab(int pageIndex);
    void Click_OptionPrev(int option);    ///< option index in optionSpecs()
    void Click_OptionNext(int option);
    void Click_Rebind(int option);        ///< a Key or Pad row: wait for the input
    void Click_OptionsDefaults();         ///< the shown page back to its defaults

    bool isOpen() const;
    /// Rewrites every value text and the tab looks from the store.
    void refresh();

    void onCreate() override;
    void onUpdate() override;
    void onDestroy() override;

private:
    /// < and > of option row `option`: one step down (-1) or up (+1).
    void stepOption(int option, int direction);
    void click() const;
    void showPage(int pageIndex);
    void endCapture();

    std::uint64_t shownRevision_ = ~0ull;
    int shownDevice_ = -1;
    float captureLeft_ = 0.0f;
};

/// The prompt line for a device: "keyboard", "gamepad" or "touch".
const char* optionsPromptFor(const char* device);

}  // namespace sr::game
