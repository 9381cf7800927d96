#pragma once
// The options layer's part of the game's start-up. The app opens the run's
// OptionsStore (optionsFileFor: $XDG_CONFIG_HOME/savanna-rider/options.json;
// a headless run keeps its options in its data directory beside its
// progress, so tests and bots never read or change the player's) and hands it
// here to be applied now and at every change: volumes, key bindings, the
// graphics preset, the window's fullscreen and vsync (once the window is
// open). Registers `options`, `scope` and what the console reads in the
// options screen, captions, hunt comforts and highlight cue.

#include <filesystem>

#include "platform/console/ConsoleFwd.h"

namespace sr {
class Engine;
namespace render {
class SceneRenderer;
}  // namespace render
namespace window {
class Display;
}  // namespace window
}  // namespace sr

namespace sr::game {

class OptionsStore;

/// The run's window as the options see it.
struct OptionsWindow {
    window::Display& display;
    bool headless = false;         ///< no window: fullscreen and vsync stay as they are
    bool fullscreenFlag = false;   ///< --fullscreen wins over the option for its run
};

/// Where a run keeps its options.
std::filesystem::path optionsFileFor(bool headless, const std::filesystem::path& dataDir);

void initOptions(OptionsStore& store, Engine& engine, render::SceneRenderer& sceneRenderer, OptionsWindow window,
                 console::Console& console, console::Registry& registry);  // OptionsCommands.cpp

}  // namespace sr::game
