#pragma once
// HighlightCue: the colour-blind-safe highlight. The level selection screen
// marks the highest open level with a green tint; with the option on, that
// card also gets a shape that needs no colour to read: a bold frame and a
// star over its number. One per level selection scene (content).
//
// It waits for the screen to have tinted its card (the tint is the screen's
// own, in LevelSelection::onStart), then follows the option.

#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

namespace sr::game {

class HighlightCue : public ComponentOf<HighlightCue> {
public:
    // --- editor values (content) -----------------------------------------------------
    std::vector<Ref<SceneObject>> cards;   ///< the level cards, as the screen lists them
    Ref<SceneObject> cue;                  ///< the frame and star, moved onto the highlighted card
    glm::vec4 highlight{66.0f / 255.0f, 245.0f / 255.0f, 54.0f / 255.0f, 1.0f};  ///< the screen's tint

    /// The card the cue sits on, or null.
    SceneObject* cuedCard() const { return cued_.get(); }

    void onUpdate() override;

private:
    SceneObject* highlightedCard() const;
    Ref<SceneObject> cued_;
};

}  // namespace sr::game
