#pragma once
#include <memory>

namespace sr::game {
class AdsHost;
}  // namespace sr::game
namespace sr::render {
class SceneRenderer;
}  // namespace sr::render

namespace sr::app {
/// Installs the scene renderer as the display's drawer and hands it the
/// game's overlays and sprites; routes the window's background and cover
/// clicks to the run's ad host. Returns the scene renderer.
render::SceneRenderer& wireRendering(const std::shared_ptr<game::AdsHost>& ads);
}  // namespace sr::app
