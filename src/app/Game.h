#pragma once
// Game: everything one run of the app owns, started and stopped in order.
// Both modes (window and headless) use it; they differ only in the loop.

#include <memory>

#include "app/Options.h"
#include "platform/core/Engine.h"
#include "platform/window/Display.h"

namespace sr::app {

class Game {
public:
    /// Starts the game; returns null after printing why it cannot (exit 2).
    static std::unique_ptr<Game> start(const Options& options);
    ~Game();

    Engine& engine() { return engine_; }
    const Options& options() const { return options_; }
    /// One frame of `realSeconds` of real time.
    void frame(double realSeconds) { engine_.frame(realSeconds); }
    /// One headless frame: exactly 1/60 s of (virtual) real time.
    void headlessFrame();
    /// The window, or in headless mode the offscreen display opened by the first `screenshot`.
    window::Display& display() { return display_; }
    static constexpr double kHeadlessFrame = 1.0 / 60.0;

private:
    explicit Game(const Options& options) : options_(options) {}
    struct StoreCloser {
        ~StoreCloser();
    };
    Options options_;
    StoreCloser storeCloser_;  // declared before the engine: destroyed after it
    Engine engine_;
    window::Display display_;  // destroyed before the engine's scenes
};

/// Registers the console commands (app/ConsoleCommands.cpp).
void registerConsoleCommands(Game& game);
/// Registers what `get`, `call` and `--set` reach in the game's classes (app/GameRegistry.cpp).
void registerGameMembers();
/// Reads commands from a stream until `quit` or end of input; returns the exit code.
int runConsole(Game& game, std::istream& in);

}  // namespace sr::app
