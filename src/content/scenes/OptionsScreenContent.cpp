// The options overlay: one canvas above every screen, kept across scenes,
// holding the captions box (bottom middle) and the options screen (a modal
// with seven tabs of rows, hidden until an Options button opens it).
//
// Layout on the 1920×1080 canvas, positions from the parent's centre: the
// window is 1560×940; tabs along the top, the page's rows below them, the
// prompt line and the Defaults and Back buttons along the bottom.
#include "content/scenes/MenuWidgets.h"
#include "content/scenes/OptionsContent.h"
#include "options/Captions.h"
#include "options/OptionTable.h"
#include "options/OptionsScreen.h"
#include "platform/core/Engine.h"
#include "platform/window/InputBindings.h"

namespace sr::content {
namespace {

using namespace menu;
using game::OptionKind;
using game::OptionsScreen;
using game::OptionSpec;

constexpr glm::vec2 kWindowSize{1560.0f, 940.0f};
constexpr float kRowsTop = 200.0f;      ///< centre of the first row
constexpr float kRowsBottom = -320.0f;  ///< centre of the last row, at most
constexpr glm::vec4 kTabColour = hex(0x8C5A2B);

// The int handed to the handler is whatever that handler expects: an index into the option table
// for the row buttons, a page number for the tabs. The same number goes to bind beside the
// handler's name and into the closure, so the two agree. The closure holds the bare screen
// pointer, which serves because the screen sits on the canvas that also carries these buttons.
ui::Button& bindOption(ui::Button& b, const char* handler, int option, OptionsScreen* screen,
                       void (OptionsScreen::*op)(int)) {
    b.bind(handler, option, screen, [screen, op, option] { (screen->*op)(option); });
    return b;
}

void buildTabs(SceneObject& window, OptionsScreen* screen) {
    // With seven tabs the middle index is 3, so the centres run from -624 to 624 in steps of 208.
    // The outermost tabs end at 722 either side, inside the window's half width of 780, with 12
    // units between neighbours.
    constexpr float kTabWidth = 196.0f, kTabStep = 208.0f;   // seven tabs within the window's 1560
    constexpr float kMiddle = 0.5f * static_cast<float>(game::kOptionPageCount - 1);
    for (int p = 0; p < game::kOptionPageCount; ++p) {
        const float x = (static_cast<float>(p) - kMiddle) * kTabStep;
        ui::Button* tab = button(window, std::string("Tab_") + game::pageTitle(static_cast<game::OptionPage>(p)),
                                 {x, 300.0f}, {kTabWidth, 80.0f}, {kTabColour, "button", 24.0f, true},
                                 game::pageTitle(static_cast<game::OptionPage>(p)), 36.0f);
        bindOption(*tab, "Click_OptionsTab", p, screen, &OptionsScreen::Click_OptionsTab);
        // Pushed in page order, so a tab's place in this list is its page number, as it is in the
        // list of pages.
        screen->tabs.push_back(Ref<ui::Image>(tab->object().getComponent<ui::Image>()));
    }
}

/// label, <, value, > for a number, a toggle or a choice.
void buildStepRow(SceneObject& page, const OptionSpec& spec, int option, float y, float height, OptionsScreen* screen) {
    auto row = group(page, "Row_" + spec.key, {0.0f, y}, {1400.0f, height});
    // Text follows the row height down once a page is crowded: a row of 88 would give 52.8 and is
    // held at 40, while a row of 50 gives 30.
    const float font = std::min(40.0f, height * 0.6f);
    label(*row, "Label", spec.label, {-330.0f, 0.0f}, {720.0f, height}, font, palette::kInk, false,
          ui::TextAlign::Left);
    // The arrows stay at least 8 units shorter than the row, so those of neighbouring rows don't
    // touch however tightly the rows are packed.
    const glm::vec2 arrow{90.0f, std::min(64.0f, height - 8.0f)};
    bindOption(*button(*row, "btn_prev", {260.0f, 0.0f}, arrow, {palette::kBrown, "button", 20.0f, true}, "<", font),
               "Click_OptionPrev", option, screen, &OptionsScreen::Click_OptionPrev);
    ui::Text* value = label(*row, "Value", "", {440.0f, 0.0f}, {250.0f, height}, font, palette::kInk, true);
    bindOption(*button(*row, "btn_next", {620.0f, 0.0f}, arrow, {palette::kBrown, "button", 20.0f, true}, ">", font),
               "Click_OptionNext", option, screen, &OptionsScreen::Click_OptionNext);
    // Stored under the option's table index and not its place on the page. The list must already
    // have its full size, which buildPages sees to before it builds any row.
    screen->values[static_cast<std::size_t>(option)] = Ref<ui::Text>(value);
}

/// What the two modes mean, under the Game page's rows (`top`: the first free row's centre).
void buildModeNote(SceneObject& page, float top) {
    label(page, "ModeNote",
          "Classic: every level as it was designed.\n"
          "Hunter: the animals hear your shots and your horse, make you out when you move, smell you "
          "downwind (the wind shows on the hunt screen) and warn their herd.",
          {-40.0f, top - 110.0f}, {1300.0f, 240.0f}, 34.0f, palette::kBrown, false, ui::TextAlign::Left);
}

/// One action: its label, its keyboard button, its gamepad button (or the stick it rides on).
void buildKeysPage(SceneObject& page, OptionsScreen* screen) {
    const auto& specs = game::optionSpecs();
    label(page, "KeyboardHeading", "Keyboard / mouse", {180.0f, kRowsTop + 20.0f}, {400.0f, 44.0f}, 30.0f,
          palette::kBrown, true);
    label(page, "GamepadHeading", "Gamepad", {540.0f, kRowsTop + 20.0f}, {320.0f, 44.0f}, 30.0f, palette::kBrown,
          true);
    const float top = kRowsTop - 30.0f;
    // The first and last actions sit exactly on the two limits, so the span of 490 is shared by
    // one gap fewer than there are actions: 11 actions would give rows of 49.
    const float height = (top - kRowsBottom) / static_cast<float>(window::kGameActionCount - 1);
    for (int a = 0; a < window::kGameActionCount; ++a) {
        const window::ActionInfo& info = window::actionInfo(static_cast<window::GameAction>(a));
        const float y = top - static_cast<float>(a) * height;
        auto row = group(page, std::string("Row_") + info.id, {0.0f, y}, {1400.0f, height});
        label(*row, "Label", info.label, {-380.0f, 0.0f}, {620.0f, height}, 34.0f, palette::kInk, false,
              ui::TextAlign::Left);
        // Key and pad bindings are separate options that name the same action, so the whole table
        // is searched for each action. The index found here is the one the rebind handler and the
        // value list use.
        for (std::size_t i = 0; i < specs.size(); ++i) {
            const OptionSpec& s = specs[i];
            // The kind is tested as well as the action, so that an option of another kind whose
            // action number happens to match gets no rebind button.
            if (s.action != a || (s.kind != OptionKind::Key && s.kind != OptionKind::Pad)) continue;
            const float x = s.kind == OptionKind::Key ? 180.0f : 540.0f;
            ui::Button* b = button(*row, s.kind == OptionKind::Key ? "btn_key" : "btn_pad", {x, 0.0f},
                                   {320.0f, height - 6.0f}, {palette::kBrown, "button", 18.0f, true}, " ", 32.0f);
            bindOption(*b, "Click_Rebind", static_cast<int>(i), screen, &OptionsScreen::Click_Rebind);
            // The button's own caption doubles as the value text, so a binding is shown on the
            // button that changes it. If no caption is found, an empty reference is kept in its
            // slot.
            SceneObject* caption = b->object().findChild("Caption");
            screen->values[i] = Ref<ui::Text>(caption ? caption->getComponent<ui::Text>() : nullptr);
        }
        // This label takes the spot of the gamepad button, so an action marked as not rebindable
        // must have no pad option in the table, or the two would overlap.
        if (!info.padRebindable)
            label(*row, "Stick", "Left stick", {540.0f, 0.0f}, {320.0f, height}, 32.0f, palette::kBrown);
    }
}

void buildPages(SceneObject& window, OptionsScreen* screen) {
    const auto& specs = game::optionSpecs();
    // One slot for each option in the table, made before the pages because the row builders write
    // by index. A slot that no row fills keeps its empty reference.
    screen->values.assign(specs.size(), Ref<ui::Text>());
    for (int p = 0; p < game::kOptionPageCount; ++p) {
        const auto pageId = static_cast<game::OptionPage>(p);
        auto page = group(window, std::string("Page_") + game::pageTitle(pageId), {0.0f, 0.0f}, {1400.0f, 640.0f});
        screen->pages.push_back(page);
        if (pageId == game::OptionPage::Keys) {
            buildKeysPage(*page, screen);
        } else {
            // Holds table indices: the position in this list sets the row's height on the page,
            // the number stored there says which option it edits.
            std::vector<int> rows;
            for (std::size_t i = 0; i < specs.size(); ++i)
                if (specs[i].page == pageId) rows.push_back(static_cast<int>(i));
            // Rows share the span of 520 but grow no taller than 88: five rows would get 130 and
            // are held at 88, nine get 65. The floor of 1 keeps a single row from dividing by
            // zero. On an empty page the unsigned count wraps to a huge number, which is harmless
            // since no row is built.
            const float height = std::min(88.0f, (kRowsTop - kRowsBottom) / std::max<float>(rows.size() - 1, 1.0f));
            for (std::size_t r = 0; r < rows.size(); ++r)
                buildStepRow(*page, specs[std::size_t(rows[r])], rows[r], kRowsTop - static_cast<float>(r) * height,
                             height, screen);
            // With three rows of 88 the first free centre is 200 - 264 = -64. The note's centre
            // then falls at -174 and its box begins just under the last row.
            if (pageId == game::OptionPage::Game) buildModeNote(*page, kRowsTop - static_cast<float>(rows.size()) * height);
        }
        // Only the first page starts visible, which must agree with the page number of 0 that
        // buildOptionsOverlay sets on the screen.
        page->setActive(p == 0);
    }
}

void buildFooter(SceneObject& window, OptionsScreen* screen) {
    // The prompt spans -750 to 150, Defaults 250 to 530 and Back 540 to 740, so a longer prompt or
    // wider button has little room to grow.
    ui::Text* prompt = label(window, "txt_prompt", game::optionsPromptFor("keyboard"), {-300.0f, -405.0f},
                             {900.0f, 60.0f}, 32.0f, palette::kBrown, false, ui::TextAlign::Left);
    screen->txt_prompt = Ref<ui::Text>(prompt);
    ui::Button* defaults = button(window, "btn_defaults", {390.0f, -405.0f}, {280.0f, 90.0f},
                                  {palette::kOrange, "button", 30.0f, true}, "DEFAULTS", 38.0f);
    defaults->bind("Click_OptionsDefaults", screen, [screen] { screen->Click_OptionsDefaults(); });
    ui::Button* back = button(window, "btn_back", {640.0f, -405.0f}, {200.0f, 90.0f},
                              {palette::kGreen, "button", 30.0f, true}, "BACK", 38.0f);
    back->bind("Click_OptionsBack", screen, [screen] { screen->Click_OptionsBack(); });
}

void buildCaptions(SceneObject& canvas) {
    // The component lives beside the box and not on it, so hiding the box leaves the captions' own
    // object active and able to show it again.
    auto root = SceneObject::create("Captions", &canvas);
    auto* captions = root->addComponent<game::Captions>();
    // Where it shows is the captions' own choice (a clear spot on the bottom edge).
    auto box = image(canvas, "CaptionBox", {0.0f, -441.0f}, {700.0f, 150.0f}, {palette::kDim, "panel", 24.0f});
    anchorTo(*box, anchors::kBottom);
    ui::Text* text = label(*box, "txt_captions", "", {0.0f, 0.0f}, {670.0f, 146.0f}, 40.0f, palette::kCream, true);
    box->setActive(false);
    captions->box = box;
    captions->txt_captions = Ref<ui::Text>(text);
    captions->seconds = 3.0f;
    captions->lines = 3;
}

}  // namespace

game::OptionsScreen& buildOptionsOverlay() {
    // Safe to call from any scene that wants the overlay: an existing screen is returned as it is,
    // and a second canvas is never stacked on the first.
    if (OptionsScreen* screen = OptionsScreen::instance) return *screen;
    // Built earlier in this same scene (its screen wakes with the scene).
    for (OptionsScreen* screen : Engine::current().findAll<OptionsScreen>(true))
        if (!screen->pendingDestroy()) return *screen;

    auto root = canvas("OptionsCanvas", 100);  // above every screen, the hunt's panels included
    buildCaptions(*root);

    // The screen goes on the canvas root and not inside the panel, so it stays active while the
    // panel is hidden. It must exist before the tabs, pages and footer, which fill its lists and
    // bind to it.
    auto* screen = root->addComponent<OptionsScreen>();
    auto panel = modalDimmer(*root, "Panel_Options");
    auto window = image(*panel, "window", {0.0f, 0.0f}, kWindowSize, {palette::kPanelLight, "panel", 40.0f, true});
    ui::Text* title = label(*window, "Title", "OPTIONS", {0.0f, 400.0f}, {900.0f, 100.0f}, 72.0f, palette::kOrange, true);
    title->outline = true;
    screen->txt_title = Ref<ui::Text>(title);
    buildTabs(*window, screen);
    buildPages(*window, screen);
    buildFooter(*window, screen);
    // Hiding the dimmer hides the window inside it, so opening and closing the options needs just
    // this one object switched.
    panel->setActive(false);
    screen->Panel_Options = panel;
    screen->page = 0;
    // The captions, the screen and the buttons bound to it all hang from this root, so they
    // outlive a scene change together.
    root->keepAcrossScenes();
    return *screen;
}

}  // namespace sr::content
