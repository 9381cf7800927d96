// Two games in one process: the first plays a little (coins stored, a level
// chosen, the Hunter rules switched on, a rewarded video asked for), then
// goes; the second, in a fresh data dir, must see none of the first one's run.
// It reads exactly what a first game in a fresh process reads.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

#include "ads/AdNetworks.h"
#include "ads/HalvornAds.h"
#include "app/Game.h"
#include "hunt/AnimalAlarm.h"
#include "hunt/AnimalSenses.h"
#include "hunt/AnimalWound.h"
#include "hunt/HitMarker.h"
#include "hunt/HuntReport.h"
#include "options/Captions.h"
#include "options/OptionsScreen.h"
#include "platform/console/Console.h"
#include "run/EventManager.h"
#include "run/HuntRecord.h"
#include "run/HuntRules.h"
#include "run/RunServices.h"
#include "run/RunState.h"
#include "sound/SoundManager.h"
#include "trophies/TrophyStore.h"

using namespace sr;

namespace {

namespace fs = std::filesystem;

// Owns one game for the length of a scope; leaving the scope ends the game. Start can yield null,
// so a test has to check game before sending a line. The seed is fixed, so differing seeds cannot
// explain a difference between two runs.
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

/// What the console shows of the run's state.
std::map<std::string, std::string> runReadings(GameRun& run) {
    // Readings are keyed by the console line that made them, so a mismatch names its source. The
    // last two are taken straight from the run's state instead of through the console.
    std::map<std::string, std::string> seen;
    for (const char* line : {"get MainScene.levelInfo", "get Loading.SceneName", "get Gameplay.rewardCaller",
                             "options get game.mode", "prefs get TOTAL_COINS", "scene"})
        seen[line] = run(line);
    seen["tips shown"] = std::to_string(game::RunState::current().tipsShown);
    seen["hunter"] = game::HuntRules::hunter() ? "yes" : "no";
    return seen;
}

// Clears what an earlier process with the same id may have left, but does not create the folder.
fs::path freshDir(const std::string& name) {
    const fs::path dir = fs::temp_directory_path() / ("sr-two-games-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    return dir;
}

TEST(TwoGamesInOneProcess, TheSecondSeesNothingOfTheFirstOnesRun) {
    const fs::path first = freshDir("first"), second = freshDir("second");
    std::map<std::string, std::string> fresh, played;
    {
        // The inner scope matters: its closing brace destroys the first game, and the checks after
        // it look at the process while no game exists.
        GameRun run(first);
        ASSERT_TRUE(run.game);
        // The baseline must be read before the first command, since the second game is compared
        // with it.
        fresh = runReadings(run);
        for (const char* line : {"prefs set-int TOTAL_COINS 777", "prefs set-int UNLOCK_LEVELS 14",
                                 "options set game.mode hunter", "press Play", "wait-scene HourseSelection 5.2",
                                 "frames 1", "press Click_Play", "wait-scene LevelSelection 5.2", "frames 1",
                                 "press Click_Level 14", "wait-scene GamePlay 5.2", "frames 1",
                                 "press Click_ObjectiveOK", "wait 4", "aim 0 300 200", "fire", "wait 0.5", "fire",
                                 "press click_Rewarded_Bullet", "frames 2"})
            ASSERT_EQ(run(line).rfind("ok", 0), 0u) << line;
        played = runReadings(run);
        // Shows that the pointer is set during play, so finding it null after the game ends means
        // something.
        EXPECT_NE(game::RunState::current().events, nullptr);
    }
    // Between games nothing of the run is left.
    EXPECT_EQ(game::RunState::current().sceneName, "");
    EXPECT_EQ(game::RunState::current().level.LevelNum(), 0);
    EXPECT_FALSE(game::HuntRules::hunter());
    EXPECT_EQ(game::EventManager::instance, nullptr);
    EXPECT_EQ(game::HuntRecord::listener, nullptr);
    EXPECT_EQ(game::RunServices::sound, nullptr);
    EXPECT_EQ(game::RunServices::ads, nullptr);
    // The scenes' one-instance components and live rosters went with the scenes.
    EXPECT_EQ(game::SoundManager::instance, nullptr);
    // These statics point at components that die with their scenes; one left set would dangle into
    // the next game.
    EXPECT_EQ(game::HalvornAds::instance, nullptr);
    EXPECT_EQ(game::AnimalSenses::instance, nullptr);
    EXPECT_EQ(game::HitMarker::instance, nullptr);
    EXPECT_EQ(game::HuntReport::instance, nullptr);
    EXPECT_EQ(game::Captions::instance, nullptr);
    EXPECT_EQ(game::OptionsScreen::instance, nullptr);
    EXPECT_EQ(game::TrophyStore::current(), nullptr);
    EXPECT_TRUE(game::AnimalAlarm::roster().empty());
    EXPECT_TRUE(game::AnimalWound::roster().empty());
    EXPECT_TRUE(game::AdNetworks::inOrder().empty());
    {
        GameRun run(second);
        ASSERT_TRUE(run.game);
        const auto seen = runReadings(run);
        // Both maps come from runReadings and so have the same keys, which is why at() cannot
        // throw here.
        for (const auto& [what, value] : fresh) {
            EXPECT_EQ(seen.at(what), value) << what;
            if (what != "scene") {
                // A reading that play never altered would match in the second game even if state
                // leaked, so each one except the scene must have moved away from its fresh value.
                EXPECT_NE(played.at(what), value) << what << ": the first game never changed it";
            }
        }
    }
    // Both games are gone by now, so neither loses its data folder while running.
    fs::remove_all(first);
    fs::remove_all(second);
}

}  // namespace

namespace {

// Tally is local to this test, so its slot is shared with no other code.
TEST(TwoGamesInOneProcess, AResetSetsTheRunsSlotsBackInPlace) {
    struct Tally {
        int shots = 0;
    };
    Tally& tally = game::RunState::current().slot<Tally>();
    tally.shots = 3;
    game::RunState::current().tipsShown = 2;
    game::RunState::reset();
    // The address must survive the reset, because holders keep a reference rather than asking
    // again: the old reference that read 3 shots now reads 0.
    EXPECT_EQ(&game::RunState::current().slot<Tally>(), &tally);   // a view bound to it stays valid
    EXPECT_EQ(tally.shots, 0);
    EXPECT_EQ(game::RunState::current().tipsShown, 0u);
}

}  // namespace
