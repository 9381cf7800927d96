// SIGKILL durability of the real game: the game is killed at random moments
// while it stores coins and unlocks (console sets, bursts of sets, and the
// mount screen's own purchase, which writes the balance and the unlock
// flag), and while it opens its store. Each restart must open the store
// cleanly (no file moved aside, SQLite's integrity check passing on a copy)
// and hold, for every key, the last value whose set had answered, or one
// of the sets still in flight when the kill landed.
//
// SR_FAULT_KILLS sets the number of kills (default 40; scripts/soak runs 1,000).
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <map>
#include <random>
#include <vector>

#include "FaultSupport.h"

using namespace sr::proof;
using nlohmann::json;

namespace {

int countFromEnv(const char* name, int fallback) {
    const char* env = std::getenv(name);
    int n = env ? std::atoi(env) : 0;
    return n > 0 ? n : fallback;
}

int killCount() { return countFromEnv("SR_FAULT_KILLS", 40); }

void spinMicroseconds(int us) {
    const double until = wallSeconds() + us * 1e-6;
    while (wallSeconds() < until) {
    }
}

// What each key may hold after a kill: the last answered value, or any value
// sent after it whose answer never came. Values are JSON texts; absent is "null".
struct Ledger {
    struct Entry {
        std::string answered = "null";
        std::vector<std::string> inFlight;  // in the order they were sent
    };
    std::map<std::string, Entry> keys;
    // Values sent as one change (a purchase: the flag and the balance): after
    // a kill the store holds all of them or none.
    std::vector<std::vector<std::pair<std::string, std::string>>> together;
    int killsWithSetsInFlight = 0;  // kills that landed while some set had no answer yet
    int inFlightSetsKept = 0;       // sets without an answer that the store held afterwards

    void sent(const std::string& key, const std::string& value) { keys[key].inFlight.push_back(value); }
    /// The set of `value` answered: it and everything sent before it for the key are settled.
    void answered(const std::string& key, const std::string& value) {
        Entry& e = keys[key];
        e.answered = value;
        auto at = std::find(e.inFlight.begin(), e.inFlight.end(), value);
        e.inFlight.erase(e.inFlight.begin(), at == e.inFlight.end() ? at : at + 1);
    }
    /// Checks a dump against the ledger; then the dump becomes what was answered.
    std::string check(const json& dump) {
        std::string problems;
        auto stored = [&](const std::string& key) { return dump.contains(key) ? dump[key].dump() : "null"; };
        for (auto& change : together) {
            std::size_t held = 0;
            for (auto& [key, value] : change) held += stored(key) == value ? 1 : 0;
            if (held != 0 && held != change.size()) {
                problems += "half a change is stored:";
                for (auto& [key, value] : change) problems += " " + key + "=" + stored(key) + " (sent " + value + ")";
                problems += "\n";
            }
        }
        together.clear();
        bool anyInFlight = false;
        for (auto& [key, e] : keys) {
            anyInFlight = anyInFlight || !e.inFlight.empty();
            const std::string now = stored(key);
            bool inFlight = std::find(e.inFlight.begin(), e.inFlight.end(), now) != e.inFlight.end();
            if (now != e.answered && !inFlight)
                problems += key + " holds " + now + ", but its last answered set stored " + e.answered + "\n";
            if (now != e.answered && inFlight) ++inFlightSetsKept;
            e.answered = now;
            e.inFlight.clear();
        }
        if (anyInFlight) ++killsWithSetsInFlight;
        return problems;
    }
};

class Round {
public:
    Round(std::mt19937& rng, Ledger& ledger, GameProcess& game) : rng_(rng), ledger_(ledger), game_(game) {}

    /// One set that waits for its answer.
    bool set(const std::string& key, const json& value) {
        ledger_.sent(key, value.dump());
        auto reply = game_.command(commandFor(key, value), 30);
        if (!reply) return false;
        EXPECT_EQ(reply->rfind("ok ", 0), 0u) << *reply;
        ledger_.answered(key, value.dump());
        return true;
    }

    /// Sends `lines` without waiting, kills the game after a random delay,
    /// then credits the answers that came before it died.
    void burstThenKill(const std::vector<std::pair<std::string, json>>& sets, int maxDelayUs) {
        for (auto& [key, value] : sets) {
            ledger_.sent(key, value.dump());
            game_.send(commandFor(key, value));
        }
        spinMicroseconds(std::uniform_int_distribution<int>(0, maxDelayUs)(rng_));
        game_.kill(SIGKILL);
        for (auto& [key, value] : sets) {
            auto reply = game_.readLine(10);
            if (!reply) break;
            ledger_.answered(key, value.dump());
        }
    }

