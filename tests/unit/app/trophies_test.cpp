// The trophy book in the whole game: a level won through the menus is in the
// book and in trophies.json beside the options; a restart reads it back; a
// damaged book is moved aside and the game starts with an empty one. The
// progress store never holds any of it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/Game.h"
#include "platform/console/Console.h"

using namespace sr;

namespace {

namespace fs = std::filesystem;

// Owns one headless game on the given data folder. The game is destroyed with this object, so a
// second GameRun on the same folder, after the first has left its block, is a restart that can
// only know what the first one left on disk.
struct GameRun {
    std::unique_ptr<app::Game> game;
    explicit GameRun(const fs::path& dir) {
        app::Options options;
        options.headless = true;
        options.dataDir = dir;
        options.seed = 1;
        game = app::Game::start(options);
    }
    std::string operator()(const std::string& line) { return game->console().handleLine(line).value_or("<none>"); }
};

TEST(TrophiesInTheGame, AWonLevelIsInTheBookAfterARestartAndNeverInTheProgressStore) {
    const fs::path dir = fs::temp_directory_path() / ("sr-trophies-game-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    std::string book, progress;
    {
        GameRun run(dir);
        ASSERT_TRUE(run.game);
        EXPECT_EQ(run("trophies"), R"(ok {"version":1,"species":{},"levels":{}})");
        // Order matters, since each scene must be open before its buttons can be pressed. Only the
        // "ok" at position 0 is checked, and the first refusal ends the test.
        for (const char* line : {"press Play", "wait-scene HourseSelection 5.2", "frames 1", "press Click_Play",
                                 "wait-scene LevelSelection 5.2", "frames 1", "press Click_Level 1",
                                 "wait-scene GamePlay 5.2", "frames 1", "press Click_ObjectiveOK", "wait 4",
                                 "aim Zebra", "fire", "wait 9", "aim cheetah", "fire", "wait 9"})
            ASSERT_EQ(run(line).rfind("ok", 0), 0u) << line;
        ASSERT_EQ(run("get Gameplay.Panel_Completed.live"), "ok true");
        book = run("trophies");
        EXPECT_NE(book.find(R"("Zebra":{"kills":1,)"), std::string::npos) << book;
        EXPECT_NE(book.find(R"("cheetah":{"kills":1,)"), std::string::npos) << book;
        EXPECT_NE(book.find(R"("levels":{"1":{"completions":1,"fastestSeconds":)"), std::string::npos) << book;
        // Kept outside the block so that both later runs can be compared with it exactly.
        progress = run("prefs dump");
        for (const char* word : {"trophy", "Zebra", "cheetah", "kills"})
            EXPECT_EQ(progress.find(word), std::string::npos) << progress;
    }
    ASSERT_TRUE(fs::exists(dir / "trophies.json"));
    {
        GameRun run(dir);
        EXPECT_EQ(run("trophies"), book);
        EXPECT_EQ(run("prefs dump"), progress);
    }
    { std::ofstream(dir / "trophies.json", std::ios::trunc) << "{\"species\": {\"Zebra\""; }
    {
        // The book now ends inside an unclosed object, so it cannot be parsed. Progress must come
        // through unchanged.
        GameRun run(dir);
        EXPECT_EQ(run("trophies"), R"(ok {"version":1,"species":{},"levels":{}})");
        EXPECT_EQ(run("prefs dump"), progress);
        EXPECT_EQ(run("trophies now"), "error: usage: trophies");
    }
    // The comparison adds 1 for a name that starts with the prefix. The intact book read by the
    // second run must not add a copy.
    int copies = 0;
    for (auto& e : fs::directory_iterator(dir)) copies += e.path().filename().string().rfind("trophies.json.damaged-", 0) == 0;
    EXPECT_EQ(copies, 1);
    fs::remove_all(dir);
}

}  // namespace
