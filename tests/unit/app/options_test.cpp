// The command line: a bad flag is refused with status 2 (never read as some
// other value), and the data dir is never guessed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/Game.h"
#include "app/Options.h"

using namespace sr;

namespace {

// Takes the arguments by value because argv needs pointers to writable characters. The program
// name goes in before any pointer is taken: inserting at the front moves the strings and would
// leave earlier pointers stale.
std::variant<app::Options, int> parse(std::vector<std::string> args) {
    args.insert(args.begin(), "savanna-rider");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    return app::parseOptions(static_cast<int>(argv.size()), argv.data());
}

// Gives -1 when the options were accepted, so a comparison with status 2 fails for them too.
int exitCode(const std::variant<app::Options, int>& r) { return std::holds_alternative<int>(r) ? std::get<int>(r) : -1; }

// Sets (or with nullptr unsets) an environment variable for one test.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied at once, as the setenv below may invalidate the pointer from getenv. An empty
        // optional means the variable was unset, which differs from set but empty.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) ::setenv(name, value, 1);
        else ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the guard; the tests pass literals.
    const char* name_;
    std::optional<std::string> old_;
};

// Several of these would slip through a plain strtoull: it skips the space in " 5", wraps "-1"
// round to a huge number, and in base 10 reads "0x10" as 0.
TEST(Options, BadFlagsExitTwo) {
    const std::vector<std::vector<std::string>> cases = {
        {"--seed", ""},
        {"--seed", "-1"},
        {"--seed", "18446744073709551616"},  // 2^64
        {"--seed", "1e23"},
        {"--seed", "0x10"},
        {"--seed", " 5"},
        {"--data-dir", ""},
        {"--window", "100x100"},
        {"--set", "NoDot=1"},
        {"--no-such-flag"},
    };
    // The last case has no value, hence the size check before args[1].
    for (const auto& args : cases) EXPECT_EQ(exitCode(parse(args)), 2) << args[0] << " " << (args.size() > 1 ? args[1] : "");
}

TEST(Options, SeedIsAnyDecimalInRange) {
    // Leading zeros do not mean octal, and the last value is 2^64 - 1, the largest a 64-bit seed
    // holds.
    const std::vector<std::pair<std::string, std::uint64_t>> cases = {
        {"0", 0}, {"007", 7}, {"18446744073709551615", 18446744073709551615ull}};
    for (const auto& [text, seed] : cases) {
        // The explicit data dir keeps the result independent of the HOME of whoever runs the test.
        auto r = parse({"--seed", text, "--data-dir", "/tmp/sr-options"});
        ASSERT_TRUE(std::holds_alternative<app::Options>(r)) << text;
        EXPECT_EQ(std::get<app::Options>(r).seed, seed) << text;
    }
}

TEST(Options, DataDirIsNeverGuessed) {
    struct Case {
        const char* home;
        const char* xdg;
        std::optional<std::string> dir;  // nullopt: refused with status 2
    };
    const Case cases[] = {
        {"/home/p", nullptr, "/home/p/.local/share/savanna-rider"},
        {"/home/p", "/data", "/data/savanna-rider"},
        {"/home/p", "relative", "/home/p/.local/share/savanna-rider"},  // a relative XDG_DATA_HOME is ignored
        {nullptr, "/data", "/data/savanna-rider"},
        {nullptr, nullptr, std::nullopt},
        {"", "", std::nullopt},
        {nullptr, "relative", std::nullopt},
    };
    for (const Case& c : cases) {
        // Both guards end with each pass, also through the continue below, so no case sees the
        // variables of the one before.
        ScopedEnv home("HOME", c.home);
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        auto r = parse({"--headless"});
        const std::string label = std::string("HOME=") + (c.home ? c.home : "(unset)") + " XDG=" + (c.xdg ? c.xdg : "(unset)");
        if (!c.dir) {
            EXPECT_EQ(exitCode(r), 2) << label;
            continue;
        }
        ASSERT_TRUE(std::holds_alternative<app::Options>(r)) << label;
        EXPECT_EQ(std::get<app::Options>(r).dataDir, *c.dir) << label;
    }
}

// --set is checked before the first scene: an unknown field and a value its
// type cannot hold are both refused at start.
TEST(Options, SetOverridesAreCheckedAtStart) {
    auto dir = std::filesystem::temp_directory_path() / ("sr-options-set-" + std::to_string(::getpid()));
    struct Case {
        const char* path;
        const char* value;
        bool starts;
    };
    // The same field appears with good and bad values, so a refusal of Gun.ammo comes from the
    // value and not the path. 2147483648 is one past the int maximum.
    const Case cases[] = {
        {"Gun.nope", "1", false},
        {"Gun.ammo", "abc", false},
        {"Gun.ammo", "", false},
        {"Gun.ammo", "2147483648", false},
        {"HalvornAds.UseNewAdsString", "maybe", false},
        {"Gun.ammo", "7", true},
        {"HalvornAds.UseNewAdsString", "true", true},
    };
    for (const Case& c : cases) {
        app::Options options;
        options.headless = true;
        options.dataDir = dir;
        options.overrides = {{c.path, c.value}};
        // A refused override shows as a null game. The pointer lives for one pass, so each game is
        // gone before the next starts on the same directory.
        auto game = app::Game::start(options);
        EXPECT_EQ(game != nullptr, c.starts) << c.path << "=" << c.value;
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
