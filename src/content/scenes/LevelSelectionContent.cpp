// "LevelSelection": 41 level cards in a horizontal scroll strip, the coin
// balance and Back. Every card opens locked ("lock" shown, not interactable);
// the screen opens the unlocked ones when it starts.
#include "content/Scenes.h"
#include "content/scenes/MenuWidgets.h"
#include "menus/LevelSelection.h"
#include "trophies/LevelTileStars.h"
#include "platform/ui/ScrollView.h"
#include "run/LevelCatalogue.h"

namespace sr::content {
namespace {

using namespace menu;
using game::LevelSelection;

constexpr glm::vec2 kCardSize{260.0f, 340.0f};

/// The trophy book's stars on each card: a row of three under the number,
/// where the lock of a closed card sits (a completed level is open). The
/// row is its own layer; the card keeps what the level selection gives it.
void buildTileStars(const std::vector<Ref<SceneObject>>& cards) {
    auto holder = SceneObject::create("LevelTileStars");
    auto* stars = holder->addComponent<game::LevelTileStars>();
    stars->earnedColor = palette::kGold;
    stars->unearnedColor = hex(0x3B2A1E, 0.25f);
    for (const Ref<SceneObject>& card : cards) {
        if (!card) continue;
        auto row = group(*card, "Stars", {0.0f, -112.0f}, {230.0f, 72.0f});
        for (int i = -1; i <= 1; ++i)
            image(*row, "Star" + std::to_string(i + 2), {i * 72.0f, i == 0 ? 6.0f : 0.0f}, {66.0f, 66.0f},
                  {palette::kGold, "star"});
        row->setActive(false);
        stars->rows.push_back(row);
    }
}

Ref<SceneObject> buildLevelCard(SceneObject& content, int level, LevelSelection* screen) {
    ui::Button* card = button(content, "Level_" + std::to_string(level), {0.0f, 0.0f}, kCardSize,
                              {palette::kSand, "button", 36.0f, true});
    card->interactable = false;
    card->bind("Click_Level", level, screen, [screen, level] { screen->Click_Level(level); });
    SceneObject& o = card->object();
    label(o, "Caption", "LEVEL", {0.0f, 118.0f}, {220.0f, 50.0f}, 36.0f, palette::kInk, true);
    label(o, "Number", std::to_string(level), {0.0f, 15.0f}, {220.0f, 150.0f}, 120.0f, palette::kInk, true);
    image(o, "lock", {0.0f, -105.0f}, {100.0f, 100.0f}, {palette::kInk, "lock"});
    return Ref<SceneObject>(&o);
}

}  // namespace

void buildLevelSelection(Scene&) {
    buildManagers();

    auto controller = SceneObject::create("LevelSelection");
    auto* screen = controller->addComponent<LevelSelection>();

    auto ui = canvas("Canvas");
    backdrop(*ui);
    screen->txt_coins = Ref<ui::Text>(coinBox(*ui));
    label(*ui, "Title", "Select a level", {0.0f, 440.0f}, {1100.0f, 110.0f}, 80.0f, palette::kCream, true)
        ->outline = true;

    // Scroll view → masking viewport (pivot at its centre) → content strip,
    // pivoted at its left edge and laid out left to right.
    auto scroll = image(*ui, "Scroll_Rect", {0.0f, 20.0f}, {1800.0f, 460.0f},
                        {palette::kPanel, "panel", 40.0f, true});
    auto* sv = scroll->addComponent<ui::ScrollView>();
    auto viewport = fill(*scroll, "Viewport", {glm::vec4(0.0f)}, {20.0f, 20.0f, 20.0f, 20.0f});
    viewport->getComponent<ui::Widget>()->mask = true;
    auto content = group(*viewport, "Content", {0.0f, 0.0f}, {0.0f, kCardSize.y});
    content->getComponent<ui::Widget>()->pivot = {0.0f, 0.5f};
    auto* layout = content->addComponent<ui::HorizontalLayout>();
    layout->spacing = 40.0f;
    layout->padding = 40.0f;
    sv->viewport = viewport;
    sv->content = content;
    sv->horizontal = true;
    sv->vertical = false;
    screen->Scroll_Rect = Ref<ui::ScrollView>(sv);

    for (int level = 1; level <= game::kLevelCount; ++level)
        screen->allLevels.push_back(buildLevelCard(*content, level, screen));
    buildTileStars(screen->allLevels);

    ui::Button* back = button(*ui, "btn_back", {-760.0f, -430.0f}, {280.0f, 100.0f},
                              {palette::kBrown, "button", 30.0f, true}, "BACK", 48.0f);
    anchorTo(back->object(), anchors::kBottomLeft);
    back->bind("Click_Back", screen, [screen] { screen->Click_Back(); });
}

}  // namespace sr::content
