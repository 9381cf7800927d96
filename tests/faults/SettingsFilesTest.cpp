// The real game on a damaged, odd or unwritable settings file, and on a disk
// that fills while it writes. In every case it starts, keeps answering,
// says what happened in its log, and never loses the player's file: the
// file is left as it was or moved aside byte for byte.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <map>
#include <random>

#include "FaultSupport.h"

using namespace sr::proof;
namespace fs = std::filesystem;

namespace {

// The main menu's line for a store that cannot save.
constexpr const char* kProgressNotSavedLine = "MainScene.txt_coins/txt_progress_not_saved";
// The exit status of a run that quits holding answered changes not on disk.
constexpr int kUnsavedExitCode = 4;
constexpr const char* kNotSaved = "error: not saved: ";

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
    /// through a scene change and quits with status 0, or, when it holds
    /// answered changes that are not on disk, says so at the quit and exits 4.
    void expectPlays(GameProcess& game, bool changesNotOnDisk = false) {
        EXPECT_EQ(game.command("scene").value_or(""), "ok \"MainScene\"");
        EXPECT_EQ(game.command("press Play").value_or(""), "ok null");
        EXPECT_EQ(game.command("wait-scene HourseSelection 10").value_or(""), "ok \"HourseSelection\"");
        const std::string quit = game.command("quit").value_or("");
        ExitStatus s = game.wait();
        if (changesNotOnDisk) {
            EXPECT_EQ(quit.rfind("error: quitting with changes that are not on disk: ", 0), 0u) << quit;
            EXPECT_TRUE(s.exited && s.code == kUnsavedExitCode) << s.describe();
            EXPECT_NE(game.stderrText().find("not on disk"), std::string::npos) << game.stderrText();
        } else {
            EXPECT_EQ(quit, "ok null");
            EXPECT_TRUE(s.exited && s.code == 0) << s.describe();
        }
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

    struct ReadOnlyCorner {
        const char* name;
        bool dirReadOnly;
        bool logKept;          ///< prefs.db-wal left beside the file (else removed)
        fs::perms fileMode;    ///< prefs.db
        fs::perms logMode;     ///< prefs.db-wal, when kept
    };
    void expectReadOnlyStoreReadAndKept(const ReadOnlyCorner& corner);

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

// Links around the data dir, in the real game: a screenshots folder linked
// to the player's pictures takes new files only (a bare name never writes
// over theirs), a folder linked elsewhere in a screenshot's path is never
// written through, and an options.json linked out of the data dir (here to
// nothing) is replaced, never followed: its target is not created and the
// files beside the target are not swept as unfinished saves.
TEST_F(SettingsFiles, LinksAroundTheDataDirAreNotFollowedOutOfIt) {
    const fs::path home = root / "home", pictures = home / "Pictures", elsewhere = root / "elsewhere";
    fs::create_directories(pictures);
    fs::create_directories(elsewhere);
    writeBytes(pictures / "notes.txt", "the player's notes");
    writeBytes(elsewhere / "options.json.tmp-4242", "someone else's file");
    fs::create_symlink(pictures, data / "screenshots");
    fs::create_directories(data / "s");
    fs::create_symlink(elsewhere, data / "s" / "linkdir");
    fs::create_symlink(elsewhere / "options.json", data / "options.json");

    LaunchOptions o;
    o.env = {{"HOME", home.string()}};
    auto game = startGame(data, o);
    ASSERT_TRUE(game);
    EXPECT_EQ(game->command("frames 2").value_or(""), "ok 2");
    EXPECT_EQ(game->command("screenshot notes.txt").value_or("").rfind("error: ", 0), 0u);
    EXPECT_EQ(game->command("screenshot notes.txt --replace").value_or("").rfind("error: ", 0), 0u);
    const std::string shot = game->command("screenshot menu.png", 60).value_or("");
    EXPECT_EQ(shot.rfind("ok \"", 0), 0u) << shot;
    EXPECT_EQ(game->command("screenshot " + (data / "s" / "linkdir" / "x.png").string()).value_or("").rfind("error: ", 0),
              0u);
    EXPECT_EQ(game->command("options set sound.music 0.25").value_or(""), "ok 0.25");
    expectPlays(*game);

    EXPECT_EQ(fileBytes(pictures / "notes.txt"), "the player's notes");
    EXPECT_TRUE(fs::is_regular_file(pictures / "menu.png")) << "the new screenshot went into the player's folder";
    EXPECT_FALSE(fs::exists(elsewhere / "x.png"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(elsewhere / "options.json"))) << "the link's target was created";
    EXPECT_EQ(fileBytes(elsewhere / "options.json.tmp-4242"), "someone else's file");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(data / "options.json")));
    for (auto& e : fs::directory_iterator(data))
        EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
}

