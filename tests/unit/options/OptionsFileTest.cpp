// The options file: every kind of value survives a save and a fresh read;
// a damaged file gives the defaults with a log line and is kept aside; bad
// values fall back one by one; a failed save keeps the change for the run
// and retries until it gets through; saves never write through a link they
// did not expect, keep the player's own link, and leave nothing behind.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>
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

TEST_F(OptionsFileTest, ANumberTooLargeForADoubleIsOneBadValueNotADamagedFile) {
    writeRaw(R"({"sound": {"master": 1e400, "music": 0.3, "effects": -1E+400},
        "camera": {"fieldOfView": 70}, "someday": {"list": [1e999, "1e400 \" 2e500"]}})");

    OptionsFileRead read = readOptionsFile(file);

    EXPECT_EQ(read.status, OptionsFileStatus::Repaired);
    const GameOptions defaults;
    EXPECT_EQ(read.options.masterVolume, defaults.masterVolume);
    EXPECT_EQ(read.options.effectsVolume, defaults.effectsVolume);
    EXPECT_FLOAT_EQ(read.options.musicVolume, 0.3f);
    EXPECT_FLOAT_EQ(read.options.fieldOfViewDegrees, 70.0f);
    EXPECT_EQ(read.problems.size(), 2u);  // the unknown key's numbers are ignored like the key
    EXPECT_TRUE(logHas("Options: sound.master"));
    EXPECT_TRUE(fs::exists(file));
}

// A player may keep options.json as a link to a file inside its own folder
// (a subfolder under version control): saving writes the file the link
// points at and the link stays a link.
TEST_F(OptionsFileTest, ASymlinkedFileKeepsItsLinkAndTheTargetIsWritten) {
    struct Case {
        const char* name;
        bool absolute;
    } cases[] = {{"relative link", false}, {"absolute link", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directories(dir / "dotfiles");
        const fs::path target = dir / "dotfiles" / "rider.json";
        ASSERT_FALSE(writeOptionsFile(target, GameOptions()));
        fs::create_symlink(c.absolute ? target : fs::path("dotfiles") / "rider.json", file);

        auto store = OptionsStore::open(file);
        ASSERT_FALSE(store->set("sound.music", 0.4));

        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(file)));
        EXPECT_FLOAT_EQ(readOptionsFile(target).options.musicVolume, 0.4f);
        EXPECT_EQ(filesInDir().size(), 2u);  // the link and the folder: no temp file
        EXPECT_EQ(std::distance(fs::directory_iterator(dir / "dotfiles"), fs::directory_iterator()), 1);
    }
}

// A link that leads out of the options folder, or to nothing, is never
// followed: the save replaces the link with the options file, the place it
// pointed at is neither written nor created, and the start-up's clean-up of
// unfinished saves never touches the files beside it.
TEST_F(OptionsFileTest, ALinkOutOfTheFolderOrToNothingIsReplacedNeverFollowed) {
    const fs::path outside = dir.parent_path() / (dir.filename().string() + "-outside");
    struct Case {
        const char* name;
        bool targetExists;
    } cases[] = {{"a file outside", true}, {"a dangling link outside", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::remove_all(outside);
        fs::create_directories(dir);
        fs::create_directories(outside);
        const fs::path target = outside / "user.json";
        if (c.targetExists) std::ofstream(target) << "{\"sound\": {\"music\": 0.9}}";
        std::ofstream(outside / "user.json.tmp-1234") << "the user's own file";
        fs::create_symlink(target, file);

        auto store = OptionsStore::open(file);
        ASSERT_FALSE(store->set("sound.music", 0.4));

        EXPECT_FALSE(fs::is_symlink(fs::symlink_status(file))) << "the link was kept";
        EXPECT_FLOAT_EQ(readOptionsFile(file).options.musicVolume, 0.4f);
        EXPECT_EQ(fs::exists(target), c.targetExists) << "a file was created where the link pointed";
        if (c.targetExists) {
            EXPECT_EQ(slurp(target), "{\"sound\": {\"music\": 0.9}}");
        }
        EXPECT_EQ(slurp(outside / "user.json.tmp-1234"), "the user's own file");
        EXPECT_EQ(filesInDir().size(), 1u);  // the options file alone: no temp file
    }
    fs::remove_all(outside);
}

// A temp file a killed save left behind is removed at the next start; only
// regular files of exactly our pattern go, never a link or anything else.
TEST_F(OptionsFileTest, StaleTempFilesOfEarlierSavesAreRemovedAtStart) {
    const fs::path victim = dir / "victim.txt";
    std::ofstream(victim) << "someone else's";
    std::ofstream(dir / "options.json.tmp-4242") << "{\"sound\": {";
    std::ofstream(dir / "options.json.tmp-77") << "{}";
    fs::create_symlink(victim, dir / "options.json.tmp-5151");
    fs::create_directories(dir / "options.json.tmp-6161");
    for (const char* keep : {"options.json.tmp-12ab", "options.json.tmp-", "other.json.tmp-99"})
        std::ofstream(dir / keep) << "not ours";

    auto store = OptionsStore::open(file);

    EXPECT_FALSE(fs::exists(dir / "options.json.tmp-4242"));
    EXPECT_FALSE(fs::exists(dir / "options.json.tmp-77"));
    EXPECT_TRUE(logHas("removed 2 unfinished saves"));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir / "options.json.tmp-5151")));
    EXPECT_TRUE(fs::is_directory(dir / "options.json.tmp-6161"));
    for (const char* keep : {"options.json.tmp-12ab", "options.json.tmp-", "other.json.tmp-99"})
        EXPECT_TRUE(fs::exists(dir / keep)) << keep;
    EXPECT_EQ(slurp(victim), "someone else's");
}

