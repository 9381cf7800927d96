// The real game on a damaged, odd or unwritable settings file, and on a disk
// that fills while it writes. In every case it starts, keeps answering,
// says what happened in its log, and never loses the player's file: the
// file is left as it was or moved aside byte for byte.
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <random>

#include "FaultSupport.h"

using namespace sr::proof;
namespace fs = std::filesystem;

namespace {

// The main menu's line for a store that cannot save.
constexpr const char* kProgressNotSavedLine = "MainScene.txt_coins/txt_progress_not_saved";

class SettingsFiles : public ::testing::Test {
protected:
    void SetUp() override {
        root = scratchDir(std::string("files-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        data = root / "data";
        fs::create_directories(data);
    }
    void TearDown() override {
        std::error_code ec;
        fs::permissions(data, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(root, ec);
    }

    /// A real store made by the game: coins 55, mount 3 bought, then a clean quit.
    void makeStore() {
        auto game = startGame(data);
        ASSERT_TRUE(game);
        ASSERT_EQ(game->command("prefs set-int TOTAL_COINS 55").value_or(""), "ok 55");
        ASSERT_EQ(game->command("prefs set-string IS_GUN_3_UNLOCK TRUE").value_or(""), "ok \"TRUE\"");
        ASSERT_EQ(game->command("quit").value_or(""), "ok null");
        ASSERT_TRUE(game->wait().exited);
    }

    /// The game keeps playing on whatever store it got: it answers, moves
    /// through a scene change and quits with status 0.
    void expectPlays(GameProcess& game) {
        EXPECT_EQ(game.command("scene").value_or(""), "ok \"MainScene\"");
        EXPECT_EQ(game.command("press Play").value_or(""), "ok null");
        EXPECT_EQ(game.command("wait-scene HourseSelection 10").value_or(""), "ok \"HourseSelection\"");
        EXPECT_EQ(game.command("quit").value_or(""), "ok null");
        ExitStatus s = game.wait();
        EXPECT_TRUE(s.exited && s.code == 0) << s.describe();
        EXPECT_EQ(sanitizerReport(game.stderrText()), "");
    }

    /// A fresh store took the damaged one's place and saves across runs.
    void expectFreshStoreSaves() {
        auto game = startGame(data);
        ASSERT_TRUE(game);
        EXPECT_EQ(game->command("prefs set-int TOTAL_COINS 7").value_or(""), "ok 7");
        EXPECT_EQ(game->command("quit").value_or(""), "ok null");
        game->wait();
        auto again = startGame(data);
        ASSERT_TRUE(again);
        EXPECT_EQ(again->command("prefs get TOTAL_COINS").value_or(""), "ok 7");
        EXPECT_EQ(gameLog(*again).find("settings:"), std::string::npos);
        EXPECT_EQ(again->command("frames 1").value_or(""), "ok 1");
        EXPECT_EQ(again->command("get " + std::string(kProgressNotSavedLine)).value_or(""), "ok null");
    }

    void expectReadOnlyStoreReadAndKept(bool dirToo);

    fs::path root, data;
};

// Damaged files: each is moved aside exactly as it was, the log names the new
// place, and the game runs on a fresh store.
struct Damage {
    const char* name;
    std::function<void(const fs::path& db)> make;  // runs on a real store made first, its log removed
};

TEST_F(SettingsFiles, DamagedFilesAreMovedAsideByteForByteAndTheGamePlaysOn) {
    const Damage cases[] = {
        {"garbage", [](const fs::path& db) {
             std::mt19937 rng(3);
             std::string bytes(8192, '\0');
             for (auto& c : bytes) c = static_cast<char>(rng());
             writeBytes(db, bytes);
         }},
        {"truncated inside its first page", [](const fs::path& db) { fs::resize_file(db, 700); }},
        {"header overwritten", [](const fs::path& db) {
             std::string bytes = fileBytes(db);
             for (int i = 0; i < 100; ++i) bytes[static_cast<std::size_t>(i)] = 'x';
             writeBytes(db, bytes);
         }},
    };
    for (const Damage& d : cases) {
        SCOPED_TRACE(d.name);
        std::error_code ec;
        fs::remove_all(data, ec);
        fs::create_directories(data);
        makeStore();
        // Damage the file alone: with its log beside it SQLite would still
        // find good copies of the pages there.
        fs::remove(data / "prefs.db-wal");
        d.make(data / "prefs.db");
        const std::string before = fileBytes(data / "prefs.db");

        auto game = startGame(data);
        ASSERT_TRUE(game);
        std::string log = gameLog(*game);
        EXPECT_NE(log.find("moved aside to"), std::string::npos) << log;
        EXPECT_EQ(game->command("prefs get TOTAL_COINS").value_or(""), "ok 0");
        expectPlays(*game);
        auto aside = filesStartingWith(data, "prefs.db.corrupt-");
        bool kept = false;
        for (auto& p : aside)
            if (fs::is_regular_file(p) && p.filename().string().find("-wal") == std::string::npos &&
                fileBytes(p) == before)
                kept = true;
        EXPECT_TRUE(kept) << "the damaged file was not kept byte for byte";
        expectFreshStoreSaves();
    }
}

TEST_F(SettingsFiles, ZeroLengthFileIsAnEmptyStore) {
    writeBytes(data / "prefs.db", "");
    auto game = startGame(data);
    ASSERT_TRUE(game);
    EXPECT_EQ(game->command("prefs get TOTAL_COINS").value_or(""), "ok 0");
    expectPlays(*game);
    EXPECT_TRUE(filesStartingWith(data, "prefs.db.corrupt-").empty());
    expectFreshStoreSaves();
}

TEST_F(SettingsFiles, DirectoryInPlaceOfTheFileIsMovedAsideWithItsContents) {
    fs::create_directories(data / "prefs.db");
    writeBytes(data / "prefs.db" / "keep-me.txt", "the player's own file");
    auto game = startGame(data);
    ASSERT_TRUE(game);
    EXPECT_NE(gameLog(*game).find("moved aside to"), std::string::npos);
    expectPlays(*game);
    auto aside = filesStartingWith(data, "prefs.db.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(fileBytes(aside[0] / "keep-me.txt"), "the player's own file");
    expectFreshStoreSaves();
}

// Links and pipes under the store's names: never followed or written
// through. A linked or piped database is moved aside (the game starts
// fresh); a linked or piped log alone is moved aside and the progress stays.
TEST_F(SettingsFiles, LinksAndPipesAreMovedAsideUnfollowedAndTheGameSaves) {
    enum class Kind { Link, DanglingLink, Pipe };
    struct Odd {
        const char* name;
        const char* entry;
        Kind kind;
        bool progressKept;
    };
    const Odd cases[] = {
        {"database linked to another program's file", "prefs.db", Kind::Link, false},
        {"dangling link as the database", "prefs.db", Kind::DanglingLink, false},
        {"linked log", "prefs.db-wal", Kind::Link, true},
        {"named pipe as the log", "prefs.db-wal", Kind::Pipe, true},
    };
    const fs::path elsewhere = root / "elsewhere";
    for (const Odd& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        fs::remove_all(data, ec);
        fs::remove_all(elsewhere, ec);
        fs::create_directories(data);
        fs::create_directories(elsewhere);
        makeStore();
        fs::remove(data / "prefs.db-wal");
        const fs::path odd = data / c.entry;
        if (fs::exists(fs::symlink_status(odd))) fs::remove(odd);
        if (c.kind == Kind::Pipe) {
            ASSERT_EQ(::mkfifo(odd.c_str(), 0600), 0);
        } else {
            const fs::path target = elsewhere / (c.kind == Kind::Link ? "other.db" : "missing.db");
            if (c.kind == Kind::Link) writeBytes(target, "another program's bytes");
            fs::create_symlink(target, odd);
        }
        const std::string elsewhereBefore = fs::exists(elsewhere / "other.db") ? fileBytes(elsewhere / "other.db") : "";

        auto game = startGame(data);
        ASSERT_TRUE(game);
        const std::string log = gameLog(*game);
        EXPECT_NE(log.find("not a regular file"), std::string::npos) << log;
        EXPECT_NE(log.find("moved aside to"), std::string::npos) << log;
        EXPECT_EQ(game->command("prefs get TOTAL_COINS").value_or(""), c.progressKept ? "ok 55" : "ok 0");
        EXPECT_EQ(game->command("prefs set-int TOTAL_COINS 66").value_or(""), "ok 66");
        EXPECT_EQ(gameLog(*game).find("cannot save"), std::string::npos);
        expectPlays(*game);
        EXPECT_FALSE(fs::exists(elsewhere / "missing.db")) << "a file was created where a link points";
        if (!elsewhereBefore.empty()) {
            EXPECT_EQ(fileBytes(elsewhere / "other.db"), elsewhereBefore);
        }
        EXPECT_EQ(filesStartingWith(data, "prefs.db.corrupt-").size(), 1u);
        auto again = startGame(data);
        ASSERT_TRUE(again);
        EXPECT_EQ(again->command("prefs get TOTAL_COINS").value_or(""), "ok 66");
        EXPECT_EQ(gameLog(*again).find("settings:"), std::string::npos);
        EXPECT_EQ(again->command("quit").value_or(""), "ok null");
        again->wait();
    }
}

// Read-only: the game reads what is there, plays with sets kept in memory,
// logs it, and leaves the files untouched. As root the game runs as nobody
// so the permissions bind as they do for a player; nobody runs a copy of the
// game it can reach, wherever the build folder is, and reaches the scratch
// folder however tight the umask.
void SettingsFiles::expectReadOnlyStoreReadAndKept(bool dirToo) {
    auto user = unprivilegedUser();
    makeStore();
    std::optional<ReachableGameCopy> reachable;
    if (user) {
        reachable.emplace();
        ASSERT_FALSE(reachable->binary().empty()) << reachable->error();
        fs::permissions(root, fs::perms(0755));
        for (auto& e : fs::recursive_directory_iterator(data)) ASSERT_EQ(::chown(e.path().c_str(), user->first, user->second), 0);
        ASSERT_EQ(::chown(data.c_str(), user->first, user->second), 0);
    }
    for (auto& e : fs::directory_iterator(data)) fs::permissions(e.path(), fs::perms(0444));
    if (dirToo) fs::permissions(data, fs::perms(0555));
    const std::string before = fileBytes(data / "prefs.db");

    LaunchOptions o;
    o.runAs = user;
    if (reachable) o.binary = reachable->binary();
    auto game = startGame(data, o);
    ASSERT_TRUE(game);
    EXPECT_EQ(game->command("prefs get TOTAL_COINS").value_or(""), "ok 55");
    EXPECT_EQ(game->command("prefs get IS_GUN_3_UNLOCK").value_or(""), "ok \"TRUE\"");
    EXPECT_EQ(game->command("prefs set-int TOTAL_COINS 99").value_or(""), "ok 99");
    EXPECT_EQ(game->command("prefs get TOTAL_COINS").value_or(""), "ok 99");
    std::string log = gameLog(*game);
    EXPECT_NE(log.find("progress cannot be saved"), std::string::npos) << log;
    EXPECT_EQ(game->command("frames 1").value_or(""), "ok 1");  // the menu has started
    auto notice = jsonValue(game->command("get " + std::string(kProgressNotSavedLine)));
    ASSERT_TRUE(notice && notice->is_object()) << "no line on the main menu";
    EXPECT_NE(notice->value("text", "").find("Progress cannot be saved"), std::string::npos) << notice->dump();
    EXPECT_TRUE(notice->value("live", false));
    expectPlays(*game);
    EXPECT_EQ(fileBytes(data / "prefs.db"), before);
    EXPECT_TRUE(filesStartingWith(data, "prefs.db.corrupt-").empty());
}

TEST_F(SettingsFiles, ReadOnlyFileIsReadAndLeftUntouched) { expectReadOnlyStoreReadAndKept(false); }

TEST_F(SettingsFiles, ReadOnlyDirIsReadAndLeftUntouched) { expectReadOnlyStoreReadAndKept(true); }

// A disk that fills while the game saves: a child limit on file size makes
// every write past it fail as a full disk does. The game keeps answering,
// logs the failure once, and the file it leaves opens cleanly afterwards
// with what was saved before the disk filled.
void fillTheDisk(GameProcess& game, int sets) {
    const std::string big = quoteArg(std::string(3000, 'c'));
    EXPECT_EQ(game.command("prefs set-int TOTAL_COINS 42").value_or(""), "ok 42");
    for (int i = 0; i < sets; ++i) {
        auto reply = game.command("prefs set-string FILLER_" + std::to_string(i) + " " + big);
        ASSERT_TRUE(reply) << "no answer at set " << i;
        ASSERT_EQ(reply->rfind("ok ", 0), 0u) << *reply;
    }
}

TEST_F(SettingsFiles, FullDiskWhileWritingKeepsTheGameRunningAndTheFileSound) {
    makeStore();
    LaunchOptions o;
    o.fileSizeLimitBytes = 300 * 1024;  // the log grows in 256 kB chunks: the second one fails
    auto game = startGame(data, o);
    ASSERT_TRUE(game);
    fillTheDisk(*game, 150);
    std::string log = gameLog(*game);
    EXPECT_NE(log.find("settings: cannot save settings"), std::string::npos) << log;
    expectPlays(*game);

    EXPECT_EQ(integrityOfCopy(data, root / "check"), "ok");
    auto again = startGame(data);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->command("prefs get TOTAL_COINS").value_or(""), "ok 42");
    EXPECT_EQ(again->command("prefs get IS_GUN_3_UNLOCK").value_or(""), "ok \"TRUE\"");
    EXPECT_EQ(gameLog(*again).find("moved aside"), std::string::npos);
    EXPECT_TRUE(filesStartingWith(data, "prefs.db.corrupt-").empty());
}

// The same on a real full file system, where we may mount a tiny tmpfs.
TEST_F(SettingsFiles, FullTmpfsWhileWriting) {
    const fs::path mnt = root / "tiny";
    fs::create_directories(mnt);
    if (::mount("tmpfs", mnt.c_str(), "tmpfs", 0, "size=512k") != 0) GTEST_SKIP() << "cannot mount a tmpfs here";
    struct Unmount {
        fs::path p;
        ~Unmount() { ::umount2(p.c_str(), MNT_DETACH); }
    } unmount{mnt};
    const fs::path tinyData = mnt / "data";
    auto game = startGame(tinyData);
    ASSERT_TRUE(game);
    fillTheDisk(*game, 250);
    EXPECT_NE(gameLog(*game).find("settings: cannot save settings"), std::string::npos);
    expectPlays(*game);
    auto again = startGame(tinyData);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->command("prefs get TOTAL_COINS").value_or(""), "ok 42");
    EXPECT_EQ(again->command("quit").value_or(""), "ok null");
    again->wait();
    EXPECT_TRUE(filesStartingWith(tinyData, "prefs.db.corrupt-").empty());
}

}  // namespace