// Read-only: the game reads what is there, plays with sets kept in memory,
// logs it, and leaves the files untouched.
std::map<std::string, std::string> entriesOf(const fs::path& dir) {
    std::map<std::string, std::string> out;
    for (auto& e : fs::directory_iterator(dir)) out[e.path().filename().string()] = fileBytes(e.path());
    return out;
}

void SettingsFiles::expectReadOnlyStoreReadAndKept(const ReadOnlyCorner& corner) {
    SCOPED_TRACE(corner.name);
    std::error_code ec;
    fs::permissions(data, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(data, ec);
    fs::create_directories(data);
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
    if (!corner.logKept) fs::remove(data / "prefs.db-wal");
    for (auto& e : fs::directory_iterator(data)) fs::permissions(e.path(), fs::perms(0444));
    fs::permissions(data / "prefs.db", corner.fileMode);
    if (corner.logKept) fs::permissions(data / "prefs.db-wal", corner.logMode);
    if (corner.dirReadOnly) fs::permissions(data, fs::perms(0555));
    const auto before = entriesOf(data);

    LaunchOptions o;
    o.runAs = user;
    if (reachable) o.binary = reachable->binary();
    auto game = startGame(data, o);
    ASSERT_TRUE(game);
    // The player's real progress, not the defaults.
    EXPECT_EQ(game->command("prefs get TOTAL_COINS").value_or(""), "ok 55");
    EXPECT_EQ(game->command("prefs get IS_GUN_3_UNLOCK").value_or(""), "ok \"TRUE\"");
    // The menu says so from its first frame, before anything is set.
    EXPECT_EQ(game->command("frames 1").value_or(""), "ok 1");
    auto notice = jsonValue(game->command("get " + std::string(kProgressNotSavedLine)));
    ASSERT_TRUE(notice && notice->is_object()) << "no line on the main menu";
    EXPECT_NE(notice->value("text", "").find("Progress cannot be saved"), std::string::npos) << notice->dump();
    EXPECT_TRUE(notice->value("live", false));
    std::string log = gameLog(*game);
    EXPECT_NE(log.find("progress cannot be saved"), std::string::npos) << log;
    // Nothing can reach the disk: a set says so, and holds for the run.
    EXPECT_EQ(game->command("prefs set-int TOTAL_COINS 99").value_or("").rfind(kNotSaved, 0), 0u);
    EXPECT_EQ(game->command("prefs get TOTAL_COINS").value_or(""), "ok 99");
    EXPECT_EQ(game->command("prefs set-string IS_GUN_3_UNLOCK TRUE").value_or(""), "ok \"TRUE\"")
        << "storing what is already there is not a change";
    expectPlays(*game, true);
    EXPECT_TRUE(entriesOf(data) == before) << "a file in the data dir was made or changed";
}

// Read-only corners: the file, the dir, the log, with and without a log.
// As root the game runs as nobody so the permissions bind as they do for a
// player; nobody runs a copy of the game it can reach, wherever the build
// folder is, and reaches the scratch folder however tight the umask.
TEST_F(SettingsFiles, ReadOnlyStoresAreReadWholeSayItAndStayUntouched) {
    using fs::perms;
    const ReadOnlyCorner corners[] = {
        {"read-only file and log", false, true, perms(0444), perms(0444)},
        {"read-only file, no log, writable dir", false, false, perms(0444), perms(0444)},
        {"read-only dir, file and log", true, true, perms(0444), perms(0444)},
        {"read-only dir and file, no log", true, false, perms(0444), perms(0444)},
        {"read-only dir and log, writable file", true, true, perms(0644), perms(0444)},
    };
    if (::geteuid() == 0 && !unprivilegedUser()) GTEST_SKIP() << "no unprivileged user to run the game as";
    for (const ReadOnlyCorner& corner : corners) expectReadOnlyStoreReadAndKept(corner);
}

// A disk that fills while the game saves. Each set answers `ok` only once
// it is on disk; one the disk refused answers "not saved", reads back for
// the run and is written with the next set that gets through. What every
// key last answered `ok` is what the next run finds.
struct FillResult {
    std::map<std::string, std::string> lastOk;  // key → the value of its last `ok`
    int refused = 0;
};

FillResult fillTheDisk(GameProcess& game, int sets) {
    FillResult r;
    const std::string big = quoteArg(std::string(3000, 'c'));
    EXPECT_EQ(game.command("prefs set-int TOTAL_COINS 42").value_or(""), "ok 42");
    r.lastOk["TOTAL_COINS"] = "42";
    for (int i = 0; i < sets; ++i) {
        const std::string key = "FILLER_" + std::to_string(i);
        auto reply = game.command("prefs set-string " + key + " " + big);
        if (!reply) {
            ADD_FAILURE() << "no answer at set " << i;
            return r;
        }
        if (reply->rfind("ok ", 0) == 0) {
            r.lastOk[key] = std::string(3000, 'c');
            continue;
        }
        EXPECT_EQ(reply->rfind(kNotSaved, 0), 0u) << *reply;
        ++r.refused;
    }
    return r;
}

// Every key that last answered `ok` holds that value in the next run.
void expectAnsweredSetsKept(const fs::path& data, const FillResult& filled) {
    auto again = startGame(data);
    ASSERT_TRUE(again);
    for (const auto& [key, value] : filled.lastOk) {
        auto stored = jsonValue(again->command("prefs get " + key));
        ASSERT_TRUE(stored) << key;
        EXPECT_EQ(stored->is_string() ? stored->get<std::string>() : stored->dump(), value) << key;
    }
    EXPECT_EQ(gameLog(*again).find("moved aside"), std::string::npos);
    EXPECT_EQ(again->command("quit").value_or(""), "ok null");
    again->wait();
    EXPECT_TRUE(filesStartingWith(data, "prefs.db.corrupt-").empty());
}

TEST_F(SettingsFiles, FullDiskWhileWritingKeepsTheGameRunningAndTheFileSound) {
    makeStore();
    LaunchOptions o;
    o.fileSizeLimitBytes = 300 * 1024;  // the log grows in 256 kB chunks: the second one fails
    auto game = startGame(data, o);
    ASSERT_TRUE(game);
    const FillResult filled = fillTheDisk(*game, 150);
    EXPECT_GT(filled.refused, 0);
    std::string log = gameLog(*game);
    EXPECT_NE(log.find("settings: cannot save settings"), std::string::npos) << log;
    expectPlays(*game, true);

    EXPECT_EQ(integrityOfCopy(data, root / "check"), "ok");
    expectAnsweredSetsKept(data, filled);
    auto again = startGame(data);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->command("prefs get IS_GUN_3_UNLOCK").value_or(""), "ok \"TRUE\"");
}

