#pragma once
// Game: everything one run of the app owns, started in one ordered list
// (Game::start) and stopped in the reverse order (~Game). Both modes (window
// and headless) use it; they differ only in the loop.

#include <istream>
#include <memory>
#include <optional>
#include <string>

#include "app/Options.h"
#include "platform/console/Console.h"
#include "platform/core/Engine.h"
#include "platform/window/Display.h"

namespace sr {
class AudioService;
namespace console {
class Registry;
}  // namespace console
namespace game {
class AdsHost;
class OptionsStore;
}  // namespace game
}  // namespace sr

namespace sr::app {

class Game {
public:
    /// Starts the game; returns null after printing why it cannot (exit 2).
    static std::unique_ptr<Game> start(const Options& options);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    Engine& engine() { return *engine_; }
    const Options& options() const { return options_; }
    /// The console of this run: scripts, `--console` and tests send it lines.
    console::Console& console() { return console_; }
    /// One frame of `realSeconds` of real time.
    void frame(double realSeconds) { engine_->frame(realSeconds); }
    /// One headless frame: exactly 1/60 s of (virtual) real time.
    void headlessFrame();
    /// The window, or in headless mode the offscreen display opened by the first `screenshot`.
    window::Display& display() { return display_; }
    static constexpr double kHeadlessFrame = 1.0 / 60.0;

    /// What was answered or played but is not on disk, after one more try to
    /// write it ("3 settings (the disk is full), options.json (No space left
    /// on device)"); empty when everything is stored. Remembered for
    /// closingStatus.
    std::string checkUnsavedAtQuit();
    /// The status the run ends with: `status`, or kUnsavedExitCode (after a
    /// line on stderr) while changes are not on disk.
    int closingStatus(int status);
    static constexpr int kUnsavedExitCode = 4;

private:
    explicit Game(const Options& options);
    bool startSubsystems();
    void retryHeldSaves();

    Options options_;
    console::Console console_;
    std::unique_ptr<console::Registry> registry_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<AudioService> audio_;
    std::shared_ptr<game::AdsHost> ads_;
    game::OptionsStore* optionsStore_ = nullptr;  ///< installed for the run's components (OptionsStore::values)
    window::Display display_;
    int framesSinceRetry_ = 0;
    std::optional<std::string> unsavedAtQuit_;  ///< set once the quit has looked
};

/// The console's standard commands: scene, frames, wait, wait-scene, get,
/// call, press, prefs, log, timescale, quit, help (app/ConsoleCommands.cpp).
void registerStandardCommands(Game& game, console::Registry& registry);
/// `screenshot FILE` (app/ScreenshotCommand.cpp).
void registerScreenshotCommand(Game& game);
/// Reads commands from a stream until `quit` or end of input; returns the exit code.
int runConsole(Game& game, std::istream& in);

}  // namespace sr::app
