#include "app/Options.h"

#include <cstdio>
#include <cstdlib>

#include <CLI/CLI.hpp>

namespace sr::app {

std::filesystem::path defaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "savanna-rider";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / ".local/share/savanna-rider";
}

std::variant<Options, int> parseOptions(int argc, char** argv) {
    Options o;
    CLI::App cli{"Savanna Rider: ride across the savanna and hunt.", "savanna-rider"};
    cli.set_version_flag("--version", "savanna-rider " SR_VERSION);
    std::string script, dataDir, window, frameLog, platform = "desktop";
    std::vector<std::string> sets;
    cli.add_flag("--headless", o.headless, "No window, no sound device, virtual clock");
    cli.add_flag("--console", o.console, "Read console commands from stdin, one reply per line");
    cli.add_option("--script", script, "Run console commands from FILE")->check(CLI::ExistingFile);
    cli.add_option("--seed", o.seed, "Seed of every random draw");
    cli.add_option("--data-dir", dataDir, "Where progress is stored (default $XDG_DATA_HOME/savanna-rider)");
    cli.add_option("--window", window, "Window size WxH (default 1280x720)");
    cli.add_flag("--fullscreen", o.fullscreen, "Start in fullscreen");
    cli.add_flag("--verbose", o.verbose, "Debug log to stderr");
    cli.add_option("--platform", platform, "Platform the game sees: desktop, android or iphone")
        ->check(CLI::IsMember({"desktop", "android", "iphone"}));
    cli.add_option("--frame-log", frameLog, "Write each window frame's duration in ms to FILE");
    cli.add_option("--set", sets, "Override an editor value: Class.field=VALUE (repeatable)");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForVersion&) {
        std::printf("savanna-rider %s\n", SR_VERSION);
        return 0;
    } catch (const CLI::Success&) {
        std::printf("%s", cli.help().c_str());
        return 0;
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "savanna-rider: %s\nusage: savanna-rider [--headless] [--console] [--script FILE] [--seed N] "
                             "[--data-dir DIR] [--window WxH] [--fullscreen] [--verbose] [--platform P] [--set Class.field=VALUE] "
                             "[--frame-log FILE] "
                             "[--help] [--version]\n", e.what());
        return 2;
    }
    auto bad = [](const std::string& msg) {
        std::fprintf(stderr, "savanna-rider: %s\n", msg.c_str());
        return 2;
    };
    if (!script.empty()) o.script = script;
    if (!frameLog.empty()) o.frameLog = frameLog;
    o.platform = platform;
    o.dataDir = dataDir.empty() ? defaultDataDir() : std::filesystem::path(dataDir);
    if (!window.empty()) {
        int w = 0, h = 0;
        char x = 0, extra = 0;
        if (std::sscanf(window.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || (x != 'x' && x != 'X') ||
            w < 320 || h < 240 || w > 16384 || h > 16384)
            return bad("--window wants WxH, e.g. 1280x720 (at least 320x240)");
        o.windowWidth = w;
        o.windowHeight = h;
    }
    for (auto& s : sets) {
        auto eq = s.find('=');
        auto dot = s.find('.');
        if (eq == std::string::npos || dot == std::string::npos || dot > eq || dot == 0 || dot + 1 == eq)
            return bad("--set wants Class.field=VALUE, got '" + s + "'");
        o.overrides.emplace_back(s.substr(0, eq), s.substr(eq + 1));
    }
    return o;
}

}  // namespace sr::app
