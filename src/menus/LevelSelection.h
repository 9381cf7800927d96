#pragma once
// LevelSelection: the level selection screen ("LevelSelection").
//
// One button per level in a horizontal scroll strip. Each time the screen
// starts it opens the buttons of levels 1 to the highest unlocked level (from
// the store), tints that level's button green and jumps the strip so it is in
// view. The buttons start locked ("lock" child shown, not interactable); the
// code only ever opens them. A level button fills the level record from the
// catalogue and starts the hunt through the loading screen.

#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ScrollView.h"

namespace sr::game {

class LevelSelection : public ComponentOf<LevelSelection> {
public:
    /// Red 66, green 245, blue 54 of 255, opaque: the highest open level's tint.
    static constexpr glm::vec4 kHighlight{0.25882354f, 0.9607843f, 0.21176471f, 1.0f};

    // --- editor values ------------------------------------------------------------
    std::vector<Ref<SceneObject>> allLevels;   ///< entry i is the button of level i + 1
    Ref<ui::ScrollView> Scroll_Rect;           ///< its content holds the level buttons
    Ref<ui::Text> txt_coins;                   ///< the coin balance

    void onStart() override;

    /// The local position to give the content so that `child` (an object
    /// inside it) sits at the viewport's pivot: (−(viewport x + child x), 0).
    glm::vec2 GetSnapToPositionToBringChildIntoView(SceneObject& child);
    void Click_Back();
    /// Fills the level record with row `level` of the catalogue and starts the
    /// hunt. Outside 1..41: no click, record untouched, the hunt still starts.
    void Click_Level(int level);

    /// The highest open level as the screen uses it: the stored value brought
    /// into 1..41 (a damaged store never indexes outside the buttons).
    static int openLevelsFromStore();
};

}  // namespace sr::game
