/*
 * Runs the options panel: its tabs, the < and > buttons, rebinding by capture and the reset of one
 * page. Handlers that change an option take its index in optionSpecs(), go through the current
 * OptionsStore, and then refresh() copies the stored values into the text rows. `capturing` holds
 * the row waiting for an input, or -1 for none, and that row keeps its prompt meanwhile. While the
 * panel is open, onUpdate times the capture out and refreshes when the store's revision has moved,
 * so changes made elsewhere show too.
 */
#include "options/OptionsScreen.h"

#include <nlohmann/json.hpp>
#include <string>

#include "options/OptionsStore.h"
#include "platform/core/Engine.h"
#include "platform/ui/Widget.h"
#include "platform/window/InputBindings.h"
#include "platform/window/InputFilter.h"
#include "run/RunServices.h"

namespace sr::game {
namespace {

// Gives null for an index outside the table, so callers must test the result.
const OptionSpec* specAt(int option) {
    const auto& specs = optionSpecs();
    if (option < 0 || option >= static_cast<int>(specs.size())) return nullptr;
    return &specs[static_cast<std::size_t>(option)];
}

// The tab faces: the shown page's in gold, the others in the panel's brown.
constexpr glm::vec4 kTabShown{1.0f, 0.784f, 0.239f, 1.0f};
constexpr glm::vec4 kTabOther{0.549f, 0.353f, 0.169f, 1.0f};

}  // namespace

const char* optionsPromptFor(const char* device) {
    // Copied into a string because == on two char pointers would compare addresses. Any device
    // other than these two gets the keyboard text.
    const std::string d = device;
    if (d == "gamepad") return "D-pad: move    A: choose    B: back";
    if (d == "touch") return "Tap < and > to change a setting, Back to leave";
    return "Tab: move    Enter: choose    Esc: back";
}

void OptionsScreen::onCreate() {
    if (instance && instance != this) {
        SceneObject::destroy(&object());  // the first screen of the run is the one
        return;
    }
    instance = this;
}

void OptionsScreen::onDestroy() {
    // A duplicate screen destroyed by onCreate comes through here too and must not clear the first
    // one's pointer.
    if (instance == this) instance = nullptr;
    if (capturing >= 0) window::InputBindings::instance().cancelCapture();
}

void OptionsScreen::click() const {
    if (SoundCues* sound = RunServices::sound) sound->Play_BtnClick();
}

bool OptionsScreen::isOpen() const { return Panel_Options && Panel_Options->activeSelf(); }

void OptionsScreen::Click_Options() {
    click();
    if (SceneObject* panel = Panel_Options.get()) panel->setActive(true);
    // `page` survives closing, so the panel reopens on the tab last shown.
    showPage(page);
    refresh();
}

void OptionsScreen::Click_OptionsBack() {
    click();
    // The capture has to end here, because onUpdate does not run its timeout while the panel is
    // closed.
    endCapture();
    if (SceneObject* panel = Panel_Options.get()) panel->setActive(false);
}

void OptionsScreen::Click_OptionsTab(int pageIndex) {
    click();
    endCapture();
    showPage(pageIndex);
    refresh();
}

void OptionsScreen::Click_OptionPrev(int option) { stepOption(option, -1); }

void OptionsScreen::Click_OptionNext(int option) { stepOption(option, +1); }

void OptionsScreen::stepOption(int option, int direction) {
    click();
    const OptionSpec* spec = specAt(option);
    OptionsStore* store = OptionsStore::current();
    if (!spec || !store) return;
    store->step(*spec, direction);
    refresh();
}

void OptionsScreen::Click_Rebind(int option) {
    click();
    const OptionSpec* spec = specAt(option);
    if (!spec || (spec->kind != OptionKind::Key && spec->kind != OptionKind::Pad) || !OptionsStore::current()) return;
    // Ends a capture on another row first, which also puts that row's value back in place of its
    // prompt.
    endCapture();
    capturing = option;
    captureLeft_ = kCaptureSeconds;
    const auto device = spec->kind == OptionKind::Key ? window::BindingDevice::Keyboard : window::BindingDevice::Gamepad;
    Ref<OptionsScreen> self(this);
    // The callback may come late: the Ref gives null once the screen is gone, and the row check
    // drops an answer meant for an earlier capture, say row 5 when row 8 is now waiting.
    window::InputBindings::instance().beginCapture(device, [self, option](std::optional<std::string> name) {
        OptionsScreen* screen = self.get();
        if (!screen || screen->capturing != option) return;
        // Cleared before the refresh, which would otherwise skip this row and leave the prompt
        // standing. Without a name the binding stays as it was.
        screen->capturing = -1;
        if (name)
            if (OptionsStore* store = OptionsStore::current()) store->set(optionSpecs()[std::size_t(option)].key, *name);
        screen->refresh();
    });
    if (std::size_t(option) < values.size() && values[std::size_t(option)])
        values[std::size_t(option)]->text = spec->kind == OptionKind::Key ? "Press a key" : "Press a button";
}

void OptionsScreen::Click_OptionsDefaults() {
    click();
    endCapture();
    OptionsStore* store = OptionsStore::current();
    if (!store) return;
    const GameOptions defaults;
    // Works on a copy and replaces once, so options on other pages keep their values and the page
    // changes in one go.
    GameOptions next = store->options();
    for (const OptionSpec& spec : optionSpecs())
        if (static_cast<int>(spec.page) == page) setOption(next, spec, optionValue(defaults, spec));
    store->replace(next);
    refresh();
}

void OptionsScreen::showPage(int pageIndex) {
    // An index out of range keeps the current page.
    if (pageIndex < 0 || pageIndex >= static_cast<int>(pages.size())) return;
    page = pageIndex;
    for (std::size_t i = 0; i < pages.size(); ++i)
        if (SceneObject* p = pages[i].get()) p->setActive(static_cast<int>(i) == page);
    for (std::size_t i = 0; i < tabs.size(); ++i)
        if (ui::Image* t = tabs[i].get()) t->color = static_cast<int>(i) == page ? kTabShown : kTabOther;
}

void OptionsScreen::endCapture() {
    if (capturing < 0) return;
    // Cleared before cancelCapture, so a callback run by the cancel finds no matching row and
    // returns; refresh also needs it to restore the row's text.
    capturing = -1;
    window::InputBindings::instance().cancelCapture();
    refresh();
}

void OptionsScreen::refresh() {
    const GameOptions& o = OptionsStore::values();
    const auto& specs = optionSpecs();
    // Row i shows option i, and the loop stops at the shorter of the two lists.
    for (std::size_t i = 0; i < specs.size() && i < values.size(); ++i)
        if (ui::Text* t = values[i].get(); t && static_cast<int>(i) != capturing) t->text = optionDisplay(o, specs[i]);
    if (OptionsStore* store = OptionsStore::current()) shownRevision_ = store->revision();
}

void OptionsScreen::onUpdate() {
    if (!isOpen()) return;
    // Real time: the screen may be open over a hunt at any time scale.
    if (capturing >= 0) {
        captureLeft_ -= static_cast<float>(Engine::current().time().unscaledDeltaTime);
        if (captureLeft_ <= 0.0f) endCapture();
    }
    const int device = static_cast<int>(window::InputFilter::lastDevice());
    // The device is remembered only once a prompt text exists to show it.
    if (device != shownDevice_ && txt_prompt) {
        txt_prompt->text = optionsPromptFor(window::InputFilter::deviceName(window::InputFilter::lastDevice()));
        shownDevice_ = device;
    }
    if (OptionsStore* store = OptionsStore::current(); store && store->revision() != shownRevision_) refresh();
}

}  // namespace sr::game
