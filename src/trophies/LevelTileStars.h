#pragma once
// LevelTileStars: the stars each level has earned, shown on its card of the
// level selection screen, read from the trophy book (the most stars of any
// completion). Its own layer: a row of three stars per card, built by
// content under the card beside "lock"; the cards keep the state the level
// selection gives them (open or locked, the tint of the highest open one).
// A level never completed shows no row; a completed one shows its earned
// stars gold and the rest dark; a card still locked (the progress store was
// started afresh, the book kept) shows its lock, not stars.

#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Graphic.h"

namespace sr::game {

class LevelTileStars : public ComponentOf<LevelTileStars> {
public:
    // --- editor values --------------------------------------------------------------------
    /// Entry i is level i + 1's row; each row's children are its three star images, left to right.
    std::vector<Ref<SceneObject>> rows;
    glm::vec4 earnedColor{1.0f};
    glm::vec4 unearnedColor{0.3f};

    void onStart() override;
    /// Shows each row from the run's trophy book (none: every row hidden).
    void refresh();
};

}  // namespace sr::game
