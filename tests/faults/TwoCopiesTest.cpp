// Two copies of the game on one data dir: one game runs, the other says it
// is already running, exits 3 and touches nothing. Whatever the first one
// stores is what the next run finds.
//
// SR_TWO_COPY_TRIALS sets the number of simultaneous starts (default 12;
// scripts/soak runs 300).
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <map>

#include "FaultSupport.h"

using namespace sr::proof;
namespace fs = std::filesystem;

namespace {

constexpr int kAlreadyRunning = 3;

std::map<std::string, std::string> filesIn(const fs::path& dir) {
    std::map<std::string, std::string> out;
    for (auto& e : fs::directory_iterator(dir)) out[e.path().filename().string()] = fileBytes(e.path());
    return out;
}

int countLines(const std::string& text, const std::string& needle) {
    int n = 0;
    for (std::size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
    return n;
}

TEST(TwoCopies, ASecondCopySaysItIsAlreadyRunningAndExits3TouchingNothing) {
    const auto root = scratchDir("two-copies-later");
    const auto data = root / "data";
    auto first = startGame(data);
    ASSERT_TRUE(first);
    ASSERT_EQ(first->command("prefs set-int TOTAL_COINS 30").value_or(""), "ok 30");
    const auto before = filesIn(data);

    auto second = startGame(data);
    ASSERT_TRUE(second);
    EXPECT_FALSE(second->command("prefs get TOTAL_COINS", 10)) << "the second copy answered";
    ExitStatus s = second->wait();
    EXPECT_TRUE(s.exited && s.code == kAlreadyRunning) << s.describe();
    const std::string err = second->stderrText();
    EXPECT_EQ(countLines(err, "\n"), 1) << err;
    EXPECT_NE(err.find("already running"), std::string::npos) << err;
    EXPECT_TRUE(filesIn(data) == before) << "the second copy changed the data dir";

    // The first copy never noticed: it keeps saving, and its change is what the next run finds.
    ASSERT_EQ(first->command("prefs set-int TOTAL_COINS 40").value_or(""), "ok 40");
    EXPECT_EQ(gameLog(*first).find("settings:"), std::string::npos);
    EXPECT_EQ(first->command("quit").value_or(""), "ok null");
    EXPECT_TRUE(first->wait().exited);
    auto again = startGame(data);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->command("prefs get TOTAL_COINS").value_or(""), "ok 40");
    EXPECT_EQ(again->command("quit").value_or(""), "ok null");
    again->wait();
    std::error_code ec;
    fs::remove_all(root, ec);
}

// The lock file deleted under a running game (a cleaner, the player): a
// second copy still finds the game running, exits 3, and neither the first
// copy's progress nor its options are overwritten.
TEST(TwoCopies, ADeletedLockFileStillKeepsTheSecondCopyOut) {
    const auto root = scratchDir("two-copies-deleted-lock");
    const auto data = root / "data";
    auto first = startGame(data);
    ASSERT_TRUE(first);
    ASSERT_EQ(first->command("prefs set-int TOTAL_COINS 30").value_or(""), "ok 30");
    ASSERT_EQ(first->command("options set sound.music 0.25").value_or(""), "ok 0.25");
    fs::remove(data / "savanna-rider.lock");

    auto second = startGame(data);
    ASSERT_TRUE(second);
    EXPECT_FALSE(second->command("prefs get TOTAL_COINS", 10)) << "the second copy answered";
    ExitStatus s = second->wait();
    EXPECT_TRUE(s.exited && s.code == kAlreadyRunning) << s.describe();
    EXPECT_NE(second->stderrText().find("already running"), std::string::npos);

    ASSERT_EQ(first->command("prefs set-int TOTAL_COINS 40").value_or(""), "ok 40");
    EXPECT_EQ(first->command("quit").value_or(""), "ok null");
    EXPECT_TRUE(first->wait().exited);
    auto again = startGame(data);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->command("prefs get TOTAL_COINS").value_or(""), "ok 40");
    EXPECT_EQ(again->command("options get sound.music").value_or(""), "ok 0.25");
    EXPECT_EQ(again->command("quit").value_or(""), "ok null");
    again->wait();
    std::error_code ec;
    fs::remove_all(root, ec);
}

// Two copies started at the same instant: exactly one plays, the other
// exits 3, and the player's answered set is there on the next run.
TEST(TwoCopies, TwoCopiesStartedTogetherLeaveOneGameAndItsSaves) {
    const char* env = std::getenv("SR_TWO_COPY_TRIALS");
    const int trials = env && std::atoi(env) > 0 ? std::atoi(env) : 12;
    const auto root = scratchDir("two-copies-together");
    for (int trial = 0; trial < trials; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        const auto data = root / ("data-" + std::to_string(trial % 2));  // a fresh dir, then one with a store
        std::unique_ptr<GameProcess> copies[2] = {startGame(data), startGame(data)};
        ASSERT_TRUE(copies[0] && copies[1]);
        int players = 0;
        int winner = -1;
        for (int i = 0; i < 2; ++i) {
            const std::string value = std::to_string(1000 * trial + i);
            auto reply = copies[i]->command("prefs set-int TOTAL_COINS " + value, 20);
            if (reply) {
                EXPECT_EQ(*reply, "ok " + value);
                ++players;
                winner = i;
                continue;
            }
            ExitStatus s = copies[i]->wait();
            EXPECT_TRUE(s.exited && s.code == kAlreadyRunning) << s.describe() << copies[i]->stderrText();
            EXPECT_NE(copies[i]->stderrText().find("already running"), std::string::npos);
        }
        ASSERT_EQ(players, 1) << "not exactly one copy played";
        EXPECT_EQ(gameLog(*copies[winner]).find("settings:"), std::string::npos) << gameLog(*copies[winner]);
        EXPECT_EQ(copies[winner]->command("quit").value_or(""), "ok null");
        EXPECT_TRUE(copies[winner]->wait().exited);
        auto again = startGame(data);
        ASSERT_TRUE(again);
        EXPECT_EQ(again->command("prefs get TOTAL_COINS").value_or(""), "ok " + std::to_string(1000 * trial + winner));
        EXPECT_EQ(again->command("quit").value_or(""), "ok null");
        again->wait();
        EXPECT_TRUE(filesStartingWith(data, "prefs.db.corrupt").empty());
    }
    std::cout << trials << " simultaneous starts, one game each\n";
    std::error_code ec;
    fs::remove_all(root, ec);
}

}  // namespace
