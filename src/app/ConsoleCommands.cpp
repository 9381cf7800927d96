// The console's standard commands: scene, frames, wait, wait-scene, get,
// call, press, prefs, log, timescale, quit, help.
#include <climits>
#include <cmath>
#include <iostream>

#include "app/Game.h"
#include "platform/console/Console.h"
#include "platform/console/LineReader.h"
#include "platform/console/Reply.h"
#include "platform/console/Registry.h"
#include "platform/core/Log.h"
#include "platform/settings/PrefsStore.h"
#include "platform/ui/UiSystem.h"
#include "run/StoredKeys.h"

namespace sr::app {
namespace {

using console::Args;
using console::Json;
using console::Reply;

// Upper limit of `frames N`. The error text of that command spells the same number out, so the two
// have to change together.
constexpr long long kMaxFrames = 10'000'000;  // about 46 hours of game at 60 Hz
// The same limit in seconds: 10,000,000 / 60 is about 166,666.67, so an accepted wait never rounds
// to more than kMaxFrames frames.
constexpr double kMaxWaitSeconds = kMaxFrames / 60.0;

// The game's own keys answer their default when absent.
std::optional<Json> gameKeyDefault(const std::string& key) {
    using namespace game::keys;
    if (key == kTotalCoins) return Json(kTotalCoinsDefault);
    if (key == kUnlockLevels) return Json(kUnlockLevelsDefault);
    if (key == kShowAds) return Json(kFlagDefault);
    // Mounts are numbered from 1, and kMountCount itself is included.
    for (int n = 1; n <= kMountCount; ++n)
        if (key == mountUnlockKey(n)) return Json(kFlagDefault);
    // Any other key has no default here, which storedValue answers as JSON null.
    return std::nullopt;
}

// Asks for the kind first, so that each value is read with the getter of its own type. An absent
// key answers the game's default if it has one and null otherwise, so a script can tell an unknown
// key from a stored 0 or "".
Json storedValue(PrefsStore& store, const std::string& key) {
    auto kind = store.kindOf(key);
    if (!kind) {
        auto d = gameKeyDefault(key);
        return d ? *d : Json(nullptr);
    }
    if (*kind == PrefKind::Int) return store.getInt(key, 0);
    return store.getString(key, "");
}

// A set that did not reach the disk is never answered `ok`: the value holds
// for this run (it reads back as set), and is written with the next set or
// retry that gets through, but a restart now would lose it.
Reply notSaved(const PrefsStore& store) {
    return Reply::failure("not saved: " + console::printable(store.whyNotSaved(), 200) +
                          "; the value holds for this run but is not on disk");
}

// Handles every `prefs` subcommand. a[0] names it and counts as an argument, which is why `set-int
// KEY V` is checked against a size of 3.
Reply prefsCommand(const Args& a) {
    if (a.empty()) return Reply::failure("usage: prefs get KEY | set-int KEY V | set-string KEY V | dump");
    PrefsStore& store = Prefs::get();
    const std::string& sub = a[0];
    if (sub == "get") {
        if (a.size() != 2) return Reply::failure("usage: prefs get KEY");
        return Reply::success(storedValue(store, a[1]));
    }
    if (sub == "set-int") {
        if (a.size() != 3) return Reply::failure("usage: prefs set-int KEY V");
        // The bounds make the cast below lossless: 2147483648 is refused here instead of wrapping
        // to a negative number.
        auto v = console::parseInteger(a[2], INT_MIN, INT_MAX);
        if (!v) return Reply::failure("not a 32-bit integer: " + console::printable(a[2]));
        // A false return means the value did not reach the disk, not that it was rejected, hence
        // the wording of notSaved.
        if (!store.setInt(a[1], static_cast<std::int32_t>(*v))) return notSaved(store);
        return Reply::success(*v);
    }
    if (sub == "set-string") {
        if (a.size() != 3) return Reply::failure("usage: prefs set-string KEY V");
        if (!store.setString(a[1], a[2])) return notSaved(store);
        return Reply::success(a[2]);
    }
    if (sub == "dump") {
        if (a.size() != 1) return Reply::failure("usage: prefs dump");
        Json out = Json::object();
        // Integers stay JSON numbers and strings stay strings. Defaults are not filled in as they
        // are for `get`, so a key the store does not list is simply missing.
        for (auto& e : store.dump())
            out[e.key] = e.kind == PrefKind::Int ? Json(e.intValue) : Json(e.stringValue);
        return Reply::success(out);
    }
    return Reply::failure("unknown prefs command '" + console::printable(sub) + "'");
}

}  // namespace

// Needs the engine to exist already, since game.engine() dereferences it; Game::startSubsystems
// calls this after creating it. The handlers keep references to the console, engine and registry
// and a pointer to the game, so they must not run once the Game is gone.
void registerStandardCommands(Game& game, console::Registry& registry) {
    auto& c = game.console();
    auto& engine = game.engine();
    Game* g = &game;

    // The lines are collected when the command runs, so commands that the subsystems add after
    // this function are listed too.
    c.add("help", "help", "list the commands", [&c](const Args&) {
        Json lines = Json::array();
        for (auto& l : c.helpLines()) lines.push_back(l);
        return Reply::success(lines);
    });
    c.add("scene", "scene", "the active scene's name", [&engine](const Args& a) {
        if (!a.empty()) return Reply::failure("usage: scene");
        return Reply::success(engine.scene().name());
    });
    c.add("frames", "frames N", "advance N frames of 1/60 s", [g](const Args& a) {
        if (a.size() != 1) return Reply::failure("usage: frames N");
        auto n = console::parseInteger(a[0], 0, kMaxFrames);
        if (!n) return Reply::failure("N must be a whole number from 0 to 10000000");
        // All N frames run before the reply is returned, so a script that has read the reply knows
        // they are done. With N = 0 nothing moves and the reply is 0.
        for (long long i = 0; i < *n; ++i) g->headlessFrame();
        return Reply::success(*n);
    });
    c.add("wait", "wait S", "advance S seconds of real time (60 frames a second)", [g](const Args& a) {
        if (a.size() != 1) return Reply::failure("usage: wait S");
        auto s = console::parseNumber(a[0]);
        if (!s || *s < 0 || *s > kMaxWaitSeconds) return Reply::failure("S must be a number of seconds from 0 to 166666");
        // Rounds to the nearest whole frame: 0.5 s gives 30 frames, 0.01 s (0.6 of a frame) gives
        // 1, and 0.005 s (0.3) gives none. The reply still repeats S as it was given.
        long long frames = std::llround(*s * 60.0);
        for (long long i = 0; i < frames; ++i) g->headlessFrame();
        return Reply::success(*s);
    });
    c.add("wait-scene", "wait-scene NAME [S]", "advance until NAME is the active scene (limit S, default 30 s)",
          [g, &engine](const Args& a) {
              if (a.empty() || a.size() > 2) return Reply::failure("usage: wait-scene NAME [S]");
              double limit = 30.0;
              if (a.size() == 2) {
                  auto s = console::parseNumber(a[1]);
                  if (!s || *s < 0 || *s > kMaxWaitSeconds) return Reply::failure("S must be a number of seconds from 0 to 166666");
                  limit = *s;
              }
              long long frames = std::llround(limit * 60.0);
              // The name is compared before each frame and once more after the last, so a scene
              // that is already active answers without advancing, and S = 0 only tests. The
              // default of 30 s allows 1800 frames. The name is not checked against the known
              // scenes: a misspelt one runs to the limit and then answers "timeout".
              for (long long i = 0; engine.scene().name() != a[0]; ++i) {
                  if (i >= frames) return Reply::failure("timeout");
                  g->headlessFrame();
              }
              return Reply::success(a[0]);
          });
    c.add("get", "get PATH", "read a value: Class.member, then [i], .field, /Child", [&registry](const Args& a) {
        // The registry is searched when the command runs, so values that subsystems register later
        // in the start-up can be reached as well.
        if (a.size() != 1) return Reply::failure("usage: get PATH");
        return registry.get(a[0]);
    });
    c.add("call", "call Class.Operation [args]", "run a public operation as the game would", [&registry](const Args& a) {
        if (a.empty()) return Reply::failure("usage: call Class.Operation [args]");
        // The first word is the operation and the rest are its arguments; with no further words
        // the operation receives an empty list.
        Args rest(a.begin() + 1, a.end());
        return registry.call(a[0], rest);
    });
    c.add("press", "press HANDLER [ARG]", "click the one clickable button bound to HANDLER (and ARG)", [](const Args& a) {
        if (a.empty() || a.size() > 2) return Reply::failure("usage: press HANDLER [ARG]");
        // Stays empty when no ARG is given, which keeps `press HANDLER` distinct from `press
        // HANDLER 0`.
        std::optional<int> arg;
        if (a.size() == 2) {
            auto v = console::parseInteger(a[1], INT_MIN, INT_MAX);
            if (!v) return Reply::failure("ARG must be a 32-bit integer");
            arg = static_cast<int>(*v);
        }
        switch (ui::UiSystem::press(a[0], arg)) {
            case ui::PressResult::Clicked: return Reply::success(nullptr);
            case ui::PressResult::Ambiguous: return Reply::failure("ambiguous");
            // Leaves the switch for the failure below it, so the lambda returns a reply on every
            // path.
            case ui::PressResult::NoSuchButton: break;
        }
        return Reply::failure("no such button");
    });
    c.add("prefs", "prefs get KEY | set-int KEY V | set-string KEY V | dump", "the settings store", prefsCommand);
    c.add("log", "log [N] | log clear", "the last N debug-log lines (default all since the last clear)", [](const Args& a) {
        if (a.size() > 1) return Reply::failure("usage: log [N] | log clear");
        // Tested before the number is parsed, because "clear" would otherwise be refused as a bad
        // N.
        if (a.size() == 1 && a[0] == "clear") {
            Log::clear();
            return Reply::success(nullptr);
        }
        // 0 stands for all lines. It is reached only by leaving N out, since a typed 0 falls below
        // the lower bound of 1.
        std::size_t n = 0;
        if (a.size() == 1) {
            // The upper bound follows Log::kCapacity, but the message below has its number written
            // out and must be kept in step with it.
            auto v = console::parseInteger(a[0], 1, static_cast<long long>(Log::kCapacity));
            if (!v) return Reply::failure("N must be a whole number from 1 to 4096");
            n = static_cast<std::size_t>(*v);
        }
        Json lines = Json::array();
        for (auto& l : Log::lines(n)) lines.push_back(l);
        return Reply::success(lines);
    });
    c.add("timescale", "timescale [V]", "the global time scale; with V, set it", [&engine](const Args& a) {
        if (a.size() > 1) return Reply::failure("usage: timescale [V]");
        if (a.size() == 1) {
            auto v = console::parseNumber(a[0]);
            if (!v || *v < 0 || *v > 100) return Reply::failure("V must be a number from 0 to 100");
            engine.time().timeScale = static_cast<float>(*v);
        }
        // Reads the value back from the engine, so after a set the reply shows the float that was
        // kept and not the double that was typed.
        return Reply::success(console::floatJson(engine.time().timeScale));
    });
    c.add("quit", "quit", "exit the game", [&c, g](const Args& a) {
        if (!a.empty()) return Reply::failure("usage: quit");
        // Requested before the check for unsaved changes, so the game quits even when the reply is
        // a failure.
        c.requestQuit();
        // A quit that would lose answered changes says so, and the game
        // exits with status 4 (Game::closingStatus).
        if (const std::string lost = g->checkUnsavedAtQuit(); !lost.empty())
            return Reply::failure("quitting with changes that are not on disk: " + console::printable(lost, 400));
        return Reply::success(nullptr);
    });
}

// Answers one line at a time until `quit` or the end of the input. Both ways out go through
// closingStatus, so the result is 0, or 4 when changes are not on disk.
int runConsole(Game& game, std::istream& in) {
    auto& c = game.console();
    console::LineReader reader(in);
    std::string line;
    for (;;) {
        const console::ReadResult read = reader.next(line);
        if (read == console::ReadResult::End) break;
        std::optional<std::string> reply;
        // An overlong line is answered with a fixed reply and never reaches the console; the loop
        // then goes on with the next line.
        if (read == console::ReadResult::TooLong) reply = console::kTooLongReply;
        else reply = c.handleLine(line);
        // Runs the engine's deferred work before the reply is printed, so whoever reads the reply
        // can count on it being done.
        game.engine().flushDeferred();
        // A line without a reply, such as a blank one, prints nothing at all.
        if (reply) {
            std::cout << *reply << '\n';
            // Output to a pipe is buffered, so without the flush a program that waits for each
            // reply before sending its next line would wait forever.
            std::cout.flush();
        }
        // Checked only after printing, so that the reply to `quit` itself still gets out.
        if (c.quitRequested()) break;
    }
    // If the input ended without `quit`, nothing has looked for unsaved changes yet, and
    // closingStatus does so itself.
    return game.closingStatus(0);
}

}  // namespace sr::app
