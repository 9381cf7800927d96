#pragma once
// Console: the automation surface of the game (tests, bots, scripts).
//
// Line protocol, UTF-8, one command per line, exactly one reply line per
// command: `ok <JSON value>` or `error: <message>`. Blank lines and lines
// starting with `#` get no reply. Arguments are separated by spaces; an
// argument holding spaces or quotes is written as a JSON string.
// Commands register next to the code they drive, each with a one-line help
// shown by `help`. A command never throws past the console: any failure
// becomes an `error:` reply and changes nothing.

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sr::console {

using Args = std::vector<std::string>;
/// A command's answer (console/Reply.h, where the JSON library comes in:
/// only the files that build replies pay for it).
struct Reply;

class Console {
public:
    using Handler = std::function<Reply(const Args&)>;

    /// Registers `name`; `usage` like "frames N", `help` one line.
    void add(const std::string& name, std::string usage, std::string help, Handler handler);
    bool has(const std::string& name) const { return commands_.count(name) != 0; }
    /// Runs one line; no reply (nullopt) for a blank or comment line.
    std::optional<std::string> handleLine(std::string_view line);
    /// Splits a line into its command and arguments (JSON strings decoded).
    static std::optional<Args> tokenize(std::string_view line, std::string& error);
    std::vector<std::string> helpLines() const;

    /// Set by `quit` (and end of input): the app exits after the reply.
    bool quitRequested() const { return quit_; }
    void requestQuit() { quit_ = true; }

private:
    struct Command {
        std::string usage;
        std::string help;
        Handler handler;
    };
    std::map<std::string, Command> commands_;
    bool quit_ = false;
};

// --- argument helpers --------------------------------------------------------
/// Parses a whole decimal integer (32-bit); nullopt on anything else.
std::optional<long long> parseInteger(std::string_view s, long long min, long long max);
/// Parses a finite decimal number; nullopt otherwise.
std::optional<double> parseNumber(std::string_view s);
std::optional<bool> parseBool(std::string_view s);
/// Text safe to echo in an error line: printable ASCII only (any other byte
/// as '?'), one line, at most `maxChars` characters and then "...".
std::string printable(std::string_view s, std::size_t maxChars = 60);

}  // namespace sr::console
