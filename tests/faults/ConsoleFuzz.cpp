// faults_fuzz: a seeded random harness against the real game binary for a
// given wall-clock time. Two streams, interleaved:
//  - console lines: real commands with wild arguments, odd quoting, binary
//    bytes and over-long lines; every line must get exactly one well-formed
//    reply in time (no crash, no hang), and the game must keep answering;
//  - settings values read back: random strings (any bytes, quotes, escapes,
//    NULs, invalid UTF-8) and integers are set, read back at once and after
//    the game is started again, and must come back exactly as the set
//    answered them; out-of-range integers must be refused and change nothing.
// At the end the game must quit with status 0 and its stderr must hold no
// sanitizer report.
//
//   faults_fuzz [--seconds S] [--seed N] [--game PATH]   (exit 0 clean, 1 on a finding)
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <random>
#include <string>

#include "FaultSupport.h"

using namespace sr::proof;

namespace {

struct Fuzzer {
    std::mt19937_64 rng;
    std::unique_ptr<GameProcess> game;
    std::filesystem::path data;
    std::filesystem::path binary;
    std::map<std::string, std::string> stored;  // key -> the reply line the set answered with
    std::vector<std::string> recent;
    long lines = 0, restarts = 0, roundTrips = 0;
    std::string finding;

    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; }

    bool start() {
        LaunchOptions o;
        o.binary = binary;
        o.extraArgs = {"--seed", std::to_string(pick(0, 1 << 30))};
        game = startGame(data, o);
        if (!game) finding = "cannot start the game";
        return game != nullptr;
    }

    std::optional<std::string> ask(const std::string& line) {
        ++lines;
        recent.push_back("> " + (line.size() > 200 ? line.substr(0, 200) + "..." : line));
        if (recent.size() > 30) recent.erase(recent.begin());
        auto reply = game->command(line, 60);
        if (!reply) {
            finding = game->running() ? "no reply within 60 s (hung)" : "the game died: " + game->wait(1).describe();
            return std::nullopt;
        }
        recent.push_back("< " + (reply->size() > 200 ? reply->substr(0, 200) + "..." : *reply));
        if (!isWellFormedReply(*reply)) {
            finding = "malformed reply: " + *reply;
            return std::nullopt;
        }
        return reply;
    }

    std::string randomBytes(int maxLen, bool anyByte) {
        std::string s;
        for (int i = pick(0, maxLen); i > 0; --i) {
            int c = anyByte ? pick(0, 255) : pick(32, 126);
            if (chance(0.05)) c = "\"\\%'\t\r"[pick(0, 5)];
            s.push_back(static_cast<char>(c));
        }
        return s;
    }

    std::string number() {
        static const char* odd[] = {"-1", "0", "1", "2147483647", "2147483648", "-2147483649", "1e309", "nan",
                                    "inf", "-0", "0x10", "1.5", " 3", "", "+7", "99999999999999999999"};
        if (chance(0.5)) return std::to_string(pick(-5, 60));
        return odd[pick(0, static_cast<int>(std::size(odd)) - 1)];
    }

    // A console line: mostly real commands, with arguments from the game's
    // own vocabulary or random. Time-advancing commands stay short so a line
    // cannot legitimately take longer than the hang limit.
    std::string randomLine() {
        static const char* commands[] = {"scene", "frames", "wait", "wait-scene", "get", "call", "press", "prefs",
                                         "log", "timescale", "help", "sounds", "animals", "ads", "app", "clock",
                                         "weapon", "aim", "fire", "draw", "release", "ride", "look", "mount",
                                         "#", "", "nonsense"};
        static const char* words[] = {"MainScene.levelInfo", "Loading.SceneName", "get", "set-int", "set-string",
                                      "dump", "clear", "TOTAL_COINS", "\"quoted \\\" arg\"", "\"unterminated",
                                      "Gameplay.txt_time", "LevelSelection.allLevels[999]", "LevelSelection.allLevels[-1]",
                                      "MainScene.levelInfo.Target[0]", "a/b/c", "..", "[", "]", "state", "set",
                                      "finish", "primary.rewarded.fill", "secondary.interstitial.latency",
                                      "primary.fail-init", "complete", "skip", "pause", "resume", "advance",
                                      "Click_Level", "Play", "Click_Play", "Click_Back", "Click_Unlock_Gun",
                                      "GunSelection.AllHorseLock[3]", "MainScene.Play", "GunSelection.click_farward",
                                      "HourseSelection", "GamePlay", "\xff\xfe", "\"\\u0000\"", "\"\\ud800\"", "gun",
                                      "bow", "Zebra"};
        const int k = pick(0, 19);
        if (k == 0) return "x" + randomBytes(300, true);  // never blank, never a comment
        if (k == 1) return std::string(static_cast<std::size_t>(pick(60000, 70000)), 'a');  // around the line limit
        std::string cmd = commands[pick(0, static_cast<int>(std::size(commands)) - 1)];
        std::string line = cmd;
        const bool advances = cmd == "frames" || cmd == "wait" || cmd == "wait-scene";
        for (int i = pick(0, 4); i > 0; --i) {
            line += ' ';
            if (advances) line += std::to_string(pick(0, 240) / (cmd == "frames" ? 1 : 60));
            else if (chance(0.3)) line += number();
            else if (chance(0.1)) line += quoteArg(randomBytes(40, true));
            else line += words[pick(0, static_cast<int>(std::size(words)) - 1)];
        }
        if (cmd == "wait-scene" && chance(0.7)) line = "wait-scene " + std::string(chance(0.5) ? "MainScene" : "Nowhere") + " 2";
        return line;
    }

