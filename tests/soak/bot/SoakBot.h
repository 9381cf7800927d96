#pragma once
// SoakBot: a seeded player that plays Savanna Rider through its console for
// N hunts, from a fresh install: the menus (switches, privacy panel), mount
// purchases it can and cannot afford, levels old and new, the hunt with gun
// and bow (wins, time-outs, empty magazines, offers taken and declined),
// the between-screens ads with random fill and latency finished or skipped,
// and leaving the app and coming back. It keeps its own account of coins,
// unlocked levels and mounts and checks the game's store against it.
//
// It plays what the game has: where the hunt has no playable controller yet
// it enters the hunt scene, does what the hunt would do on arrival (store
// "SHOW_ADS"), and starts the app again on the same data dir, a fresh run
// that must find its progress where it left it.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "driver/GameProcess.h"

namespace sr::proof {

struct BotOptions {
    int hunts = 20;
    std::uint64_t seed = 1;
    std::filesystem::path dataDir;        ///< empty: a fresh scratch dir
    std::filesystem::path binary = gameBinary();
    std::vector<std::pair<std::string, std::string>> env;
    double replyTimeoutSeconds = 120.0;   ///< one reply's wall-clock limit (a hang)
    long maxRssGrowthKb = -1;             ///< fail when RSS grows more than this after warm-up (-1: report only)
    int warmupHunts = 1;                  ///< RSS is compared against the value after this many hunts
    bool verbose = false;                 ///< echo every command and reply to stderr
};

struct BotReport {
    int hunts = 0;
    int wins = 0;
    int losses = 0;         ///< offers declined: the failed panel
    int offersTaken = 0;    ///< rewards granted
    int purchases = 0;
    int refusedPurchases = 0;
    int adsFinished = 0;
    int adsSkipped = 0;
    int pauses = 0;
    int appStarts = 0;
    int shots = 0;
    int kills = 0;
    long commands = 0;
    long rssAfterWarmupKb = 0;
    long rssAfterLastKb = 0;
    long peakRssKb = 0;
    bool huntPlayable = false;
    std::vector<std::string> failures;
    bool ok() const { return failures.empty(); }
    std::string summary() const;
};

class SoakBot {
public:
    explicit SoakBot(BotOptions options);
    ~SoakBot();
    BotReport run();

private:
    // [process] one run of the app
    bool launch();
    bool quitApp();
    std::optional<std::string> ask(const std::string& line);
    std::optional<nlohmann::json> value(const std::string& line);
    bool expectOk(const std::string& line);
    void fail(const std::string& what);
    bool failed() const { return !report_.failures.empty(); }

    // [screens]
    void mainMenu();
    void mountSelection();
    void levelSelection();
    void hunt();
    void playHunt();
    void placeholderHunt();
    bool advanceUntilScene(const std::string& scene, double limitSeconds);
    void advance(double seconds);
    void handleAdOnScreen();
    void maybeLeaveAndReturn();
    void shuffleAdKnobs();

    // [hunt]
    bool live(const std::string& path);
    void takeOrDeclineOffer(const std::string& watch, const std::string& cross, const std::string& panel);
    bool shootAt(const std::vector<std::string>& targets, bool bow);
    void missOnPurpose(bool bow);
    void leaveHunt(bool completed);

    // [model] what the store must hold
    void checkStore();
    int storedInt(const std::string& key);
    std::string storedString(const std::string& key);
    bool pressOrNote(const std::string& handler, const std::string& arg = "");

    bool chance(double p);
    int pick(int lo, int hi);  ///< inclusive

    BotOptions options_;
    BotReport report_;
    std::mt19937_64 rng_;
    std::unique_ptr<GameProcess> game_;
    std::vector<std::string> transcript_;  ///< the last commands and replies, for a failure's context
    bool hasHuntCommands_ = false;
    bool ownsDataDir_ = false;
    // The bot's own account.
    int coins_ = 0;
    int unlockedLevels_ = 1;
    int chosenMount_ = 1;
    std::vector<bool> mountsOwned_ = std::vector<bool>(9, false);
    bool showAdsWritten_ = false;
    int rewardsThisHunt_ = 0;
};

}  // namespace sr::proof
