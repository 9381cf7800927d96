#pragma once
namespace sr::app {
/// Installs the scene renderer as the display's drawer and hands it the
/// game's overlays and sprites; routes the window's background and cover clicks.
void wireRendering();
}  // namespace sr::app
