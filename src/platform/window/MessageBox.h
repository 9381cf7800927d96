#pragma once
// MessageBox: a plain modal message from the game to the player, shown even
// before (or without) the game's own window. Used when the game cannot start.

namespace sr::window {

/// Shows `text` under `title` with an OK button and returns once it is
/// dismissed. Without a display to show it on, it does nothing.
void showErrorMessage(const char* title, const char* text);

}  // namespace sr::window
