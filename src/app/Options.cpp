/*
 * Turns the command line into an Options value, or into the exit status to end with. CLI11
 * collects the arguments first; plain flags go straight into Options, while the other values wait
 * as strings until they have been checked. The first bad value stops the work with a message and
 * status 2. Whether the target of a `--set` exists is not known here: only its shape is checked,
 * and Game::startSubsystems looks it up later.
 */
#include "app/Options.h"

#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <cstdio>
#include <cstdlib>

#include <CLI/CLI.hpp>

namespace sr::app {

namespace {

// Printed by badFlag after its message. `--help` prints the text CLI11 builds instead, so a new
// flag has to be added here by hand as well.
constexpr const char* kUsage =
    "usage: savanna-rider [--headless] [--console] [--script FILE] [--seed N] [--data-dir DIR] [--window WxH] "
    "[--fullscreen] [--verbose] [--platform P] [--set Class.field=VALUE] [--frame-log FILE] [--help] [--version]";

// A seed is a plain decimal from 0 to 2^64-1: "", "-1", "1e23" or a number
// past the range would otherwise fold into some other seed's game.
std::optional<std::uint64_t> parseSeed(const std::string& text) {
    // Leading zeros are accepted, so "007" is seed 7.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    std::uint64_t seed = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seed);
    // Digits alone can still overflow: 18446744073709551616 is one past the range and comes back
    // as an error.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return seed;
}

// A script is read to its end, line by line: a regular file or a pipe ends.
// A device (/dev/zero, /dev/urandom, a terminal) never does, and a line
// without end would keep the game reading with no reply, so it is refused.
std::optional<std::string> whyNotAScript(const std::string& path) {
    // An empty result means the file can be used. stat follows symbolic links, so a link is judged
    // by what it points to.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::string("cannot read it: ") + std::strerror(errno);
    if (S_ISREG(st.st_mode) || S_ISFIFO(st.st_mode)) return std::nullopt;
    if (S_ISCHR(st.st_mode)) return "a character device, not a file of commands (a regular file or a pipe)";
    if (S_ISBLK(st.st_mode)) return "a block device, not a file of commands (a regular file or a pipe)";
    if (S_ISSOCK(st.st_mode)) return "a socket, not a file of commands (a regular file or a pipe)";
    return "not a file of commands (a regular file or a pipe)";
}

}  // namespace

// Returns the status so that a caller can print and leave in one statement.
int badFlag(const std::string& message) {
    std::fprintf(stderr, "savanna-rider: %s\n%s\n", message.c_str(), kUsage);
    return 2;
}

// Only works out the path and creates nothing. With XDG_DATA_HOME=/data the result is
// /data/savanna-rider.
std::optional<std::filesystem::path> defaultDataDir() {
    // A relative XDG_DATA_HOME is to be ignored (the base-directory rules).
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        return std::filesystem::path(xdg) / "savanna-rider";
    // An empty HOME counts as unset; it would otherwise give a path relative to the current
    // directory.
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local/share/savanna-rider";
    return std::nullopt;
}

// Holds the Options on success. An int means the run ends here: 0 after the version or help text,
// 2 after an error.
std::variant<Options, int> parseOptions(int argc, char** argv) {
    Options o;
    CLI::App cli{"Savanna Rider: ride across the savanna and hunt.", "savanna-rider"};
    cli.set_version_flag("--version", "savanna-rider " SR_VERSION);
    std::string script, dataDir, window, seed, frameLog, platform = "desktop";
    std::vector<std::string> sets;
    cli.add_flag("--headless", o.headless, "No window, no sound device, virtual clock");
    cli.add_flag("--console", o.console, "Read console commands from stdin, one reply per line");
    // ExistingFile turns away missing names and directories during the parse. Devices and sockets
    // get past it, which is why whyNotAScript looks again below.
    cli.add_option("--script", script, "Run console commands from FILE")->check(CLI::ExistingFile);
    cli.add_option("--seed", seed, "Seed of every random draw");
    cli.add_option("--data-dir", dataDir, "Where progress is stored (default $XDG_DATA_HOME/savanna-rider)");
    cli.add_option("--window", window, "Window size WxH (default 1280x720)");
    cli.add_flag("--fullscreen", o.fullscreen, "Start in fullscreen");
    cli.add_flag("--verbose", o.verbose, "Debug log to stderr");
    cli.add_option("--platform", platform, "Platform the game sees: desktop, android or iphone")
        ->check(CLI::IsMember({"desktop", "android", "iphone"}));
    cli.add_option("--frame-log", frameLog, "Write each window frame's duration in ms to FILE");
    cli.add_option("--set", sets, "Override an editor value: Class.field=VALUE (repeatable)");
    // The order of the handlers matters: in CLI11 the version request derives from Success, and
    // Success from ParseError. With ParseError first, `--help` would be reported as a bad flag.
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForVersion&) {
        std::printf("savanna-rider %s\n", SR_VERSION);
        return 0;
    } catch (const CLI::Success&) {
        std::printf("%s", cli.help().c_str());
        return 0;
    } catch (const CLI::ParseError& e) {
        return badFlag(e.what());
    }
    auto bad = [](const std::string& msg) { return badFlag(msg); };
    if (!script.empty()) {
        if (auto why = whyNotAScript(script)) return bad("--script " + script + ": " + *why);
        o.script = script;
    }
    if (!frameLog.empty()) o.frameLog = frameLog;
    o.platform = platform;
    // Counts the flag instead of testing for an empty string, so that `--seed ""` is refused and
    // not taken as no seed given.
    if (cli.count("--seed")) {
        auto parsed = parseSeed(seed);
        if (!parsed) return bad("--seed wants a whole number from 0 to 18446744073709551615, got '" + seed + "'");
        o.seed = *parsed;
    }
    if (cli.count("--data-dir")) {
        if (dataDir.empty()) return bad("--data-dir wants a directory, got an empty name");
        o.dataDir = dataDir;
    } else if (auto dir = defaultDataDir()) {
        o.dataDir = *dir;
    } else {
        std::fprintf(stderr, "savanna-rider: neither HOME nor XDG_DATA_HOME is set, so there is no place for the "
                             "player's progress: pass --data-dir DIR or set HOME\n");
        return 2;
    }
    if (!window.empty()) {
        int w = 0, h = 0;
        char x = 0, extra = 0;
        // The last %c is there to catch trailing text: "1280x720" fills three fields, "1280x720p"
        // fills four and is refused. A wrong separator, as in "1280*720", also fills three, so x
        // is compared separately.
        if (std::sscanf(window.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || (x != 'x' && x != 'X') ||
            w < 320 || h < 240 || w > 16384 || h > 16384)
            return bad("--window wants WxH, e.g. 1280x720 (at least 320x240)");
        o.windowWidth = w;
        o.windowHeight = h;
    }
    for (auto& s : sets) {
        // The first '=' ends the path, so the value may contain more of them, and it may be empty.
        auto eq = s.find('=');
        auto dot = s.find('.');
        // The dot must lie inside the path with a name on both sides: "Field=1.5" is refused
        // because its only dot comes after the '=', ".field=1" and "Class.=1" because a name is
        // missing.
        if (eq == std::string::npos || dot == std::string::npos || dot > eq || dot == 0 || dot + 1 == eq)
            return bad("--set wants Class.field=VALUE, got '" + s + "'");
        o.overrides.emplace_back(s.substr(0, eq), s.substr(eq + 1));
    }
    return o;
}

}  // namespace sr::app
