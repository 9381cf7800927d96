// The game's inputs at the edges: the console beside the window keeps the
// headless limits (an overlong line is refused without being held, end of
// input quits), a data dir the game cannot write is refused at start with
// the reason, so the player knows what to fix, and so is a window on a
// machine with no display.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>

#include "FaultSupport.h"

using namespace sr::proof;
namespace fs = std::filesystem;

namespace {

TEST(StartInputs, WindowConsoleRefusesOverlongLinesAndQuitsAtEndOfInput) {
    const fs::path root = scratchDir("window-console");
    LaunchOptions o;
    o.headless = false;  // the window (SDL's offscreen driver under test) with its stdin thread
    auto game = startGame(root / "data", o);
    ASSERT_TRUE(game);
    EXPECT_EQ(game->command("scene").value_or(""), "ok \"MainScene\"");
    // Over the cap, and far over it (the reader's own test shows such a line
    // is never held: the window's frames make its RSS too noisy to show it here).
    for (std::size_t bytes : {std::size_t(100'000), std::size_t(4) << 20}) {
        ASSERT_TRUE(game->send(std::string(bytes, 'x')));
        EXPECT_EQ(game->readLine(60).value_or(""), "error: line too long (at most 65536 bytes)") << bytes;
    }
    EXPECT_EQ(game->command("scene").value_or(""), "ok \"MainScene\"");
    ExitStatus s = game->finish(30);
    EXPECT_TRUE(s.exited && s.code == 0) << s.describe();
    fs::remove_all(root);
}

// Runs the headless game on a script, its replies and stderr into files;
// the shell's `timeout` ends a game that never stops. The exit status.
int runScript(const fs::path& binary, const std::string& script, const fs::path& root, const std::string& before = "") {
    const std::string command = before + "timeout 60 '" + binary.string() + "' --headless --data-dir '" +
                                (root / "data").string() + "' --script " + script + " > '" +
                                (root / "out.txt").string() + "' 2> '" + (root / "err.txt").string() + "' < /dev/null";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A script is a regular file or a pipe: a device that never ends (or never
// ends its line) is refused at start with one line that says why; a long
// line in a real script is capped as the console caps it.
TEST(StartInputs, ScriptsAreFilesOrPipesAndTheirLinesAreCapped) {
    const fs::path root = scratchDir("script-inputs");
    for (const char* device : {"/dev/zero", "/dev/urandom"}) {
        EXPECT_EQ(runScript(gameBinary(), device, root), 2) << device;
        const std::string err = fileBytes(root / "err.txt");
        EXPECT_EQ(err.rfind(std::string("savanna-rider: --script ") + device + ": a character device", 0), 0u) << err;
        EXPECT_EQ(fileBytes(root / "out.txt"), "");
    }
    std::ofstream(root / "long.txt") << std::string(100'000, 'x') << "\nscene\nquit\n";
    EXPECT_EQ(runScript(gameBinary(), "'" + (root / "long.txt").string() + "'", root), 0);
    EXPECT_EQ(fileBytes(root / "out.txt"), "error: line too long (at most 65536 bytes)\nok \"MainScene\"\nok null\n");
    // A named pipe is read as its writer writes, and ends when the writer does.
    const fs::path pipe = root / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_EQ(runScript(gameBinary(), "'" + pipe.string() + "'", root, "(printf 'scene\\n' > '" + pipe.string() + "' &); "), 0);
    EXPECT_EQ(fileBytes(root / "out.txt"), "ok \"MainScene\"\n");
    fs::remove_all(root);
}

// Each data dir the game cannot use: it exits 2 and names the cause.
TEST(StartInputs, UnwritableDataDirIsRefusedWithTheCause) {
    const fs::path root = scratchDir("data-dir-causes");
    std::ofstream(root / "file") << "x";
    ::symlink((root / "nowhere").c_str(), (root / "dangling").c_str());
    fs::create_directories(root / "locked");
    ::chmod(root.c_str(), 0755);
    ::chmod((root / "locked").c_str(), 0555);
    auto user = unprivilegedUser();  // root may write anywhere: the permission case runs as a player
    // ...from a copy of the game that player can reach, wherever this checkout is.
    std::optional<ReachableGameCopy> reachable;
    if (user) {
        reachable.emplace();
        ASSERT_FALSE(reachable->binary().empty()) << reachable->error();
    }
    struct Case {
        fs::path dataDir;
        std::string cause;
        bool asPlayer;
    };
    const Case cases[] = {
        {root / "file" / "data", "a file is in the way", false},
        {root / "file", "a file is in the way", false},
        {root / "dangling" / "data", "is a dangling link", false},
        {root / std::string(300, 'n'), "is too long", false},
        {root / "locked" / "data", "permission denied", true},
    };
    for (const Case& c : cases) {
        LaunchOptions o;
        o.stderrPath = root / "stderr.txt";
        if (c.asPlayer) o.runAs = user;
        if (c.asPlayer && reachable) o.binary = reachable->binary();
        if (c.asPlayer && ::geteuid() == 0 && !user) continue;
        auto game = startGame(c.dataDir, o);
        ASSERT_TRUE(game);
        ExitStatus s = game->wait(30);
        EXPECT_TRUE(s.exited && s.code == 2) << c.dataDir << ": " << s.describe();
        const std::string err = game->stderrText();
        EXPECT_NE(err.find("cannot write the data directory"), std::string::npos) << err;
        EXPECT_NE(err.find(c.cause), std::string::npos) << c.dataDir << ": " << err;
    }
    ::chmod((root / "locked").c_str(), 0755);
    fs::remove_all(root);
}

// No X, no Wayland, no driver named: the window would be SDL's invisible
// offscreen fallback. The game says so in one line and exits 2 at once; a
// driver asked for by name still opens (the first test runs the window on
// the offscreen driver).
TEST(StartInputs, AWindowWithNoDisplayIsRefusedInOneLine) {
    const fs::path root = scratchDir("no-display");
    LaunchOptions o;
    o.headless = false;
    o.stderrPath = root / "stderr.txt";
    o.env = {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}};
    auto game = startGame(root / "data", o);
    ASSERT_TRUE(game);
    ExitStatus s = game->wait(5);
    EXPECT_TRUE(s.exited && s.code == 2) << s.describe();
    const std::string err = game->stderrText();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("no display"), std::string::npos) << err;
    EXPECT_NE(err.find("--headless"), std::string::npos) << err;
    fs::remove_all(root);
}

}  // namespace