// The temp file's name is predictable; whatever already holds it (a link
// planted there, a leftover) is never written through.
TEST_F(OptionsFileTest, ASaveNeverWritesThroughWhatHoldsTheTempFileName) {
    const fs::path victim = dir / "victim.txt";
    std::ofstream(victim) << "someone else's";
    fs::create_symlink(victim, dir / ("options.json.tmp-" + std::to_string(::getpid())));

    ASSERT_FALSE(writeOptionsFile(file, everythingChanged()));

    EXPECT_EQ(slurp(victim), "someone else's");
    EXPECT_EQ(readOptionsFile(file).options, everythingChanged());
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir / ("options.json.tmp-" + std::to_string(::getpid())))));
}

TEST_F(OptionsFileTest, ANewFileIsThePlayersAloneAndAnExistingOneKeepsItsMode) {
    auto modeOf = [](const fs::path& p) {
        struct stat st {};
        ::stat(p.c_str(), &st);
        return st.st_mode & 07777;
    };
    ASSERT_FALSE(writeOptionsFile(file, GameOptions()));
    EXPECT_EQ(modeOf(file), 0600u);
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    ASSERT_FALSE(writeOptionsFile(file, everythingChanged()));
    EXPECT_EQ(modeOf(file), 0640u);
}

// A change made while the disk refuses writes reaches the file once it can:
// at the next call that saves (even a set of the same value) or when the
// store closes.
TEST_F(OptionsFileTest, AChangeThatCouldNotBeSavedIsSavedOnceTheFolderTakesWritesAgain) {
    enum class Retry { SameValue, OtherChange, Close };
    for (Retry retry : {Retry::SameValue, Retry::OtherChange, Retry::Close}) {
        SCOPED_TRACE(static_cast<int>(retry));
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::ofstream(dir / "blocked") << "not a folder";
        const fs::path blockedFile = dir / "blocked" / kOptionsFileName;
        auto store = OptionsStore::open(blockedFile);
        ASSERT_FALSE(store->set("sound.music", 0.5));
        EXPECT_TRUE(store->unsaved());

        fs::remove(dir / "blocked");  // room again
        switch (retry) {
            case Retry::SameValue: ASSERT_FALSE(store->set("sound.music", 0.5)); break;
            case Retry::OtherChange: ASSERT_FALSE(store->set("sound.master", 0.9)); break;
            case Retry::Close: store.reset(); break;
        }
        if (store) {
            EXPECT_FALSE(store->unsaved());
        }
        EXPECT_FLOAT_EQ(readOptionsFile(blockedFile).options.musicVolume, 0.5f);
    }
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
