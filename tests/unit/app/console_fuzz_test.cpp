// The console never crashes and always answers one line: a seeded random
// harness of garbage, binary bytes, odd quoting and real commands with wild
// arguments, played against a real game in-process.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>

#include "app/Game.h"
#include "platform/console/Console.h"

using namespace sr;

namespace {

// Roughly one line in ten is raw bytes; the rest are a command name with zero to four arguments.
// Every draw comes from the caller's rng, so the same generator state gives the same line again.
std::string randomLine(std::mt19937& rng) {
    static const char* commands[] = {"scene", "frames", "wait", "wait-scene", "get", "call", "press", "prefs",
                                     "log", "timescale", "help", "sounds", "animals", "ads", "app", "clock",
                                     "weapon", "aim", "fire", "draw", "release", "ride", "look", "mount"};
    // Some words sit just outside a numeric range: 2147483648 is one more than the largest 32-bit
    // int, and 1e309 is too large for a double.
    static const char* words[] = {"MainScene.levelInfo", "Loading.SceneName", "get", "set-int", "set-string",
                                  "dump", "clear", "TOTAL_COINS", "\"quoted \\\" arg\"", "\"unterminated",
                                  "-1", "0", "1", "2147483648", "1e309", "nan", "inf", "0x10", "Gameplay.txt_time",
                                  "LevelSelection.allLevels[999]", "MainScene.levelInfo.Target[0]", "a/b/c",
                                  "..", "[", "]", "primary.rewarded.fill", "complete", "skip", "pause",
                                  "resume", "Click_Level", "\xff\xfe", "\"\\u0000\""};
    std::uniform_int_distribution<int> kind(0, 9);
    std::string line;
    int k = kind(rng);
    if (k == 0) {  // raw bytes
        // Bytes are drawn as int because the standard does not allow a char type for
        // uniform_int_distribution.
        std::uniform_int_distribution<int> len(0, 200), byte(0, 255);
        for (int i = len(rng); i > 0; --i) {
            char c = static_cast<char>(byte(rng));
            // A newline would make this two lines, so it is dropped; the result can be shorter
            // than the length drawn, or empty.
            if (c != '\n') line.push_back(c);
        }
        return line;
    }
    line = commands[std::uniform_int_distribution<int>(0, std::size(commands) - 1)(rng)];
    for (int i = std::uniform_int_distribution<int>(0, 4)(rng); i > 0; --i) {
        line += ' ';
        // One argument in four is a small integer from -5 to 5, near the edges of indexes and
        // counts.
        if (std::uniform_int_distribution<int>(0, 3)(rng) == 0)
            line += std::to_string(std::uniform_int_distribution<int>(-5, 5)(rng));
        else
            line += words[std::uniform_int_distribution<int>(0, std::size(words) - 1)(rng)];
    }
    return line;
}

TEST(ConsoleFuzz, EveryLineGetsOneWellFormedReplyAndTheGameKeepsAnswering) {
    auto dir = std::filesystem::temp_directory_path() / ("sr-fuzz-" + std::to_string(::getpid()));
    app::Options options;
    options.headless = true;
    options.dataDir = dir;
    auto game = app::Game::start(options);
    ASSERT_TRUE(game);
    auto& console = game->console();
    // A fixed seed makes a failing line come up again on the next run.
    std::mt19937 rng(12345);
    for (int i = 0; i < 3000; ++i) {
        std::string line = randomLine(rng);
        auto reply = console.handleLine(line);
        // Runs what the line deferred before the next one is handled, since this loop draws no
        // frames itself.
        game->engine().flushDeferred();
        if (!reply) continue;  // blank or comment
        ASSERT_EQ(reply->find('\n'), std::string::npos) << line;
        ASSERT_TRUE(reply->rfind("ok ", 0) == 0 || reply->rfind("error: ", 0) == 0) << line << " -> " << *reply;
    }
    auto scene = console.handleLine("scene");
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->rfind("ok \"", 0), 0u);
    // The game goes first, so its data directory is not deleted under it.
    game.reset();
    std::filesystem::remove_all(dir);
}

}  // namespace