    int coins = 0;
    int level = 1;

private:
    static std::string commandFor(const std::string& key, const json& value) {
        if (value.is_number_integer()) return "prefs set-int " + key + " " + value.dump();
        return "prefs set-string " + key + " " + quoteArg(value.get<std::string>());
    }
    std::mt19937& rng_;
    Ledger& ledger_;
    GameProcess& game_;
};

std::string unlockKey(int mount) { return "IS_GUN_" + std::to_string(mount) + "_UNLOCK"; }

// The mount screen's purchase: the game itself writes the balance and the flag.
void buyThenKill(std::mt19937& rng, Ledger& ledger, GameProcess& game, Round& round, int mount, int maxDelayUs = 800) {
    round.coins += 1000;
    ASSERT_TRUE(round.set("TOTAL_COINS", round.coins));
    ASSERT_TRUE(round.set(unlockKey(mount), "FALSE"));
    ASSERT_EQ(game.command("press Play").value_or(""), "ok null");
    ASSERT_EQ(game.command("wait-scene HourseSelection 10").value_or(""), "ok \"HourseSelection\"");
    ASSERT_EQ(game.command("frames 1").value_or(""), "ok 1");
    for (int page = 1; page < mount; ++page) ASSERT_EQ(game.command("press click_farward").value_or(""), "ok null");
    const int prices[9] = {0, 0, 100, 150, 200, 300, 400, 500, 600};
    const int after = round.coins - prices[mount];
    ledger.sent("TOTAL_COINS", json(after).dump());
    ledger.sent(unlockKey(mount), json("TRUE").dump());
    ledger.together.push_back({{"TOTAL_COINS", json(after).dump()}, {unlockKey(mount), json("TRUE").dump()}});
    game.send("press Click_Unlock_Gun");
    spinMicroseconds(std::uniform_int_distribution<int>(0, maxDelayUs)(rng));
    game.kill(SIGKILL);
    if (game.readLine(10).value_or("") == "ok null") {
        ledger.answered("TOTAL_COINS", json(after).dump());
        ledger.answered(unlockKey(mount), json("TRUE").dump());
    }
}

TEST(GameDurability, EveryAnsweredSetSurvivesSigkillAtRandomMoments) {
    const auto root = scratchDir("durability");
    const auto data = root / "data";
    std::mt19937 rng(static_cast<unsigned>(std::getenv("SR_FAULT_SEED") ? std::atoi(std::getenv("SR_FAULT_SEED")) : 8));
    Ledger ledger;
    int serial = 0;
    const int kills = killCount();
    for (int k = 0; k < kills; ++k) {
        std::string error;
        auto game = startGame(data);
        ASSERT_TRUE(game);
        const int kind = std::uniform_int_distribution<int>(0, 9)(rng);
        if (kind == 0) {  // while the store opens (recovery, checkpoint, priming)
            spinMicroseconds(std::uniform_int_distribution<int>(0, 40000)(rng));
            game->kill(SIGKILL);
        } else {
            // The store opened cleanly and holds what was answered before the last kill.
            auto dump = jsonValue(game->command("prefs dump", 30));
            ASSERT_TRUE(dump && dump->is_object()) << "kill " << k << ": the game did not answer after a restart";
            std::string problems = ledger.check(*dump);
            ASSERT_EQ(problems, "") << "after kill " << k;
            std::string log = gameLog(*game);
            ASSERT_EQ(log.find("settings:"), std::string::npos) << "kill " << k << ": " << log;

            Round round(rng, ledger, *game);
            round.coins = dump->value("TOTAL_COINS", 0);
            const int answered = std::uniform_int_distribution<int>(0, 30)(rng);
            bool alive = true;
            for (int i = 0; i < answered && alive; ++i) {
                if (i % 3 == 2) alive = round.set("UNLOCK_LEVELS", 1 + (++serial % 41));
                else alive = round.set("TOTAL_COINS", round.coins += 10);
            }
            ASSERT_TRUE(alive) << "kill " << k << ": the game stopped answering";
            if (kind <= 3) {
                buyThenKill(rng, ledger, *game, round, std::uniform_int_distribution<int>(2, 8)(rng));
            } else {
                std::vector<std::pair<std::string, json>> burst;
                for (int i = std::uniform_int_distribution<int>(1, 8)(rng); i > 0; --i) {
                    if (i % 2) burst.emplace_back("TOTAL_COINS", round.coins += 10);
                    else burst.emplace_back(unlockKey(2 + i % 7), "TRUE-" + std::to_string(++serial));
                }
                round.burstThenKill(burst, 1500);
            }
        }
        ExitStatus status = game->wait(30);
        ASSERT_TRUE(status.signal == SIGKILL || status.exited) << status.describe();
        ASSERT_EQ(integrityOfCopy(data, root / "check"), "ok") << "after kill " << k;
        ASSERT_TRUE(filesStartingWith(data, "prefs.db.corrupt").empty()) << "a file was moved aside after kill " << k;
    }
    // A last, clean run: everything answered is there, and the game quits normally.
    auto game = startGame(data);
    ASSERT_TRUE(game);
    auto dump = jsonValue(game->command("prefs dump", 30));
    ASSERT_TRUE(dump);
    EXPECT_EQ(ledger.check(*dump), "");
    std::cout << kills << " kills, " << ledger.killsWithSetsInFlight << " with sets in flight, "
              << ledger.inFlightSetsKept << " unanswered sets found stored\n";
    EXPECT_EQ(game->command("quit").value_or(""), "ok null");
    EXPECT_TRUE(game->wait(30).exited);
    EXPECT_EQ(sanitizerReport(game->stderrText()), "");
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
}

// Microseconds from sending a purchase to its answer, the longest of a few.
int purchaseMicroseconds(const std::filesystem::path& data) {
    auto game = startGame(data);
    if (!game) return 0;
    std::mt19937 rng(1);
    Ledger ledger;
    Round round(rng, ledger, *game);
    round.coins = 1000;
    double longest = 0;
    round.set("TOTAL_COINS", round.coins);
    game->command("press Play");
    game->command("wait-scene HourseSelection 10");
    game->command("frames 1");
    for (int mount = 2; mount <= 5; ++mount) {
        game->command("press click_farward");
        const double start = wallSeconds();
        game->command("press Click_Unlock_Gun");
        longest = std::max(longest, wallSeconds() - start);
    }
    game->command("quit");
    game->wait();
    return static_cast<int>(longest * 1e6);
}

// The mount screen's purchase killed at every point of its run (the kills
// are spread over twice the time a purchase takes): each restart finds the
// mount bought and its price paid, or neither.
// SR_PURCHASE_KILLS sets the number of kills (default 16; scripts/soak runs 300).
TEST(GameDurability, APurchaseKilledAtAnyMomentKeepsBothOrNeither) {
    const auto root = scratchDir("purchase-kills");
    const auto data = root / "data";
    const int maxDelayUs = 2 * std::max(purchaseMicroseconds(data), 200);
    std::filesystem::remove_all(data);
    std::mt19937 rng(static_cast<unsigned>(countFromEnv("SR_FAULT_SEED", 5)));
    Ledger ledger;
    const int kills = countFromEnv("SR_PURCHASE_KILLS", 16);
    for (int k = 0; k <= kills; ++k) {
        auto game = startGame(data);
        ASSERT_TRUE(game);
        auto dump = jsonValue(game->command("prefs dump", 30));
        ASSERT_TRUE(dump && dump->is_object()) << "kill " << k << ": the game did not answer after a restart";
        ASSERT_EQ(ledger.check(*dump), "") << "after kill " << k;
        if (k == kills) {
            EXPECT_EQ(game->command("quit").value_or(""), "ok null");
            EXPECT_TRUE(game->wait(30).exited);
            break;
        }
        Round round(rng, ledger, *game);
        buyThenKill(rng, ledger, *game, round, std::uniform_int_distribution<int>(2, 8)(rng), maxDelayUs);
        ExitStatus status = game->wait(30);
        ASSERT_TRUE(status.signal == SIGKILL || status.exited) << status.describe();
        ASSERT_EQ(integrityOfCopy(data, root / "check"), "ok") << "after kill " << k;
        ASSERT_TRUE(filesStartingWith(data, "prefs.db.corrupt").empty()) << "a file was moved aside after kill " << k;
    }
    std::cout << kills << " purchases killed within " << maxDelayUs << " us, " << ledger.inFlightSetsKept
              << " unanswered values found stored\n";
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
}

}  // namespace
