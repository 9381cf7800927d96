// The options file: every kind of value survives a save and a fresh read;
// a damaged file gives the defaults with a log line and is kept aside; bad
// values fall back one by one; a failed save keeps the change for the run.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "options/OptionsFile.h"
#include "options/OptionsStore.h"
#include "platform/core/Log.h"

namespace sr::game {
namespace {

namespace fs = std::filesystem;

struct OptionsFileTest : ::testing::Test {
    fs::path dir;
    fs::path file;

    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("sr-options-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = dir / kOptionsFileName;
        Log::clear();
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    void writeRaw(const std::string& bytes) {
        std::ofstream(file, std::ios::binary) << bytes;
    }
    static std::string slurp(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::vector<fs::path> filesInDir() const {
        std::vector<fs::path> out;
        for (auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename());
        return out;
    }
    static bool logHas(const std::string& part) {
        for (auto& l : Log::lines())
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
};

GameOptions everythingChanged() {
    GameOptions o;
    o.masterVolume = 0.3f;
    o.musicVolume = 0.0f;
    o.effectsVolume = 0.8f;
    o.mouseSensitivity = 2.5f;
    o.mouseAimSensitivity = 0.4f;
    o.stickSensitivity = 1.7f;
    o.stickAimSensitivity = 0.2f;
    o.invertY = true;
    o.fieldOfViewDegrees = 85.0f;
    o.headBob = false;
    o.cameraShake = false;
    o.graphicsPreset = GraphicsPreset::Low;
    o.fullscreen = true;
    o.vsync = false;
    o.captions = true;
    o.colourBlindHighlight = true;
    o.aimAssistGamepad = false;
    o.aimAssistTouch = false;
    o.aimAssistMouse = true;
    o.steeringAssist = true;
    o.shotFeedback = false;
    o.touchControls = input::TouchControlsMode::Never;
    o.bindings[int(window::GameAction::Fire)] = {"F", "A"};
    o.bindings[int(window::GameAction::Pause)] = {"P", "Back"};
    o.bindings[int(window::GameAction::Forward)].key = "Up";
    o.gameMode = GameMode::Hunter;
    return o;
}

TEST_F(OptionsFileTest, EveryValueSurvivesASaveAndAFreshRead) {
    const GameOptions saved = everythingChanged();
    ASSERT_FALSE(writeOptionsFile(file, saved));

    OptionsFileRead read = readOptionsFile(file);
    EXPECT_EQ(read.status, OptionsFileStatus::Loaded);
    EXPECT_TRUE(read.problems.empty());
    EXPECT_EQ(read.options, saved);
    // Nothing but the file itself is left behind (the temp file was renamed).
    EXPECT_EQ(filesInDir(), std::vector<fs::path>{kOptionsFileName});

    // The file nests the dotted keys and says its version.
    OptionJson json = OptionJson::parse(slurp(file));
    EXPECT_EQ(json["version"], 1);
    EXPECT_EQ(json["sound"]["master"], 0.3);
    EXPECT_EQ(json["graphics"]["preset"], "low");
    EXPECT_EQ(json["bind"]["fire"]["key"], "F");
    EXPECT_EQ(json["bind"]["pause"]["pad"], "Back");
    EXPECT_EQ(json["game"]["mode"], "hunter");
}

TEST_F(OptionsFileTest, TheStoreSavesEachChangeAtOnceAndAMissingFileIsAFirstRun) {
    auto store = OptionsStore::open(file);
    EXPECT_EQ(store->loadStatus(), OptionsFileStatus::Missing);
    EXPECT_EQ(store->options(), GameOptions());
    EXPECT_FALSE(fs::exists(file));  // reading writes nothing

    ASSERT_FALSE(store->set("camera.fieldOfView", 75));
    ASSERT_FALSE(store->setText("bind.mount.key", "Left Ctrl"));
    ASSERT_FALSE(store->setText("graphics.preset", "medium"));

    auto reopened = OptionsStore::open(file);  // as the next run would
    EXPECT_EQ(reopened->loadStatus(), OptionsFileStatus::Loaded);
    EXPECT_EQ(reopened->options(), store->options());
    EXPECT_EQ(reopened->get("camera.fieldOfView"), OptionJson(75.0));
    EXPECT_EQ(reopened->get("bind.mount.key"), OptionJson("Left Ctrl"));
}

TEST_F(OptionsFileTest, TheShownControlsHintIsRememberedBesideTheOptionsAndOutlivesAReset) {
    auto store = OptionsStore::open(file);
    EXPECT_FALSE(store->notes().controlsHintSeen);
    store->noteControlsHintSeen();
    EXPECT_TRUE(OptionsStore::open(file)->notes().controlsHintSeen);  // written at once
    EXPECT_EQ(OptionJson::parse(slurp(file))["seen"]["controlsHint"], true);

    // Resetting the options is no new player.
    ASSERT_FALSE(store->set("camera.fieldOfView", 75));
    store->replace(GameOptions());
    auto reopened = OptionsStore::open(file);
    EXPECT_TRUE(reopened->notes().controlsHintSeen);
    EXPECT_EQ(reopened->options(), GameOptions());
    EXPECT_FALSE(reopened->get("seen.controlsHint"));  // a note, not an option

    // A bad note is a bad value: the rest of the file is kept.
    writeRaw(R"({"camera": {"fieldOfView": 70}, "seen": {"controlsHint": "yes"}})");
    OptionsFileRead read = readOptionsFile(file);
    EXPECT_EQ(read.status, OptionsFileStatus::Repaired);
    EXPECT_FALSE(read.notes.controlsHintSeen);
    EXPECT_FLOAT_EQ(read.options.fieldOfViewDegrees, 70.0f);
}

TEST_F(OptionsFileTest, ADamagedFileGivesTheDefaultsWithALogLineAndIsKeptAside) {
    const std::string big(2u << 20, ' ');
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"truncated", "{\"sound\": {\"master\": 0.5"},
        {"not json", "master volume = half"},
        {"binary", std::string("\x00\xff\xfe\x01", 4)},
        {"an array", "[1, 2, 3]"},
        {"a string", "\"loud\""},
        {"empty", ""},
        {"over 1 MiB", "{\"pad\": \"" + big + "\"}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        Log::clear();
        writeRaw(c.bytes);

        OptionsFileRead read = readOptionsFile(file);

        EXPECT_EQ(read.status, OptionsFileStatus::Damaged);
        EXPECT_EQ(read.options, GameOptions());
        EXPECT_TRUE(logHas("is damaged")) << "no log line";
        // The player's file is moved aside byte for byte, never deleted.
        EXPECT_FALSE(fs::exists(file));
        ASSERT_FALSE(read.movedTo.empty());
        EXPECT_NE(read.movedTo.filename().string().find("options.json.damaged-"), std::string::npos);
        EXPECT_EQ(slurp(read.movedTo), c.bytes);
    }
}

TEST_F(OptionsFileTest, ADirectoryInPlaceOfTheFileIsDamagedAndTheGameCarriesOn) {
    fs::create_directories(file);
    OptionsFileRead read = readOptionsFile(file);
    EXPECT_EQ(read.status, OptionsFileStatus::Damaged);
    EXPECT_EQ(read.options, GameOptions());
    EXPECT_TRUE(logHas("not a regular file"));
}

TEST_F(OptionsFileTest, BadValuesFallBackOneByOneAndTheRestIsKept) {
    writeRaw(R"({"version": 1,
        "sound": {"master": 5, "music": 0.3, "effects": "loud"},
        "camera": {"fieldOfView": 70, "headBob": "no"},
        "graphics": {"preset": "ultra"},
        "bind": {"fire": {"key": "Mouse Seven", "pad": "Y"}, "gun": {"key": "G"}},
        "someday": {"newOption": true}})");

    OptionsFileRead read = readOptionsFile(file);

    EXPECT_EQ(read.status, OptionsFileStatus::Repaired);
    const GameOptions defaults;
    EXPECT_EQ(read.options.masterVolume, defaults.masterVolume);
    EXPECT_FLOAT_EQ(read.options.musicVolume, 0.3f);
    EXPECT_EQ(read.options.effectsVolume, defaults.effectsVolume);
    EXPECT_FLOAT_EQ(read.options.fieldOfViewDegrees, 70.0f);
    EXPECT_EQ(read.options.headBob, defaults.headBob);
    EXPECT_EQ(read.options.graphicsPreset, defaults.graphicsPreset);
    EXPECT_EQ(read.options.bindings[int(window::GameAction::Fire)].key, "Mouse Left");
    EXPECT_EQ(read.options.bindings[int(window::GameAction::Fire)].pad, "Y");
    EXPECT_EQ(read.options.bindings[int(window::GameAction::Mount)].pad, "Right Trigger");  // swapped with fire
    EXPECT_EQ(read.options.bindings[int(window::GameAction::Gun)].key, "G");
    for (const char* key : {"sound.master", "sound.effects", "camera.headBob", "graphics.preset", "bind.fire.key"})
        EXPECT_TRUE(logHas(std::string("Options: ") + key)) << key;
    EXPECT_TRUE(fs::exists(file));  // a readable file stays where it is
}

TEST_F(OptionsFileTest, AFailedSaveKeepsTheChangeForTheRunAndSaysSo) {
    // The options folder's name is taken by a file: nothing can be written there.
    std::ofstream(dir / "blocked") << "not a folder";
    auto store = OptionsStore::open(dir / "blocked" / kOptionsFileName);

    ASSERT_FALSE(store->set("sound.music", 0.5));

    EXPECT_FLOAT_EQ(store->options().musicVolume, 0.5f);
    EXPECT_TRUE(logHas("cannot save"));
    EXPECT_EQ(slurp(dir / "blocked"), "not a folder");
}

TEST(OptionsDir, FollowsXdgConfigHomeWhenItIsAnAbsolutePath) {
    const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
    const char* oldHome = std::getenv("HOME");
    const std::string keepXdg = oldXdg ? oldXdg : "", keepHome = oldHome ? oldHome : "";
    ::setenv("HOME", "/home/rider", 1);
    ::setenv("XDG_CONFIG_HOME", "/tmp/cfg", 1);
    EXPECT_EQ(defaultOptionsDir(), fs::path("/tmp/cfg/savanna-rider"));
    ::setenv("XDG_CONFIG_HOME", "relative/cfg", 1);
    EXPECT_EQ(defaultOptionsDir(), fs::path("/home/rider/.config/savanna-rider"));
    ::unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(defaultOptionsDir(), fs::path("/home/rider/.config/savanna-rider"));
    if (oldXdg) ::setenv("XDG_CONFIG_HOME", keepXdg.c_str(), 1);
    if (oldHome) ::setenv("HOME", keepHome.c_str(), 1);
}

}  // namespace
}  // namespace sr::game
