#pragma once
// The trophy book as content: the main menu's Trophies button and the trophy
// screen it opens (TrophyContent.cpp).

#include "platform/core/SceneObject.h"

namespace sr::content {

/// The "TROPHIES" button (Click_Trophies) under Play and the trophy screen's
/// modal panel, hidden until the button opens it, on the main menu's canvas.
void buildTrophyScreen(SceneObject& canvas);

}  // namespace sr::content
