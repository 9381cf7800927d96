/*
 * Fills the star rows of the level tiles from the trophy book, where row index i stands for level
 * i + 1; a row shows only for a completed level whose card has no active lock.
 */
#include "trophies/LevelTileStars.h"

#include "trophies/TrophyStore.h"

namespace sr::game {

void LevelTileStars::onStart() { refresh(); }

void LevelTileStars::refresh() {
    const TrophyStore* store = TrophyStore::current();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SceneObject* row = rows[i].get();
        if (!row) continue;
        int stars = 0;
        bool completed = false;
        // Without a store, each row present ends up hidden.
        if (store) {
            const auto& levels = store->book().levels;
            if (auto it = levels.find(static_cast<std::int32_t>(i + 1)); it != levels.end()) {
                completed = it->second.completions > 0;
                stars = it->second.stars;
            }
        }
        // A card still locked (the progress store began again, the book did not) keeps its lock in view.
        const SceneObject* card = row->parent();
        const SceneObject* lock = card ? card->findChild("lock") : nullptr;
        if (lock && lock->activeSelf()) completed = false;
        row->setActive(completed);
        if (!completed) continue;
        int n = 0;
        // Only children with an Image count: with 2 stars, the first two of them take earnedColor
        // and the rest unearnedColor.
        for (const auto& child : row->children())
            if (ui::Image* star = child ? child->getComponent<ui::Image>() : nullptr)
                star->color = n++ < stars ? earnedColor : unearnedColor;
    }
}

}  // namespace sr::game
