#pragma once
// The options layer as content: the options screen and the captions (one
// overlay for the whole run, kept across scenes), the Options buttons that
// open the screen, and the per-scene comfort pieces (the hunt's, the level
// selection's colour-blind cue). The app calls buildOptionsLayer() after
// every scene's builder; the main menu's settings window and the hunt's
// pause panel call addOptionsButton() where their button goes.

#include <glm/glm.hpp>

#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"

namespace sr::game {
class Gameplay;
class LevelSelection;
class OptionsScreen;
}  // namespace sr::game

namespace sr::content {

/// What every scene gets once its builder is done: the overlay (built by the
/// first scene, then kept), and the comfort pieces of a hunt or of the level
/// selection screen when the scene has one.
void buildOptionsLayer();

/// The options screen and the captions on their own canvas, kept across
/// scenes (OptionsScreenContent.cpp); returns the screen (the existing one
/// when they are already built).
game::OptionsScreen& buildOptionsOverlay();

/// An "OPTIONS" button bound to "Click_Options" (opens the screen), at
/// `position` (canvas units, from the parent's centre).
ui::Button* addOptionsButton(SceneObject& parent, glm::vec2 position, glm::vec2 size);

/// The hunt's comfort piece with the hunt's objects and the shot-feedback label.
void buildHuntComfort(game::Gameplay& gameplay);
/// The colour-blind cue over every target marker of the hunt (templates included).
void buildTargetCues();
/// The colour-blind cue of the level selection screen.
void buildHighlightCue(game::LevelSelection& screen);

}  // namespace sr::content
