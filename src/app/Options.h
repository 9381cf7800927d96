#pragma once
// Command-line options of the game executable.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace sr::app {

struct Options {
    bool headless = false;
    bool console = false;
    std::optional<std::filesystem::path> script;
    std::uint64_t seed = 20261223;
    std::filesystem::path dataDir;
    int windowWidth = 1280;
    int windowHeight = 720;
    bool fullscreen = false;
    bool verbose = false;
    std::string platform = "desktop";          ///< desktop | android | iphone
    std::vector<std::pair<std::string, std::string>> overrides;  ///< --set Class.field=VALUE
    std::optional<std::filesystem::path> frameLog;  ///< --frame-log FILE: each window frame's time
};

/// Parses argv. Returns the options, or an exit code (0 after --help/--version,
/// 2 after a bad flag, with the message already printed).
std::variant<Options, int> parseOptions(int argc, char** argv);

/// $XDG_DATA_HOME/savanna-rider (an absolute one), else
/// $HOME/.local/share/savanna-rider; nullopt when neither is set: the game
/// never guesses where the player's progress goes.
std::optional<std::filesystem::path> defaultDataDir();

/// Prints "savanna-rider: MESSAGE" and the usage line to stderr; returns 2,
/// the exit status of a bad flag.
int badFlag(const std::string& message);

}  // namespace sr::app
