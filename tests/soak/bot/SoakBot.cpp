/*
 * Plays the game through its console as a player would, while keeping a model of its own (coins,
 * mounts owned, levels unlocked) that checkStore() compares with the stored prefs. run() starts
 * the process, then asks for the active scene again and again and hands control to the method for
 * that screen, which presses buttons and waits for the next scene. Console lines other than the
 * closing quit go through ask(), which sends nothing once failed() holds, so the later steps of a
 * screen fall through quietly. Random choices come from the one seeded generator. The model must
 * change in the same step as the game's own store, or the next check reports a difference.
 */
#include "bot/SoakBot.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <sstream>

namespace sr::proof {

using nlohmann::json;

namespace {

// Slot 0 is padding so that the mount number is the index, and mount 1 costs nothing because run()
// marks it owned. Prices must not fall as the number rises: mountSelection() takes the first
// locked mount as the cheapest one.
constexpr int kMountPrices[9] = {0, 0, 100, 150, 200, 300, 400, 500, 600};  // by mount number 1..8
// Caps the unlocked count after a win, and stops levelSelection() from trying a locked card when
// there is none left.
constexpr int kLevels = 41;
// Must equal what the game pays for a kill, since playHunt() adds it to the bot's own count and
// checkStore() then expects the same total in the store.
constexpr int kCoinsPerKill = 10;
// Each command adds two entries, the line and its reply, so 60 entries hold the last 30 commands.
constexpr std::size_t kTranscriptLines = 60;

std::string unlockKey(int mount) { return "IS_GUN_" + std::to_string(mount) + "_UNLOCK"; }

}  // namespace

std::string BotReport::summary() const {
    std::ostringstream s;
    s << "hunts " << hunts << (huntPlayable ? "" : " (hunt not playable yet: menus, ads and restarts only)")
      << ", wins " << wins << ", losses " << losses << ", offers taken " << offersTaken << ", shots " << shots
      << ", kills " << kills << ", mounts bought " << purchases << " (refused " << refusedPurchases << ")"
      << ", ads finished " << adsFinished << " / skipped " << adsSkipped << ", pauses " << pauses
      << ", app starts " << appStarts << ", commands " << commands << "; RSS after warm-up " << rssAfterWarmupKb
      << " kB, after last hunt " << rssAfterLastKb << " kB, peak " << peakRssKb << " kB";
    return s.str();
}

// rng_ is seeded from options_, not from the moved-from parameter, so options_ has to be declared
// before rng_ in the class.
SoakBot::SoakBot(BotOptions options) : options_(std::move(options)), rng_(options_.seed) {
    if (options_.dataDir.empty()) {
        // The store goes one level below the scratch directory, which is why the destructor
        // removes the parent path and not dataDir itself.
        options_.dataDir = scratchDir("soak") / "data";
        ownsDataDir_ = true;
    }
}

SoakBot::~SoakBot() {
    game_.reset();
    // A directory passed in by the caller is left alone, and so is the bot's own one after a
    // failed run, which keeps the store there to look at.
    if (ownsDataDir_ && report_.ok()) {
        std::error_code ec;
        std::filesystem::remove_all(options_.dataDir.parent_path(), ec);
    }
}

// The draw lies in [0, 1), so a probability of 0 never hits. Every call uses up random numbers:
// adding or removing one shifts all later choices for the same seed.
bool SoakBot::chance(double p) { return std::uniform_real_distribution<double>(0.0, 1.0)(rng_) < p; }
// Both ends are included, and lo must not exceed hi. That is why pick(1, unlockedLevels_) needs at
// least one unlocked level.
int SoakBot::pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

// [process] ------------------------------------------------------------------

bool SoakBot::launch() {
    LaunchOptions lo;
    lo.binary = options_.binary;
    lo.dataDir = options_.dataDir;
    lo.env = options_.env;
    // Each start gets its own seed, still repeatable from the options: with seed 7 the first start
    // runs with 7 and the second with 8, as appStarts goes up only after a successful start.
    lo.extraArgs = {"--seed", std::to_string(options_.seed + static_cast<std::uint64_t>(report_.appStarts))};
    std::string error;
    game_ = GameProcess::start(lo, &error);
    if (!game_) {
        fail("cannot start the game: " + error);
        return false;
    }
    ++report_.appStarts;
    auto help = value("help");
    if (!help) return false;
    // Looks for a quote followed by fire in the dumped help. The result decides whether playHunt()
    // may plan to shoot at all or just lets the clock run out.
    hasHuntCommands_ = help->dump().find("\"fire") != std::string::npos;
    return expectOk("frames 1");  // the first scene has started
}

// Sends quit straight to the process and not through ask(), so it still works after a failure,
// when run() has to close the game all the same. The result is false if anything has failed so
// far, not just the quit.
bool SoakBot::quitApp() {
    if (!game_) return true;
    auto reply = game_->command("quit", options_.replyTimeoutSeconds);
    // Waiting for the exit comes before reading stderr, because sanitizers can print findings,
    // such as leaks, only as the process ends.
    ExitStatus status = game_->wait(options_.replyTimeoutSeconds);
    std::string report = sanitizerReport(game_->stderrText());
    if (!report.empty()) fail("sanitizer report from the game:\n" + report);
    if (!reply || *reply != "ok null") fail("quit answered " + reply.value_or("nothing"));
    if (!status.exited || status.code != 0) fail("the game ended with " + status.describe() + " after quit");
    game_.reset();
    return !failed();
}

// Returns the reply as it came, error replies included; judging those is up to the caller. An
// empty result means that nothing was sent, no reply came or the reply was malformed, and in the
// last two cases the failure is already recorded.
std::optional<std::string> SoakBot::ask(const std::string& line) {
    if (failed() || !game_) return std::nullopt;
    ++report_.commands;
    auto reply = game_->command(line, options_.replyTimeoutSeconds);
    // The exchange is stored before the reply is judged, so the line that caused a failure is in
    // the context that fail() prints.
    transcript_.push_back("> " + line);
    transcript_.push_back("< " + reply.value_or("(no reply)"));
    if (transcript_.size() > kTranscriptLines) transcript_.erase(transcript_.begin(), transcript_.begin() + 2);
    if (options_.verbose) std::cerr << "> " << line << "\n< " << reply.value_or("(no reply)") << "\n";
    if (!reply) {
        // A missing reply has two causes, and the process state tells them apart: still running
        // means hung, otherwise the exit status goes into the message.
        bool alive = game_->running();
        fail(alive ? "no reply within " + std::to_string(options_.replyTimeoutSeconds) + " s (hung)"
                   : "the game died: " + game_->wait(1).describe());
        std::string report = sanitizerReport(game_->stderrText());
        if (!report.empty()) fail("sanitizer report from the game:\n" + report);
        return std::nullopt;
    }
    if (!isWellFormedReply(*reply)) {
        fail("malformed reply to '" + line + "': " + *reply);
        return std::nullopt;
    }
    return reply;
}

std::optional<json> SoakBot::value(const std::string& line) {
    auto text = okValue(ask(line));
    if (!text) return std::nullopt;
    // Parsing runs with exceptions off, so bad JSON comes back as a discarded value and becomes a
    // recorded failure, not a throw.
    json v = json::parse(*text, nullptr, false);
    if (v.is_discarded()) {
        fail("reply to '" + line + "' is not JSON: " + *text);
        return std::nullopt;
    }
    return v;
}

bool SoakBot::expectOk(const std::string& line) {
    auto reply = ask(line);
    if (!reply) return false;
    // Only the prefix is checked, so a reply that carries a value passes too. pressOrNote() is
    // stricter and accepts nothing but "ok null".
    if (reply->rfind("ok", 0) != 0) {
        fail("'" + line + "' answered " + *reply);
        return false;
    }
    return true;
}

void SoakBot::fail(const std::string& what) {
    std::string context;
    for (auto& l : transcript_) context += "\n    " + l;
    report_.failures.push_back("hunt " + std::to_string(report_.hunts + 1) + ": " + what +
                               (context.empty() ? "" : "\n  last commands:" + context));
}

// A press the bot expects to work. "no such button" is a finding, not a crash:
// it is recorded and the bot goes on through `call`, as the hunt may still be
// missing a button the game's flow needs.
bool SoakBot::pressOrNote(const std::string& handler, const std::string& arg) {
    auto reply = ask("press " + handler + (arg.empty() ? "" : " " + arg));
    if (!reply) return false;
    if (*reply == "ok null") return true;
    fail("press " + handler + " " + arg + " answered " + *reply);
    return false;
}

// [model] --------------------------------------------------------------------

int SoakBot::storedInt(const std::string& key) {
    auto v = value("prefs get " + key);
    if (!v || !v->is_number_integer()) {
        // Without a value there is nothing to describe, so only a value of the wrong type is
        // reported here. The caller gets 0 either way.
        if (v) fail(key + " is not an integer: " + v->dump());
        return 0;
    }
    return v->get<int>();
}

std::string SoakBot::storedString(const std::string& key) {
    auto v = value("prefs get " + key);
    if (!v || !v->is_string()) {
        if (v) fail(key + " is not a string: " + v->dump());
        return {};
    }
    return v->get<std::string>();
}

// Needs a running game, and the model must already hold everything the game has stored: call it
// after a purchase or a kill has been counted, not between the two.
void SoakBot::checkStore() {
    int coins = storedInt("TOTAL_COINS");
    if (coins != coins_) fail("TOTAL_COINS is " + std::to_string(coins) + ", the bot counted " + std::to_string(coins_));
    int unlocked = storedInt("UNLOCK_LEVELS");
    if (unlocked != unlockedLevels_)
        fail("UNLOCK_LEVELS is " + std::to_string(unlocked) + ", the bot counted " + std::to_string(unlockedLevels_));
    // Starts at 2, as mount 1 is never sold. The check works both ways: a mount open without a
    // purchase fails just like a bought one that reads locked.
    for (int m = 2; m <= 8; ++m) {
        bool open = storedString(unlockKey(m)) == "TRUE";
        if (open != mountsOwned_[m])
            fail(unlockKey(m) + (open ? " is open but was never bought" : " was bought but reads locked"));
    }
    // Checked only after placeholderHunt() has written the key itself; before that the bot expects
    // nothing of it.
    if (showAdsWritten_ && storedString("SHOW_ADS") != "TRUE") fail("SHOW_ADS lost its TRUE");
}

// [screens] ------------------------------------------------------------------

// Advances in short steps until `scene` is active, finishing or skipping any
// full-screen ad on the way and now and then leaving the app and coming back.
bool SoakBot::advanceUntilScene(const std::string& scene, double limitSeconds) {
    // Each round stands for 30 frames, half a second at 60 frames a second, so a limit of 30
    // allows 61 looks at the scene. Frames spent on ads or on leaving the app are not counted.
    for (double waited = 0; waited <= limitSeconds && !failed(); waited += 0.5) {
        auto now = value("scene");
        if (!now) return false;
        if (*now == scene) return expectOk("frames 1");  // its components have started
        handleAdOnScreen();
        if (chance(0.02)) maybeLeaveAndReturn();
        if (!expectOk("frames 30")) return false;
    }
    if (!failed()) fail("scene " + scene + " never came (waited " + std::to_string(limitSeconds) + " s of game)");
    return false;
}

// Game time in the hunt: no interstitial comes there, and the rewarded
// videos and the app-open ad are handled where the bot asks for them.
void SoakBot::advance(double seconds) {
    handleAdOnScreen();
    // Adding 0.5 before the cast rounds to the nearest frame: 0.5 s gives 30 frames.
    expectOk("frames " + std::to_string(static_cast<long>(seconds * 60.0 + 0.5)));
}

void SoakBot::handleAdOnScreen() {
    auto state = value("ads state");
    if (!state || !state->is_object()) return;
    auto on = state->find("onScreen");
    // A missing key and a null both mean that no ad is up, which makes this method cheap to call
    // at any point.
    if (on == state->end() || on->is_null()) return;
    if (chance(0.3)) expectOk("frames " + std::to_string(pick(1, 120)));  // watch a little first
    bool complete = chance(0.6);
    if (expectOk(std::string("ads finish ") + (complete ? "complete" : "skip")))
        ++(complete ? report_.adsFinished : report_.adsSkipped);
}

void SoakBot::maybeLeaveAndReturn() {
    ++report_.pauses;
    if (!expectOk("app pause")) return;
    expectOk("frames " + std::to_string(pick(1, 90)));
    if (chance(0.3)) expectOk("clock advance " + std::to_string(pick(60, 6 * 3600)));
    expectOk("app resume");
    expectOk("frames 2");  // the app-open ad, if one was fresh, is up now
    handleAdOnScreen();
}

void SoakBot::shuffleAdKnobs() {
    static const char* formats[] = {"primary.interstitial", "primary.rewarded", "primary.appOpen", "primary.banner",
                                    "secondary.interstitial", "secondary.rewarded"};
    for (const char* f : formats) {
        if (!chance(0.5)) continue;
        // Three times in ten the format gets no fill at all, otherwise between 0.2 and 1. A format
        // passed over above keeps its earlier settings.
        double fill = chance(0.3) ? 0.0 : std::uniform_real_distribution<double>(0.2, 1.0)(rng_);
        double latency = std::uniform_real_distribution<double>(0.0, 3.0)(rng_);
        expectOk(std::string("ads set ") + f + ".fill " + std::to_string(fill));
        expectOk(std::string("ads set ") + f + ".latency " + std::to_string(latency));
    }
}

void SoakBot::mainMenu() {
    if (chance(0.2)) {  // the settings window and its two switches
        pressOrNote("Setting");
        if (chance(0.5)) pressOrNote("MucisOnOff_Click");
        if (chance(0.5)) pressOrNote("EffectOnOff_Click");
        pressOrNote("Setting");
    }
    if (chance(0.1)) {
        pressOrNote("Click_PrivacyPolicy");
        pressOrNote("Click_Accept");
    }
    auto shown = value("get MainScene.txt_coins.text");
    if (shown && *shown != std::to_string(coins_)) fail("main menu shows " + shown->dump() + " coins, not " + std::to_string(coins_));
    if (pressOrNote("Play")) advanceUntilScene("HourseSelection", 30);
}

void SoakBot::mountSelection() {
    checkStore();
    auto shownMount = [&] {
        // Falls back to 1 if the counter cannot be read, so pageTo() always has a number to
        // compare.
        auto v = value("get GunSelection.clickCounter");
        return v && v->is_number_integer() ? v->get<int>() : 1;
    };
    auto pageTo = [&](int target) {
        // Reads the page again after every click instead of counting clicks. Going from mount 1 to
        // 8 takes seven clicks and a last look, eight rounds, so ten are enough.
        for (int guard = 0; guard < 10 && !failed(); ++guard) {
            int at = shownMount();
            if (at == target) return true;
            pressOrNote(at < target ? "click_farward" : "click_backward");
        }
        return false;
    };
    // Buy the cheapest mount still locked, now and then one the coins do not cover.
    int next = 0;
    // The loop ends at the first locked mount: with 1, 2 and 3 owned, next is 4 at 200 coins. It
    // stays 0 when all are owned, and the purchase is skipped.
    for (int m = 2; m <= 8 && !next; ++m)
        if (!mountsOwned_[m]) next = m;
    // The order matters: pageTo() clicks through the pages, so it runs only once the bot has
    // decided to try. A mount within its means is tried 70% of the time, one beyond them 15%.
    if (next && (coins_ >= kMountPrices[next] ? chance(0.7) : chance(0.15)) && pageTo(next)) {
        if (pressOrNote("Click_Unlock_Gun")) {
            if (coins_ >= kMountPrices[next]) {
                coins_ -= kMountPrices[next];
                mountsOwned_[next] = true;
                ++report_.purchases;
            } else {
                ++report_.refusedPurchases;
                auto popup = value("get GunSelection.Panel_Popup.live");
                if (popup && *popup != true) fail("no popup for a mount the coins do not cover");
                pressOrNote("Click_OK");
            }
            // Runs after a refusal too, where it shows that neither the coins nor the lock
            // changed.
            checkStore();
        }
    }
    if (chance(0.05)) {  // back to the main menu and in again
        if (pressOrNote("Click_Back")) advanceUntilScene("MainScene", 30);
        return;
    }
    // Mount 1 is always in the list, so the pick below never has an empty range.
    std::vector<int> owned{1};
    for (int m = 2; m <= 8; ++m)
        if (mountsOwned_[m]) owned.push_back(m);
    chosenMount_ = owned[static_cast<std::size_t>(pick(0, static_cast<int>(owned.size()) - 1))];
    if (!pageTo(chosenMount_)) return;
    if (!pressOrNote("Click_Play")) return;
    auto house = value("get MainScene.levelInfo.HouseNum");
    if (house && *house != chosenMount_) fail("HouseNum is " + house->dump() + " after choosing " + std::to_string(chosenMount_));
    advanceUntilScene("LevelSelection", 30);
}

void SoakBot::levelSelection() {
    checkStore();
    if (chance(0.05)) {
        if (pressOrNote("Click_Back")) advanceUntilScene("HourseSelection", 30);
        return;
    }
    // Mostly the newest level, so that wins open further ones; otherwise any unlocked level, which
    // covers replays.
    int level = chance(0.75) ? unlockedLevels_ : pick(1, unlockedLevels_);
    if (chance(0.05) && unlockedLevels_ < kLevels) {  // a locked card is not clickable
        // Uses ask() directly because an error is the right answer here, and pressOrNote() would
        // record it as a failure.
        auto reply = ask("press Click_Level " + std::to_string(unlockedLevels_ + 1));
        if (reply && *reply != "error: no such button") fail("a locked level answered " + *reply);
    }
    if (!pressOrNote("Click_Level", std::to_string(level))) return;
    // Comes before the wait for GamePlay, so both the loading screen and the hunt run with the new
    // ad settings.
    shuffleAdKnobs();
    advanceUntilScene("GamePlay", 30);
}

void SoakBot::hunt() {
    ++report_.hunts;
    // An error reply is a valid answer to this probe and means there is no hunt to play, so it
    // must not go through expectOk().
    auto probe = ask("get Gameplay.timerIsRunning");
    bool playable = probe && probe->rfind("ok ", 0) == 0;
    report_.huntPlayable = report_.huntPlayable || playable;
    if (playable) playHunt();
    else placeholderHunt();
    // Sampled once, as the hunt count reaches the warm-up number. The check on game_ is needed
    // since placeholderHunt() may leave no process behind.
    if (report_.hunts == options_.warmupHunts && game_) report_.rssAfterWarmupKb = game_->rssKb();
    if (game_) {
        report_.rssAfterLastKb = game_->rssKb();
        // The peak belongs to one process, and the app may be started again between hunts, so the
        // maximum is carried along here.
        report_.peakRssKb = std::max(report_.peakRssKb, game_->peakRssKb());
    }
}

// The hunt scene has no controller yet: do what its start would (the ad
// switch) and start the app again, which must find its progress stored.
void SoakBot::placeholderHunt() {
    advance(pick(1, 4));
    if (storedString("SHOW_ADS") != "TRUE") {
        expectOk("prefs set-string SHOW_ADS TRUE");
        showAdsWritten_ = true;
    }
    // Coins the kills would have paid, so the mount screen has something to sell.
    int earned = kCoinsPerKill * pick(0, 12);
    coins_ += earned;
    // The model and the store change together, so the check after the restart proves that the
    // value was kept on disk.
    expectOk("prefs set-int TOTAL_COINS " + std::to_string(coins_));
    if (report_.hunts >= options_.hunts) return;  // the last run quits in run()
    if (!quitApp() || !launch()) return;
    checkStore();
}

// [hunt] ---------------------------------------------------------------------

bool SoakBot::live(const std::string& path) {
    // Also false when the path cannot be read, so a panel the game does not know counts as closed.
    auto v = value("get " + path + ".live");
    return v && *v == true;
}

void SoakBot::takeOrDeclineOffer(const std::string& watch, const std::string& cross, const std::string& panel) {
    // At most four rounds, and the panel is looked at anew before each. A skipped ad or one that
    // was not available leads to another round; the fourth always declines, so an offer cannot
    // hold up the hunt.
    for (int tries = 0; tries < 4 && !failed() && live(panel); ++tries) {
        // Decline now and then, and always after two rewards in one hunt.
        if (tries == 3 || rewardsThisHunt_ >= 2 || chance(0.35)) {  // the level fails
            if (pressOrNote(cross)) ++report_.losses;
            return;
        }
        if (!pressOrNote(watch)) return;
        expectOk("frames 2");
        auto state = value("ads state");
        bool onScreen = state && state->is_object() && state->contains("onScreen") && !(*state)["onScreen"].is_null();
        if (!onScreen) {  // "Ads not available": wait for a load and try again
            advance(pick(1, 4));
            continue;
        }
        bool complete = chance(0.7);
        if (!expectOk(std::string("ads finish ") + (complete ? "complete" : "skip"))) return;
        ++(complete ? report_.adsFinished : report_.adsSkipped);
        expectOk("frames 2");
        if (complete) {
            ++report_.offersTaken;
            // Counts bullet and time rewards alike. Both extend the deadline in playHunt(), and
            // both lead to the refusal after two.
            ++rewardsThisHunt_;
            if (live(panel)) fail(panel + " still open after a reward was earned");
            return;
        }
    }
}

// Aims at the nearest live counted animal and shoots; true if a shot left.
bool SoakBot::shootAt(const std::vector<std::string>& targets, bool bow) {
    auto animals = value("animals");
    if (!animals || !animals->is_array()) return false;
    std::string name;
    // Takes the first match in the order the console lists the animals; no distance is compared
    // here.
    for (auto& a : *animals) {
        if (!a.is_object() || a.value("state", "") == "dead") continue;
        std::string n = a.value("name", "");
        if (std::find(targets.begin(), targets.end(), n) != targets.end()) {
            name = n;
            break;
        }
    }
    if (name.empty()) return false;
    if (!expectOk(std::string("weapon ") + (bow ? "bow" : "gun"))) return false;
    // A refused aim is not a failure. The method returns false, and playHunt() moves on a short
    // step and tries again.
    if (ask("aim " + name).value_or("").rfind("ok", 0) != 0) return false;
    ++report_.shots;
    if (bow) {
        expectOk("draw " + std::to_string(std::uniform_real_distribution<double>(0.4, 1.5)(rng_)));
        expectOk("release");
    } else {
        expectOk("fire");
    }
    return true;
}

void SoakBot::missOnPurpose(bool bow) {
    expectOk(std::string("weapon ") + (bow ? "bow" : "gun"));
    expectOk("aim 0 200 0");  // straight up into the sky
    ++report_.shots;
    if (bow) {
        expectOk("draw 0.5");
        expectOk("release");
    } else {
        expectOk("fire");
    }
}

void SoakBot::playHunt() {
    auto level = value("get MainScene.levelInfo");
    if (!level || !level->is_object()) return;
    // The fallbacks apply only when a key is absent; a value of the wrong type makes the json
    // library throw.
    const int levelNum = level->value("LevelNum", 1);
    const int required = level->value("KillCounter", 1);
    const double timeLimit = level->value("Time", 120.0);
    std::vector<std::string> targets = level->value("Target", std::vector<std::string>{});
    if (!pressOrNote("Click_ObjectiveOK")) return;
    if (chance(0.2)) {  // look at the objective again, pause and resume
        pressOrNote("Click_Mission");
        pressOrNote("Click_ObjectiveOK");
        pressOrNote("Click_Paused");
        advance(0.5);
        pressOrNote("Click_Resume");
    }
    const bool bow = chance(0.4);
    // With shooting commands the plans come out at 50% win, 25% out of time and 25% out of
    // bullets. Without them, running out the clock is the only ending the bot can bring about.
    enum class Plan { Win, RunOutOfTime, RunOutOfBullets } plan =
        !hasHuntCommands_ ? Plan::RunOutOfTime
                          : (chance(0.5) ? Plan::Win : (chance(0.5) ? Plan::RunOutOfTime : Plan::RunOutOfBullets));
    // Kills already credited in this hunt. Only the difference to the game's counter is paid, so
    // reading the same count twice adds nothing.
    int tallied = 0;
    rewardsThisHunt_ = 0;
    // Game seconds this hunt may take: its clock once, plus once per time
    // reward, with room for the moments the clock stands still (objective,
    // pause, the kill camera's frozen time).
    auto deadline = [&] { return timeLimit * (1 + rewardsThisHunt_) * 1.25 + 120; };
    // An open offer is always answered; only play without one counts against the deadline.
    for (double spent = 0; !failed();) {
        if (live("Gameplay.Panel_Completed")) break;
        if (live("Gameplay.Panel_Failed")) break;
        if (live("Gameplay.Panel_Rewarded_Bullet")) {
            takeOrDeclineOffer("click_Rewarded_Bullet", "Click_Cross_Bullet", "Gameplay.Panel_Rewarded_Bullet");
            continue;
        }
        if (live("Gameplay.Panel_Rewarded_Timeout")) {
            takeOrDeclineOffer("click_Rewarded_Time", "Click_Cross_Time", "Gameplay.Panel_Rewarded_Timeout");
            continue;
        }
        if (spent >= deadline()) break;
        if (chance(0.01)) maybeLeaveAndReturn();
        bool shot = false;
        if (plan == Plan::Win) shot = shootAt(targets, bow);
        else if (plan == Plan::RunOutOfBullets) {
            missOnPurpose(bow);
            shot = true;
        }
        // After a shot, 8 s leave time for the hit to be counted before the next one. When waiting
        // out the clock, a quarter of the limit is taken at a time: 30 s of 120.
        double step = shot ? 8.0 : (plan == Plan::RunOutOfTime ? timeLimit / 4 : 2.0);
        advance(step);
        spent += step;
        auto k = value("get Gameplay.KillCounter");
        if (k && k->is_number_integer() && k->get<int>() > tallied) {
            int now = k->get<int>();
            // If 1 kill was tallied and the counter now reads 3, this adds 20 coins and 2 kills.
            coins_ += kCoinsPerKill * (now - tallied);
            report_.kills += now - tallied;
            tallied = now;
        }
    }
    const bool completed = live("Gameplay.Panel_Completed");
    if (completed) {
        ++report_.wins;
        if (tallied != required) fail("completed with " + std::to_string(tallied) + " of " + std::to_string(required) + " kills");
        // Only a win on the newest level opens another: winning level 3 with 7 unlocked changes
        // nothing, and a win on level 41 stays at 41.
        if (unlockedLevels_ == levelNum) unlockedLevels_ = std::min(levelNum + 1, kLevels);
    } else if (!live("Gameplay.Panel_Failed") && !failed()) {
        // Say where the hunt stands: clock, time scale, kill camera, pause.
        std::string where;
        for (const char* probe : {"get Gameplay.timeRemaining", "get Gameplay.timerIsRunning", "timescale",
                                  "get Gameplay.killCameraActive", "get Gameplay.bullet_counter",
                                  "get Gameplay.Panel_Pause.live", "get Gameplay.Panel_Objective.live"})
            where += std::string("\n    ") + probe + " -> " + ask(probe).value_or("(no reply)");
        fail("the hunt neither completed nor failed in " + std::to_string(deadline()) + " game seconds:" + where);
        return;
    }
    // This is the total for the whole run, not for this hunt, so the top-up ends for good with the
    // first kill counted.
    if (report_.kills == 0) {
        // Until a hunt pays for kills: pay what kills would, so the mount screen has something to sell.
        coins_ += kCoinsPerKill * pick(0, 12);
        expectOk("prefs set-int TOTAL_COINS " + std::to_string(coins_));
    }
    checkStore();
    leaveHunt(completed);
}

void SoakBot::leaveHunt(bool completed) {
    // Next is pressed only after a win. A lost hunt that draws 0 falls through to Home, so it goes
    // home two times in three and restarts otherwise.
    int choice = pick(0, 2);
    if (completed && choice == 0) {
        if (pressOrNote("Click_Next")) advanceUntilScene("LevelSelection", 30);
    } else if (choice == 1) {
        if (pressOrNote("Click_Restart")) advanceUntilScene("GamePlay", 30);
    } else {
        if (pressOrNote("Click_Home")) advanceUntilScene("MainScene", 30);
    }
}

// [run] ----------------------------------------------------------------------

BotReport SoakBot::run() {
    std::error_code ec;
    std::filesystem::create_directories(options_.dataDir, ec);
    mountsOwned_[1] = true;
    if (!launch()) return report_;
    // Only hunt() raises the count, so trips back through the menus do not use up the run.
    while (!failed() && report_.hunts < options_.hunts) {
        auto scene = value("scene");
        if (!scene || !scene->is_string()) break;
        const std::string name = scene->get<std::string>();
        if (name == "MainScene") mainMenu();
        else if (name == "HourseSelection") mountSelection();
        else if (name == "LevelSelection") levelSelection();
        else if (name == "GamePlay") hunt();
        else if (name == "LoadingScene") {
            // This screen has nothing to press; it moves on by itself as frames pass and ads are
            // closed.
            handleAdOnScreen();
            expectOk("frames 30");
        }
        else fail("unknown scene " + name);
    }
    // Has to come before quitApp(), as the store is read through the running game.
    if (!failed()) checkStore();
    if (game_) {
        // Read before quitApp(), which drops the process handle.
        report_.peakRssKb = std::max(report_.peakRssKb, game_->peakRssKb());
        quitApp();
    }
    // A negative limit turns the check off, and so does a run too short to have a warm-up figure.
    // The failure is added directly, without the command transcript, which would say nothing about
    // memory growth.
    if (options_.maxRssGrowthKb >= 0 && report_.rssAfterWarmupKb > 0 &&
        report_.rssAfterLastKb - report_.rssAfterWarmupKb > options_.maxRssGrowthKb)
        report_.failures.push_back("RSS grew from " + std::to_string(report_.rssAfterWarmupKb) + " kB to " +
                                   std::to_string(report_.rssAfterLastKb) + " kB over the hunts");
    return report_;
}

}  // namespace sr::proof
