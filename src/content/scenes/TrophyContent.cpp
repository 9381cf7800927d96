// The trophy screen: a modal window like the options screen (1560×940 on
// the 1920×1080 canvas, positions from the parent's centre), its title, two
// tabs, the page shown, the book's totals and BACK along the bottom.
//
// Animals: a table of the fourteen species, a row each in the species
// table's order, every other row on a faint band. Levels: 41 cards in seven
// columns, each with its number, its stars and its fastest time.
#include <cctype>
#include <string>

#include "content/scenes/MenuWidgets.h"
#include "content/scenes/TrophyContent.h"
#include "run/LevelCatalogue.h"
#include "run/SpeciesTable.h"
#include "trophies/TrophyScreen.h"

namespace sr::content {
namespace {

using namespace menu;
using game::TrophyScreen;

constexpr glm::vec2 kWindowSize{1560.0f, 940.0f};
constexpr glm::vec4 kTabColour = hex(0x8C5A2B);
constexpr glm::vec4 kBand = hex(0x8C5A2B, 0.10f);
constexpr glm::vec4 kCard = hex(0xF3D9A4);

/// The animals page's columns: x of each column's centre, its width, its heading.
struct Column {
    // Measured from the page's centre. The columns run from -670 (left edge of the names) to 690
    // (right edge of the longest shot), inside the page's 1400 units, and some of them touch: a
    // wider column needs its neighbours moved.
    float x;
    float width;
    const char* heading;
};
constexpr Column kColumns[] = {
    {-470.0f, 400.0f, "Animal"},
    {-170.0f, 160.0f, "Kills"},
    {60.0f, 300.0f, "Best placement"},
    {320.0f, 220.0f, "Best score"},
    {560.0f, 260.0f, "Longest shot"},
};
constexpr float kHeadingY = 225.0f;
constexpr float kFirstRowY = 183.0f;
// Fourteen rows end at 183 - 13 * 37 = -298, so their lower edge is at -316.5, above the footer. A
// larger step or more species uses up that room.
constexpr float kRowStep = 37.0f;

// Works on a copy, so the table's name stays as it is: "lion" would be shown as "Lion", and an
// empty name stays empty. The cast to unsigned char matters because toupper is undefined for
// negative values.
std::string shownName(std::string_view name) {
    std::string s(name);
    if (!s.empty()) s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
    return s;
}

void buildTabs(SceneObject& window, TrophyScreen* screen) {
    const char* titles[TrophyScreen::kPageCount] = {"Animals", "Levels"};
    for (int p = 0; p < TrophyScreen::kPageCount; ++p) {
        // The half step centres a pair of tabs, at -160 and 160. Another page would need a new
        // offset as well as a title.
        const float x = (static_cast<float>(p) - 0.5f) * 320.0f;
        ui::Button* tab = button(window, std::string("Tab_") + titles[p], {x, 300.0f}, {300.0f, 80.0f},
                                 {kTabColour, "button", 24.0f, true}, titles[p], 36.0f);
        tab->bind("Click_TrophyPage", p, screen, [screen, p] { screen->Click_TrophyPage(p); });
        screen->tabs.push_back(Ref<ui::Image>(tab->object().getComponent<ui::Image>()));
    }
}

void buildAnimalsPage(SceneObject& page, TrophyScreen* screen) {
    auto heading = group(page, "Heading", {0.0f, kHeadingY}, {1400.0f, 44.0f});
    for (std::size_t c = 0; c < std::size(kColumns); ++c)
        label(*heading, kColumns[c].heading, kColumns[c].heading, {kColumns[c].x, 0.0f}, {kColumns[c].width, 44.0f},
              30.0f, palette::kBrown, true, c == 0 ? ui::TextAlign::Left : ui::TextAlign::Center);
    // Maps a column number to the list that receives its texts, so the order must match kColumns.
    // The first entry is null because the name is fixed text, which is why the cell loop starts at
    // 1.
    std::vector<Ref<ui::Text>>* cells[] = {nullptr, &screen->txt_kills, &screen->txt_placement, &screen->txt_score,
                                           &screen->txt_longest};
    for (std::size_t i = 0; i < game::kSpeciesTable.size(); ++i) {
        const std::string name(game::kSpeciesTable[i].name);
        const float y = kFirstRowY - static_cast<float>(i) * kRowStep;
        auto row = group(page, "Row_" + name, {0.0f, y}, {1400.0f, kRowStep});
        if (i % 2 == 0) fill(*row, "Band", {kBand, "panel", 10.0f});
        label(*row, "Name", shownName(name), {kColumns[0].x, 0.0f}, {kColumns[0].width, kRowStep}, 30.0f,
              palette::kInk, false, ui::TextAlign::Left);
        for (std::size_t c = 1; c < std::size(kColumns); ++c) {
            ui::Text* t = label(*row, kColumns[c].heading, "-", {kColumns[c].x, 0.0f}, {kColumns[c].width, kRowStep},
                                30.0f, palette::kInk, c == 1);
            // Each list gains one text per species, so entry i of all four lists belongs to row i
            // of the species table.
            cells[c]->push_back(Ref<ui::Text>(t));
        }
    }
}

void buildLevelsPage(SceneObject& page, TrophyScreen* screen) {
    constexpr int kColumnsPerRow = 7;
    constexpr glm::vec2 kCardSize{184.0f, 90.0f};
    for (int level = 1; level <= game::kLevelCount; ++level) {
        // Levels count from 1, so one is taken off before dividing: level 41 gives 40, which is
        // column 5 of row 5.
        const int column = (level - 1) % kColumnsPerRow, row = (level - 1) / kColumnsPerRow;
        // Column 3 is the middle of the seven, so x runs from -588 to 588. Level 41 lands at (392,
        // -300). The steps of 196 and 100 leave gaps of 12 and 10 between cards.
        const glm::vec2 at{(static_cast<float>(column) - 3.0f) * 196.0f, 200.0f - static_cast<float>(row) * 100.0f};
        auto card = image(page, "Level_" + std::to_string(level), at, kCardSize, {kCard, "panel", 16.0f});
        label(*card, "Number", "Level " + std::to_string(level), {0.0f, 27.0f}, {176.0f, 32.0f}, 24.0f,
              palette::kInk, true);
        ui::Text* stars = label(*card, "Stars", "", {0.0f, 0.0f}, {176.0f, 34.0f}, 30.0f, palette::kOrange, true);
        ui::Text* fastest = label(*card, "Fastest", "", {0.0f, -27.0f}, {176.0f, 28.0f}, 22.0f, palette::kBrown);
        // Pushed in level order, so a level's texts are at its number minus one.
        screen->txt_stars.push_back(Ref<ui::Text>(stars));
        screen->txt_fastest.push_back(Ref<ui::Text>(fastest));
    }
}

void buildPages(SceneObject& window, TrophyScreen* screen) {
    auto animals = group(window, "Page_Animals", {0.0f, 0.0f}, {1400.0f, 640.0f});
    buildAnimalsPage(*animals, screen);
    auto levels = group(window, "Page_Levels", {0.0f, 0.0f}, {1400.0f, 640.0f});
    buildLevelsPage(*levels, screen);
    // The animals page stays on as the one shown first, in step with the starting page of 0 set in
    // buildTrophyScreen.
    levels->setActive(false);
    // The order must match the tab titles, since a tab's index is what Click_TrophyPage receives.
    screen->pages = {animals, levels};
}

void buildFooter(SceneObject& window, TrophyScreen* screen) {
    ui::Text* summary = label(window, "txt_summary", "", {-230.0f, -405.0f}, {1040.0f, 60.0f}, 32.0f,
                              palette::kBrown, false, ui::TextAlign::Left);
    screen->txt_summary = Ref<ui::Text>(summary);
    ui::Button* back = button(window, "btn_back", {640.0f, -405.0f}, {200.0f, 90.0f},
                              {palette::kGreen, "button", 30.0f, true}, "BACK", 38.0f);
    back->bind("Click_Back", screen, [screen] { screen->Click_Back(); });
}

}  // namespace

void buildTrophyScreen(SceneObject& canvas) {
    auto root = SceneObject::create("TrophyScreen", &canvas);
    // The screen has its own object beside the panel, so it stays active while the panel is
    // hidden. It is made first because the open button, the tabs and BACK all capture its pointer.
    auto* screen = root->addComponent<TrophyScreen>();

    ui::Button* open = button(canvas, "btn_trophies", {0.0f, -205.0f}, {400.0f, 100.0f},
                              {palette::kBrown, "button", 30.0f, true}, "TROPHIES", 48.0f);
    open->bind("Click_Trophies", screen, [screen] { screen->Click_Trophies(); });

    auto panel = modalDimmer(canvas, "Panel_Trophies");
    auto window = image(*panel, "window", {0.0f, 0.0f}, kWindowSize, {palette::kPanelLight, "panel", 40.0f, true});
    label(*window, "Title", "TROPHIES", {0.0f, 400.0f}, {900.0f, 100.0f}, 72.0f, palette::kOrange, true)->outline =
        true;
    buildTabs(*window, screen);
    buildPages(*window, screen);
    buildFooter(*window, screen);
    // Hidden only after the tabs, pages and footer are in place; the open button is a child of the
    // canvas, not of the panel, so it stays visible.
    panel->setActive(false);
    screen->Panel_Trophies = panel;
    screen->page = 0;
}

}  // namespace sr::content