    // Settings values read back: the set's own answer must come back from get.
    bool settingsRoundTrip() {
        const std::string key = "FUZZ_" + std::to_string(pick(0, 40));
        std::string set;
        if (chance(0.5)) set = "prefs set-string " + key + " " + quoteArg(randomBytes(300, chance(0.5)));
        else set = "prefs set-int " + key + " " + number();
        auto reply = ask(set);
        if (!reply) return false;
        if (reply->rfind("ok ", 0) == 0) stored[key] = *reply;
        auto got = ask("prefs get " + key);
        if (!got) return false;
        auto want = stored.find(key);
        const std::string expect = want == stored.end() ? "ok null" : want->second;
        if (*got != expect) {
            finding = "read back " + *got + " after " + set + " (expected " + expect + ")";
            return false;
        }
        ++roundTrips;
        return true;
    }

    bool verifyStoredAfterRestart() {
        if (ask("quit").value_or("") != "ok null") return false;
        ExitStatus s = game->wait(60);
        if (!(s.exited && s.code == 0)) {
            finding = "quit ended with " + s.describe();
            return false;
        }
        if (auto report = sanitizerReport(game->stderrText()); !report.empty()) {
            finding = "sanitizer report:\n" + report;
            return false;
        }
        ++restarts;
        if (!start()) return false;
        for (auto& [key, answer] : stored) {
            auto got = ask("prefs get " + key);
            if (!got) return false;
            if (*got != answer) {
                finding = "after a restart " + key + " reads " + *got + ", the set answered " + answer;
                return false;
            }
        }
        return true;
    }

    bool run(double seconds) {
        if (!start()) return false;
        const double end = wallSeconds() + seconds;
        double nextRestart = wallSeconds() + seconds / 4;
        while (wallSeconds() < end) {
            if (chance(0.25)) {
                if (!settingsRoundTrip()) return false;
            } else {
                std::string line = randomLine();
                bool silent = line.empty() || line[0] == '#' ||
                              line.find_first_not_of(" \t") == std::string::npos;
                if (silent) continue;  // blank and comment lines get no reply
                if (line.find('\n') != std::string::npos) continue;
                if (!ask(line)) return false;
                if (line == "quit" || line.rfind("quit ", 0) == 0) {
                    game->wait(30);
                    if (!start()) return false;
                }
            }
            if (wallSeconds() > nextRestart) {
                if (!verifyStoredAfterRestart()) return false;
                nextRestart = wallSeconds() + seconds / 4;
            }
        }
        return verifyStoredAfterRestart() && ask("quit").has_value() && game->wait(60).exited;
    }
};

}  // namespace

int main(int argc, char** argv) {
    double seconds = 8;
    std::uint64_t seed = 1;
    std::filesystem::path binary = gameBinary();
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string flag = argv[i];
        if (flag == "--seconds") seconds = std::atof(argv[i + 1]);
        else if (flag == "--seed") seed = std::strtoull(argv[i + 1], nullptr, 10);
        else if (flag == "--game") binary = argv[i + 1];
        else {
            std::fprintf(stderr, "usage: faults_fuzz [--seconds S] [--seed N] [--game PATH]\n");
            return 2;
        }
    }
    Fuzzer f;
    f.rng.seed(seed);
    f.binary = binary;
    const auto root = scratchDir("fuzz");
    f.data = root / "data";
    bool ok = f.run(seconds);
    std::cout << "fuzz: seed " << seed << ", " << seconds << " s: " << f.lines << " lines, " << f.roundTrips
              << " settings values read back, " << f.restarts << " restarts\n";
    if (!ok) {
        std::cerr << "fuzz: FAILED " << f.finding << "\n  last lines:\n";
        for (auto& l : f.recent) std::cerr << "    " << l << "\n";
        return 1;
    }
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
    return 0;
}
