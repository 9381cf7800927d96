/*
 * Opens the unlocked level buttons and sends the player's choice to the hunt. onStart reads the
 * stored unlock level, unlocks that many buttons from the front of the list, then tints and
 * scrolls to the last of them. A click fills the run's shared level record before Loading::GoTo
 * leaves the screen.
 */
#include "menus/LevelSelection.h"

#include <algorithm>

#include "menus/Loading.h"
#include "menus/MainScene.h"
#include "menus/MenuSounds.h"
#include "platform/settings/PrefsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"
#include "run/LevelCatalogue.h"
#include "run/SceneNames.h"
#include "run/StoredKeys.h"

namespace sr::game {

int LevelSelection::openLevelsFromStore() {
    return keys::openLevels(Prefs::get().getInt(keys::kUnlockLevels, keys::kUnlockLevelsDefault));
}

void LevelSelection::onStart() {
    if (ui::Text* t = txt_coins.get())
        t->text = std::to_string(Prefs::get().getInt(keys::kTotalCoins, keys::kTotalCoinsDefault));

    // A scene may hold fewer buttons than there are open levels: with 41 open and 30 buttons, open
    // becomes 30 and the last index used is 29.
    int open = std::min(openLevelsFromStore(), static_cast<int>(allLevels.size()));
    if (open < 1) return;  // a scene without level buttons
    for (int i = 0; i < open; ++i) {
        SceneObject* button = allLevels[static_cast<std::size_t>(i)].get();
        if (!button) continue;
        if (SceneObject* lock = button->findChild("lock")) lock->setActive(false);
        if (auto* b = button->getComponent<ui::Button>()) b->interactable = true;
    }

    SceneObject* highest = allLevels[static_cast<std::size_t>(open - 1)].get();
    // An empty entry at the highest level leaves the strip untinted and unmoved, though the
    // buttons before it are already open.
    if (!highest) return;
    if (auto* image = highest->getComponent<ui::Image>()) image->color = kHighlight;
    glm::vec2 p = GetSnapToPositionToBringChildIntoView(*highest);
    if (ui::ScrollView* sv = Scroll_Rect.get())
        if (SceneObject* content = sv->content.get()) content->transform().setLocalPosition({p.x, p.y, 0.0f});
}

glm::vec2 LevelSelection::GetSnapToPositionToBringChildIntoView(SceneObject& child) {
    ui::UiSystem::forceLayout();  // positions read next must be current
    float viewportX = 0.0f;
    if (ui::ScrollView* sv = Scroll_Rect.get())
        if (SceneObject* viewport = sv->viewport.get()) viewportX = viewport->transform().localPosition().x;
    float childX = child.transform().localPosition().x;
    // With the viewport at x = -400 and the button at x = 900, the content goes to x = -500.
    return {-(viewportX + childX), 0.0f};
}

void LevelSelection::Click_Back() {
    menu_sounds::click();
    Loading::GoTo(scenes::kMountSelection);
}

void LevelSelection::Click_Level(int level) {
    std::optional<LevelRow> row = levelRow(level);
    if (!row) {
        // Not a level of the catalogue: the hunt starts with the record as it was.
        Loading::GoTo(scenes::kHunt);
        return;
    }
    menu_sounds::click();
    applyLevelRow(*row, *MainScene::levelInfo);
    Loading::GoTo(scenes::kHunt);
}

}  // namespace sr::game