// A real file system that fills: a tiny tmpfs in a private mount namespace
// of this test process, so nothing outside it ever sees the mount. Skipped,
// with the reason, where neither can be made (not root, a container
// without the right).
class TinyDisk {
public:
    explicit TinyDisk(const fs::path& at) : path_(at) {
        static const std::string privateMounts = [] {
            if (::unshare(CLONE_NEWNS) != 0)
                return std::string("cannot make a private mount namespace: ") + std::strerror(errno);
            if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
                return std::string("cannot make the mounts private: ") + std::strerror(errno);
            return std::string();
        }();
        if (!privateMounts.empty()) {
            whyNot_ = privateMounts;
            return;
        }
        fs::create_directories(at);
        if (::mount("tmpfs", at.c_str(), "tmpfs", 0, "size=700k") != 0)
            whyNot_ = std::string("cannot mount a tmpfs: ") + std::strerror(errno);
    }
    ~TinyDisk() {
        if (whyNot_.empty()) ::umount2(path_.c_str(), MNT_DETACH);
    }
    const std::string& whyNot() const { return whyNot_; }
    /// Writes a filler file until the disk has no room left.
    void fill() const {
        const int fd = ::open((path_ / "filler").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0);
        const std::string block(4096, 'f');
        while (::write(fd, block.data(), block.size()) > 0) {
        }
        ::write(fd, block.data(), 1);  // and the last few bytes of a partial block
        ::close(fd);
    }
    void makeRoom() const { fs::remove(path_ / "filler"); }

private:
    fs::path path_;
    std::string whyNot_;
};

// The game's stderr goes beside the tiny disk, not on it.
std::unique_ptr<GameProcess> startOnTinyDisk(const fs::path& data, const fs::path& stderrFile) {
    LaunchOptions o;
    o.stderrPath = stderrFile;
    return startGame(data, o);
}

