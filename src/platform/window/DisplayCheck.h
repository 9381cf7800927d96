#pragma once
// DisplayCheck: whether a window could be shown at all, asked before a
// windowed run starts anything. On Linux a window needs an X or Wayland
// display; without one SDL would fall back to its offscreen driver and run
// a game nobody can see (at full tilt, until killed). A driver asked for by
// name (SDL_VIDEODRIVER, as the tests and scripts/screenshots ask for
// "offscreen") is taken as asked. Elsewhere there is always a screen.

namespace sr::window {

/// False on Linux when neither DISPLAY nor WAYLAND_DISPLAY names a display
/// and no SDL_VIDEODRIVER is set (an empty variable counts as unset).
bool displayReachable();

/// The one line a windowed run without a display prints before it exits 2.
inline constexpr const char* kNoDisplayMessage =
    "savanna-rider: no display (DISPLAY and WAYLAND_DISPLAY are unset): run it with --headless "
    "(--headless --console to play from stdin)";

}  // namespace sr::window
