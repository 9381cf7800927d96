// e2e_runner GAME SCRIPT: plays a console script against the game executable
// and checks the replies (format: tests/e2e/README.md). Exit 0 when all match.
#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;
namespace fs = std::filesystem;

namespace {

struct Check {
    char kind;  // '=' exact, '~' regex, '!' prefix, 0 none (must be ok)
    std::string text;
};

// One line sent to the game. Without an expectation line its check stays at kind 0, and lineNo
// serves the messages.
struct Command {
    int lineNo;
    std::string text;
    Check check{0, {}};
};

std::vector<std::string> splitArgs(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> out;
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: e2e_runner GAME SCRIPT\n");
        return 2;
    }
    std::ifstream script(argv[2]);
    if (!script) {
        std::fprintf(stderr, "cannot read %s\n", argv[2]);
        return 2;
    }
    std::vector<std::string> flags;
    std::vector<Command> commands;
    std::string line;
    int lineNo = 0;
    while (std::getline(script, line)) {
        ++lineNo;
        // Only the very first line can carry extra flags for the game; later on, a line starting
        // with "#" is a comment.
        if (lineNo == 1 && line.rfind("#!", 0) == 0) {
            flags = splitArgs(line.substr(2));
            continue;
        }
        if (line.rfind("=> ", 0) == 0 || line.rfind("=~ ", 0) == 0 || line.rfind("=! ", 0) == 0) {
            if (commands.empty()) {
                std::fprintf(stderr, "%s:%d: expectation before any command\n", argv[2], lineNo);
                return 2;
            }
            // "=>" is stored as '=', the other two marks as they are: "=~ ^ok" becomes kind '~'
            // with text "^ok". A second expectation for the same command replaces the first.
            char k = line[1] == '>' ? '=' : line[1];
            commands.back().check = {k, line.substr(3)};
            continue;
        }
        auto first = line.find_first_not_of(" \t");
        // Blank lines and comments are not sent, which keeps the commands in step with the
        // replies.
        if (first == std::string::npos || line[first] == '#') continue;
        commands.push_back({lineNo, line});
    }

    // The process id keeps runs at the same time out of each other's files.
    fs::path dir = fs::temp_directory_path() / ("sr-e2e-" + std::to_string(getpid()));
    fs::create_directories(dir);
    fs::path in = dir / "in.txt", out = dir / "out.txt", data = dir / "data";
    {
        // The inner block closes the stream, so the commands are flushed to disk before the game
        // opens them.
        std::ofstream f(in);
        for (auto& c : commands) f << c.text << '\n';
    }
    // A fixed seed and a fresh data directory let each run start alike. The script's own flags
    // follow these.
    std::vector<std::string> args{argv[1], "--headless", "--console", "--seed", "1", "--data-dir", data.string()};
    args.insert(args.end(), flags.begin(), flags.end());
    std::vector<char*> cargs;
    // Points into the strings of `args`, which must therefore not change until the spawn. The list
    // has to end with a null pointer.
    for (auto& a : args) cargs.push_back(a.data());
    cargs.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    // The game reads the commands as standard input and writes its replies to a file; its standard
    // error stays that of this runner.
    posix_spawn_file_actions_addopen(&fa, 0, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid;
    if (posix_spawn(&pid, argv[1], &fa, nullptr, cargs.data(), environ) != 0) {
        posix_spawn_file_actions_destroy(&fa);
        std::fprintf(stderr, "cannot start %s\n", argv[1]);
        return 2;
    }
    posix_spawn_file_actions_destroy(&fa);
    int status = 0;
    // Waits for the game to end before reading, so the reply file is complete.
    waitpid(pid, &status, 0);

    std::ifstream replies(out);
    std::vector<std::string> got;
    while (std::getline(replies, line)) got.push_back(line);
    // The replies are already in `got`, so the directory can go before the checks, whatever their
    // outcome.
    fs::remove_all(dir);

    int failures = 0;
    // Reply line i is matched with command i, so a command that answered with two lines would
    // shift every later pair.
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const Command& c = commands[i];
        if (i >= got.size()) {
            std::fprintf(stderr, "%s:%d: no reply to '%s' (game exit status %d)\n", argv[2], c.lineNo,
                         c.text.c_str(), status);
            // Stops here because the later commands have no reply either. The status printed above
            // is the raw one from waitpid.
            return 1;
        }
        const std::string& r = got[i];
        bool ok = true;
        switch (c.check.kind) {
            case '=': ok = r == c.check.text; break;
            // Searches anywhere in the reply; a script that wants the whole line must anchor its
            // pattern.
            case '~': ok = std::regex_search(r, std::regex(c.check.text)); break;
            case '!': ok = r.rfind(c.check.text, 0) == 0; break;
            default: ok = r.rfind("ok", 0) == 0; break;
        }
        if (!ok) {
            ++failures;
            std::fprintf(stderr, "%s:%d: %s\n  expected %s%s\n  got      %s\n", argv[2], c.lineNo, c.text.c_str(),
                         c.check.kind == 0 ? "ok …" : (c.check.kind == '=' ? "" : (c.check.kind == '~' ? "/" : "prefix ")),
                         c.check.text.c_str(), r.c_str());
        }
    }
    // Surplus lines fail the run even when each pair matched.
    if (got.size() > commands.size()) {
        std::fprintf(stderr, "%s: %zu extra reply lines\n", argv[2], got.size() - commands.size());
        ++failures;
    }
    // Catches a game that answered everything and then crashed or returned an error.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s: game exited with status %d\n", argv[2], status);
        ++failures;
    }
    std::printf("%s: %zu commands, %d failures\n", argv[2], commands.size(), failures);
    return failures == 0 ? 0 : 1;
}