TEST_F(SettingsFiles, FullTmpfsAnswersNotSavedShowsTheLineAndQuitsWith4) {
    TinyDisk disk(root / "tiny");
    if (!disk.whyNot().empty()) GTEST_SKIP() << disk.whyNot();
    const fs::path tinyData = root / "tiny" / "data";
    auto game = startOnTinyDisk(tinyData, root / "game.stderr");
    ASSERT_TRUE(game);
    ASSERT_EQ(game->command("options set sound.music 0.5").value_or(""), "ok 0.5");
    disk.fill();
    // The same key over and over, as the coins go: a refused value reads
    // back for the run, the one on disk stays the last that answered `ok`.
    std::string lastOk;
    int refused = 0;
    for (int i = 1; i <= 400; ++i) {
        const std::string reply = game->command("prefs set-int TOTAL_COINS " + std::to_string(i)).value_or("");
        if (reply == "ok " + std::to_string(i)) lastOk = std::to_string(i);
        else if (reply.rfind(kNotSaved, 0) == 0) ++refused;
        else ADD_FAILURE() << reply;
    }
    EXPECT_GT(refused, 0);
    EXPECT_EQ(game->command("prefs get TOTAL_COINS").value_or(""), "ok 400");
    const std::string options = game->command("options set sound.music 0.25").value_or("");
    EXPECT_EQ(options.rfind(kNotSaved, 0), 0u) << options;
    EXPECT_EQ(game->command("frames 1").value_or(""), "ok 1");
    auto notice = jsonValue(game->command("get " + std::string(kProgressNotSavedLine)));
    ASSERT_TRUE(notice && notice->is_object()) << "no line on the main menu";
    EXPECT_TRUE(notice->value("live", false));
    expectPlays(*game, true);

    disk.makeRoom();
    auto again = startOnTinyDisk(tinyData, root / "again.stderr");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->command("prefs get TOTAL_COINS").value_or(""), "ok " + (lastOk.empty() ? "0" : lastOk));
    EXPECT_EQ(again->command("options get sound.music").value_or(""), "ok 0.5");
    EXPECT_EQ(again->command("quit").value_or(""), "ok null");
    EXPECT_TRUE(again->wait().exited);
    EXPECT_TRUE(filesStartingWith(tinyData, "prefs.db.corrupt-").empty());
}

// Room that comes back while the game runs: what was held reaches the disk
// within a second, with no further change, and the line goes.
TEST_F(SettingsFiles, HeldChangesReachTheDiskWhenRoomComesBack) {
    TinyDisk disk(root / "tiny");
    if (!disk.whyNot().empty()) GTEST_SKIP() << disk.whyNot();
    const fs::path tinyData = root / "tiny" / "data";
    auto game = startOnTinyDisk(tinyData, root / "game.stderr");
    ASSERT_TRUE(game);
    ASSERT_EQ(game->command("prefs set-int TOTAL_COINS 5").value_or(""), "ok 5");
    disk.fill();
    const std::string big = quoteArg(std::string(3000, 'c'));
    bool refused = false;
    for (int i = 0; i < 300 && !refused; ++i)
        refused = game->command("prefs set-string FILLER_" + std::to_string(i) + " " + big).value_or("").rfind(kNotSaved, 0) == 0;
    ASSERT_TRUE(refused) << "the disk never filled";
    EXPECT_EQ(game->command("prefs set-int TOTAL_COINS 777").value_or("").rfind(kNotSaved, 0), 0u);
    EXPECT_EQ(game->command("options set sound.music 0.25").value_or("").rfind(kNotSaved, 0), 0u);
    EXPECT_EQ(game->command("frames 1").value_or(""), "ok 1");
    EXPECT_TRUE(jsonValue(game->command("get " + std::string(kProgressNotSavedLine))).value_or(nullptr).value("live", false));

    disk.makeRoom();
    EXPECT_EQ(game->command("frames 61").value_or(""), "ok 61");
    auto notice = jsonValue(game->command("get " + std::string(kProgressNotSavedLine)));
    EXPECT_TRUE(notice && (notice->is_null() || !notice->value("live", true))) << notice.value_or(nullptr).dump();
    EXPECT_NE(gameLog(*game).find("saving works again"), std::string::npos);
    EXPECT_EQ(game->command("quit").value_or(""), "ok null");
    ExitStatus s = game->wait();
    EXPECT_TRUE(s.exited && s.code == 0) << s.describe() << game->stderrText();

    auto again = startOnTinyDisk(tinyData, root / "again.stderr");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->command("prefs get TOTAL_COINS").value_or(""), "ok 777");
    EXPECT_EQ(again->command("options get sound.music").value_or(""), "ok 0.25");
    EXPECT_EQ(again->command("quit").value_or(""), "ok null");
    again->wait();
}

// A data dir on a disk with no room cannot take the game's first write:
// the game says so and exits 2 before it plays.
TEST_F(SettingsFiles, FreshDataDirOnAFullDiskExits2WithTheCause) {
    TinyDisk disk(root / "tiny");
    if (!disk.whyNot().empty()) GTEST_SKIP() << disk.whyNot();
    disk.fill();
    auto game = startOnTinyDisk(root / "tiny" / "fresh", root / "game.stderr");
    ASSERT_TRUE(game);
    EXPECT_FALSE(game->command("scene", 20)) << "it played on a full disk";
    ExitStatus s = game->wait();
    EXPECT_TRUE(s.exited && s.code == 2) << s.describe();
    const std::string err = game->stderrText();
    EXPECT_NE(err.find("cannot write the data directory"), std::string::npos) << err;
    EXPECT_NE(err.find("No space left on device"), std::string::npos) << err;
}

}  // namespace
