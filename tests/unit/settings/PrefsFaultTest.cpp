// Damaged, foreign, read-only and unwritable files: the game starts, and the
// player's file is never deleted.

#include "SettingsTestSupport.h"

#include "platform/core/Log.h"
#include "platform/settings/PrefsTransaction.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <random>
#include <string>

namespace sr {
namespace {

namespace fs = std::filesystem;
using testing::filesStartingWith;
using testing::logLinesContaining;
using testing::PermissionsBind;
using testing::readBytes;
using testing::runInChild;
using testing::runSql;
using testing::TempDir;
using testing::writeBytes;

// A store file holding some progress, cleanly closed.
void makeStoreWithProgress(const TempDir& dir, int extraKeys = 0) {
    // The store is local, so it closes on return, and callers can then treat the database file as
    // holding the progress without its log.
    auto store = PrefsStore::open(dir.path());
    store->setInt("TOTAL_COINS", 250);
    store->setString("IS_GUN_3_UNLOCK", "TRUE");
    // The fillers make the file larger: 60 keys of 400 bytes add about 24,000 bytes, so cutting
    // the file in half removes stored data.
    for (int i = 0; i < extraKeys; ++i) store->setString("FILLER_" + std::to_string(i), std::string(400, 'f'));
}

// The fixed seed gives the same bytes on each run, so a failure can be repeated.
std::string randomBytes(std::size_t n) {
    std::mt19937 random(7);
    std::string bytes(n, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    return bytes;
}

// One kind of damage; the callback leaves something at the store's database path that cannot be
// used as it stands.
struct CorruptCase {
    const char* name;
    std::function<void(const TempDir&)> damage;
};

class PrefsCorruptFile : public ::testing::TestWithParam<CorruptCase> {};

// Whatever is in the way is moved aside byte for byte, the game starts fresh,
// and the fresh file saves again.
TEST_P(PrefsCorruptFile, IsMovedAsideAndTheStoreStartsFresh) {
    TempDir dir;
    GetParam().damage(dir);
    // A directory in the way has no bytes to compare, so for that case the test checks just the
    // type of what was moved.
    const bool wasFile = fs::is_regular_file(dir.db());
    // The bytes are taken before the store opens, since opening is what moves the file away.
    const std::string original = wasFile ? readBytes(dir.db()) : "";
    const bool hadLog = fs::exists(dir.path() / "prefs.db-wal");
    const std::string originalLog = hadLog ? readBytes(dir.path() / "prefs.db-wal") : "";
    // Cleared here so that the count of log lines below covers this opening alone and not the
    // preparation.
    Log::clear();
    fs::path aside;
    {
        auto store = PrefsStore::open(dir.path());
        ASSERT_EQ(store->status(), PrefsOpenStatus::RecoveredFromCorrupt);
        aside = store->movedAsideTo();
        EXPECT_EQ(aside.parent_path(), dir.path());
        EXPECT_TRUE(aside.filename().string().starts_with("prefs.db.corrupt-")) << aside;
        if (wasFile) {
            EXPECT_TRUE(readBytes(aside) == original) << "the file moved aside is not the original";
        } else {
            EXPECT_TRUE(fs::is_directory(aside));
        }
        if (hadLog) {
            // The log keeps its suffix behind the new name: a database moved to X has its log at
            // X-wal, so the pair still belongs together.
            EXPECT_TRUE(readBytes(fs::path(aside.string() + "-wal")) == originalLog) << "its log was not kept";
        }
        EXPECT_EQ(logLinesContaining("moved aside to " + aside.string()), 1);
        EXPECT_EQ(store->getInt("TOTAL_COINS", 0), 0);
        store->setInt("TOTAL_COINS", 10);
    }
    // The first store has closed by now. Ok here shows that the fresh file is sound and that
    // recovery is not repeated on the next start.
    auto store = PrefsStore::open(dir.path());
    EXPECT_EQ(store->status(), PrefsOpenStatus::Ok);
    EXPECT_EQ(store->getInt("TOTAL_COINS", 0), 10);
    // Moved once: the database and its companions under one name, nothing else.
    for (const fs::path& moved : filesStartingWith(dir.path(), "prefs.db.corrupt-")) {
        // A second move would have made another corrupt- name. The prefix test still admits
        // companions such as the log, whose names extend the database's.
        EXPECT_TRUE(moved.filename().string().starts_with(aside.filename().string())) << moved;
    }
}

// The damage ranges from content that is not a database at all to a valid database whose prefs
// table has other columns; all of it must lead to the same recovery.
const CorruptCase kCorruptCases[] = {
    {"Garbage", [](const TempDir& d) { writeBytes(d.db(), randomBytes(5000)); }},
    {"TextFile", [](const TempDir& d) { writeBytes(d.db(), "coins=250\nlevel=4\n"); }},
    {"TruncatedHalf",
     [](const TempDir& d) {
         makeStoreWithProgress(d, 60);
         fs::remove(d.path() / "prefs.db-wal");  // everything is checkpointed at close
         // Half of a real database still begins with a valid header, so the damage has to be found
         // beyond the first bytes.
         fs::resize_file(d.db(), fs::file_size(d.db()) / 2);
     }},
    {"TruncatedInsideTheHeader",
     [](const TempDir& d) {
         makeStoreWithProgress(d);
         fs::remove(d.path() / "prefs.db-wal");
         // SQLite's header takes 100 bytes, so 60 cut it short.
         fs::resize_file(d.db(), 60);
     }},
    {"GarbageWithItsLog",
     [](const TempDir& d) {
         writeBytes(d.db(), randomBytes(3000));
         // Both files are garbage, and both must be kept under the shared new name.
         writeBytes(d.path() / "prefs.db-wal", randomBytes(2000));
     }},
    {"EmptyBesideALog",
     [](const TempDir& d) {
         // A zero-length database alone counts as a new store, as a test further down shows; a log
         // beside it makes the difference and calls for recovery.
         writeBytes(d.db(), "");
         writeBytes(d.path() / "prefs.db-wal", randomBytes(2000));
     }},
    {"DirectoryInItsPlace", [](const TempDir& d) { fs::create_directories(d.db() / "inside"); }},
    {"ADatabaseOfAnotherShape",
     [](const TempDir& d) { ASSERT_EQ(runSql(d.db(), "CREATE TABLE prefs(name, data); INSERT INTO prefs VALUES(1, 2)"), ""); }},
};

// The case name becomes the test name, which GoogleTest limits to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, PrefsCorruptFile, ::testing::ValuesIn(kCorruptCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- links and odd files

// Names and bytes of the regular files under `dir`, and the names of everything else.
std::map<std::string, std::string> snapshot(const fs::path& dir) {
    std::map<std::string, std::string> out;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const fs::path& p = entry.path();
        // The entry's own type is checked first, so that a link is not read through and a named
        // pipe is not opened, which could block with no writer at the other end.
        out[p.filename().string()] = fs::is_regular_file(fs::symlink_status(p)) ? readBytes(p) : "(not a file)";
    }
    return out;
}

// One entry that is not a regular file. The callback gets the data dir and a second dir to point
// links at, so that writes through a link can be noticed there.
struct OddFileCase {
    const char* name;
    const char* oddName;  // the entry in the data dir that is not a regular file
    std::function<void(const TempDir& data, const fs::path& elsewhere)> make;
    bool progressKept;    // only a companion was odd: the database beside it stays
};

// GoogleTest calls this to show the parameter; without it the struct would be printed as raw
// bytes.
void PrintTo(const OddFileCase& c, std::ostream* os) { *os << c.name; }

class PrefsOddFile : public ::testing::TestWithParam<OddFileCase> {};

// Anything but a regular file under one of the store's names is moved aside
// as it is (a link as a link), nothing is written through it, and the store
// saves again at once.
TEST_P(PrefsOddFile, IsMovedAsideUnfollowedAndTheStoreSavesAgain) {
    // The store is first filled and closed, then one of its names is replaced. The test looks at
    // three places: the entry moved aside, the dir a link may point to, and the store after it is
    // opened again.
    const OddFileCase& c = GetParam();
    TempDir dir;
    TempDir elsewhere;
    makeStoreWithProgress(dir);
    // Clearing the log also frees its name: making a link or pipe there would fail if the file
    // still existed.
    fs::remove(dir.path() / "prefs.db-wal");  // checkpointed at close: the database alone holds the progress
    c.make(dir, elsewhere.path());
    const fs::path odd = dir.path() / c.oddName;
    // Type and link target are noted before the opening so that the moved entry can be compared
    // with them.
    const fs::file_type oddType = fs::symlink_status(odd).type();
    const fs::path linkTarget = oddType == fs::file_type::symlink ? fs::read_symlink(odd) : fs::path();
    // Taken after the case has set itself up, since some cases put files of their own in this dir.
    const auto elsewhereBefore = snapshot(elsewhere.path());
    Log::clear();
    {
        auto store = PrefsStore::open(dir.path());
        EXPECT_EQ(store->status(), c.progressKept ? PrefsOpenStatus::Ok : PrefsOpenStatus::RecoveredFromCorrupt);
        // When just a companion was odd, the 250 coins in the database survive; when the database
        // name itself was odd, the balance falls back to the default.
        EXPECT_EQ(store->getInt("TOTAL_COINS", 0), c.progressKept ? 250 : 0);
        const fs::path aside = store->movedAsideTo();
        ASSERT_FALSE(aside.empty());
        EXPECT_TRUE(aside.filename().string().starts_with("prefs.db.corrupt-")) << aside;
        // The part after "prefs.db" must end the new name too: for "prefs.db-wal" that is "-wal",
        // so the moved entry still tells which file it stood for.
        const std::string suffix = std::string(c.oddName).substr(std::string("prefs.db").size());
        EXPECT_TRUE(aside.string().ends_with(suffix)) << aside;
        EXPECT_EQ(fs::symlink_status(aside).type(), oddType) << "not moved as it was";
        if (!linkTarget.empty()) {
            EXPECT_EQ(fs::read_symlink(aside), linkTarget);
        }
        EXPECT_EQ(logLinesContaining("not a regular file"), 1);
        // The trouble lies with one entry, so no message may speak of the data dir.
        EXPECT_EQ(logLinesContaining("data dir"), 0);
        store->setInt("UNLOCK_LEVELS", 3);
        // Zero unsaved values means the set went to the new file at once and is not waiting in
        // memory.
        EXPECT_EQ(store->unsavedCount(), 0u);
    }
    // Compared after the store has closed, so writes made while closing are covered too.
    EXPECT_EQ(snapshot(elsewhere.path()), elsewhereBefore) << "a file outside the data dir changed or appeared";
    Log::clear();
    auto store = PrefsStore::open(dir.path());
    EXPECT_EQ(store->status(), PrefsOpenStatus::Ok);
    EXPECT_EQ(store->getInt("UNLOCK_LEVELS", 1), 3);
    // The second opening finds nothing to report: the odd entry was dealt with once and for good.
    EXPECT_EQ(logLinesContaining("settings:"), 0);
    // The store is still open here, so the log can be expected beside the database; both must be
    // plain files and not links.
    for (const char* name : {"prefs.db", "prefs.db-wal"}) {
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir.path() / name))) << name;
    }
}

// Takes the link first and the target second, the reverse of create_symlink.
void linkTo(const fs::path& link, const fs::path& target) { fs::create_symlink(target, link); }

const OddFileCase kOddFileCases[] = {
    {"ALinkToAnotherProgramsDatabase", "prefs.db",
     [](const TempDir& d, const fs::path& elsewhere) {
         // The target is a valid database, so a store that followed the link could open it and add
         // its own table; the snapshot of the other dir would then differ.
         ASSERT_EQ(runSql(elsewhere / "notes.db", "CREATE TABLE notes(text); INSERT INTO notes VALUES('keep')"), "");
         fs::remove(d.db());
         linkTo(d.db(), elsewhere / "notes.db");
     },
     false},
    {"ADanglingLink", "prefs.db",
     [](const TempDir& d, const fs::path& elsewhere) {
         fs::remove(d.db());
         // The target does not exist. Opening the link for creation would make it appear in the
         // other dir.
         linkTo(d.db(), elsewhere / "nothing-here.db");
     },
     false},
    {"ANamedPipeInPlaceOfTheDatabase", "prefs.db",
     [](const TempDir& d, const fs::path&) {
         fs::remove(d.db());
         ASSERT_EQ(mkfifo(d.db().c_str(), 0600), 0);
     },
     false},
    {"ALinkedLog", "prefs.db-wal",
     [](const TempDir& d, const fs::path& elsewhere) {
         // The target exists with no content, so a log written through the link would show up as a
         // change of its bytes.
         writeBytes(elsewhere / "some-log", "");
         linkTo(d.path() / "prefs.db-wal", elsewhere / "some-log");
     },
     true},
    {"ANamedPipeAsTheLog", "prefs.db-wal",
     [](const TempDir& d, const fs::path&) { ASSERT_EQ(mkfifo((d.path() / "prefs.db-wal").c_str(), 0600), 0); },
     true},
    {"ADanglingLinkAsTheJournal", "prefs.db-journal",
     [](const TempDir& d, const fs::path& elsewhere) {
         // The journal name is one SQLite itself uses beside a database, so it must be checked
         // even though the store keeps a write-ahead log.
         linkTo(d.path() / "prefs.db-journal", elsewhere / "no-journal");
     },
     true},
};

INSTANTIATE_TEST_SUITE_P(Cases, PrefsOddFile, ::testing::ValuesIn(kOddFileCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The data dir itself may be reached through a link (a linked home): that is
// the player's setup, not damage.
TEST(PrefsFaults, ADataDirReachedThroughALinkIsUsedAsIs) {
    // The link and the real dir lie side by side in the same temporary dir. The refusal of links
    // covers the store's own files, not the path that leads to them.
    TempDir dir;
    fs::create_directories(dir.path() / "real");
    fs::create_symlink(dir.path() / "real", dir.path() / "linked");
    {
        auto store = PrefsStore::open(dir.path() / "linked");
        ASSERT_EQ(store->status(), PrefsOpenStatus::Ok);
        store->setInt("TOTAL_COINS", 12);
    }
    // The database must be in the real dir, as a plain file: the link was used and not replaced.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir.path() / "real" / "prefs.db")));
    auto store = PrefsStore::open(dir.path() / "linked");
    EXPECT_EQ(store->status(), PrefsOpenStatus::Ok);
    EXPECT_EQ(store->getInt("TOTAL_COINS", 0), 12);
}

TEST(PrefsFaults, AZeroLengthFileIsAnEmptyStore) {
    TempDir dir;
    // No log lies beside it, unlike in the corrupt case with the same zero-length database, so
    // nothing is moved aside.
    writeBytes(dir.db(), "");
    auto store = PrefsStore::open(dir.path());
    EXPECT_EQ(store->status(), PrefsOpenStatus::Ok);
    EXPECT_TRUE(filesStartingWith(dir.path(), "prefs.db.corrupt-").empty());
    store->setInt("UNLOCK_LEVELS", 2);
    EXPECT_EQ(store->getInt("UNLOCK_LEVELS", 1), 2);
}

TEST(PrefsFaults, ADataDirThatCannotBeCreatedIsUnwritable) {
    TempDir dir;
    // A regular file where a parent dir is needed makes creation fail for root as well, so this
    // test needs no check that permissions bind.
    writeBytes(dir.path() / "a-file", "x");
    Log::clear();
    auto store = PrefsStore::open(dir.path() / "a-file" / "savanna-rider");
    EXPECT_EQ(store->status(), PrefsOpenStatus::Unwritable);
    EXPECT_EQ(logLinesContaining("cannot create the data dir"), 1);
    store->setInt("TOTAL_COINS", 10);  // still a working store for the run
    EXPECT_EQ(store->getInt("TOTAL_COINS", 0), 10);
    // The file that blocked the path must not be replaced or changed to make room for the dir.
    EXPECT_EQ(readBytes(dir.path() / "a-file"), "x");
}

TEST(PrefsFaults, ADataDirIsCreatedWithItsParents) {
    TempDir dir;
    // Neither "share" nor the dir below it exists, so both levels have to be made.
    auto store = PrefsStore::open(dir.path() / "share" / "savanna-rider");
    EXPECT_EQ(store->status(), PrefsOpenStatus::Ok);
    EXPECT_TRUE(fs::is_regular_file(dir.path() / "share" / "savanna-rider" / "prefs.db"));
}

// ---------------------------------------------------------------- permissions

class PrefsPermissions : public ::testing::Test {
protected:
    void SetUp() override {
        // Root ignores the permission bits these tests rely on, so they are skipped where a
        // refusal cannot be brought about.
        if (!binding_.active()) GTEST_SKIP() << "file permissions cannot be made to bind here";
    }
    PermissionsBind binding_;
    TempDir dir_;
};

TEST_F(PrefsPermissions, AReadOnlyFileIsReadAndSetsStayInMemory) {
    makeStoreWithProgress(dir_);
    // Only the file loses write access; the dir stays writable, so moving the file aside would be
    // possible. It is readable and intact, though, so it must be used and left in place.
    fs::permissions(dir_.db(), fs::perms::owner_read);
    const std::string before = readBytes(dir_.db());
    Log::clear();
    {
        auto store = PrefsStore::open(dir_.path());
        ASSERT_EQ(store->status(), PrefsOpenStatus::ReadOnly);
        EXPECT_EQ(store->getInt("TOTAL_COINS", 0), 250);
        EXPECT_EQ(store->getString("IS_GUN_3_UNLOCK", "FALSE"), "TRUE");
        // Five sets to the same key, 260 to 264, of which the last is read back. They also give
        // the store five chances to log the same trouble again.
        for (int i = 0; i < 5; ++i) store->setInt("TOTAL_COINS", 260 + i);
        store->setString("SHOW_ADS", "TRUE");
        EXPECT_EQ(store->getInt("TOTAL_COINS", 0), 264);
        EXPECT_EQ(store->getString("SHOW_ADS", "FALSE"), "TRUE");
        // The dump merges file and memory by key: TOTAL_COINS and IS_GUN_3_UNLOCK come from the
        // file, SHOW_ADS from memory, and the overridden balance counts once.
        EXPECT_EQ(store->dump().size(), 3u);
        EXPECT_EQ(logLinesContaining("settings:"), 1) << "one line for the run, not one per set";
    }
    EXPECT_TRUE(readBytes(dir_.db()) == before) << "the read-only file changed";
    fs::permissions(dir_.db(), fs::perms::owner_read | fs::perms::owner_write);
    auto store = PrefsStore::open(dir_.path());
    EXPECT_EQ(store->status(), PrefsOpenStatus::Ok);
    // With write access back, the balance is the 250 of the file: what the read-only run set was
    // not carried over.
    EXPECT_EQ(store->getInt("TOTAL_COINS", 0), 250);
}

struct ReadOnlyDirCase {
    const char* name;
    // Runs while the dir is still writable; the test takes the permissions away afterwards.
    std::function<void(const TempDir&)> make;  // leaves 75 coins stored
};

void PrintTo(const ReadOnlyDirCase& c, std::ostream* os) { *os << c.name; }

class PrefsReadOnlyDir : public ::testing::TestWithParam<ReadOnlyDirCase> {
protected:
    void SetUp() override {
        if (!binding_.active()) GTEST_SKIP() << "file permissions cannot be made to bind here";
    }
    PermissionsBind binding_;
    TempDir dir_;
};

// A dir (and files) nobody may write: the player's real progress is read,
// log included, the run's sets stay in memory, one line says so, and not a
// byte on disk changes.
TEST_P(PrefsReadOnlyDir, IsReadWholeAndLeftUntouched) {
    GetParam().make(dir_);
    std::map<std::string, std::string> before;
    for (const auto& entry : fs::directory_iterator(dir_.path())) {
        // The bytes are noted before the permissions change, as the reference for the comparison
        // at the end.
        before[entry.path().filename().string()] = readBytes(entry.path());
        fs::permissions(entry.path(), fs::perms(0444));
    }
    // With the dir closed to new entries, no log or other companion file can be created beside the
    // database, so reading has to do without.
    fs::permissions(dir_.path(), fs::perms(0555));
    Log::clear();
    {
        auto store = PrefsStore::open(dir_.path());
        ASSERT_EQ(store->status(), PrefsOpenStatus::ReadOnly);
        EXPECT_TRUE(store->progressCannotBeSaved());
        EXPECT_EQ(store->getInt("TOTAL_COINS", 0), 75);
        store->setInt("TOTAL_COINS", 85);
        // A transaction that cannot reach the disk must still take effect for the run: after the
        // commit both of its values read back from memory.
        PrefsTransaction purchase(*store);
        purchase.setString("IS_GUN_2_UNLOCK", "TRUE");
        purchase.setInt("TOTAL_COINS", 5);
        purchase.commit();
        EXPECT_EQ(store->getInt("TOTAL_COINS", 0), 5);
        EXPECT_EQ(store->getString("IS_GUN_2_UNLOCK", "FALSE"), "TRUE");
        // The set and the transaction add no line of their own to the one from the opening.
        EXPECT_EQ(logLinesContaining("settings:"), 1);
        EXPECT_EQ(logLinesContaining("progress cannot be saved"), 1);
    }
    // Taken after the store has closed. Names are compared along with bytes, so a leftover
    // companion file would be noticed.
    std::map<std::string, std::string> after;
    for (const auto& entry : fs::directory_iterator(dir_.path())) {
        after[entry.path().filename().string()] = readBytes(entry.path());
    }
    EXPECT_TRUE(after == before) << "a file in the read-only dir changed, appeared or went";
}

const ReadOnlyDirCase kReadOnlyDirCases[] = {
    // A database made elsewhere, with no log beside it: the store would have
    // to create one to write.
    {"ADatabaseAlone",
     [](const TempDir& d) {
         // The table is made by hand in the shape the store reads: the row with kind 1 and value
         // 75 comes back through getInt. The corrupt case with columns (name, data) is the
         // counterpart that is refused.
         ASSERT_EQ(runSql(d.db(), "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind INTEGER, value);"
                                  "INSERT INTO prefs VALUES('TOTAL_COINS', 1, 75)"),
                   "");
     }},
    // What the game leaves: the database and its persistent log.
    {"TheGamesStoreWithItsLog",
     [](const TempDir& d) {
         // The store closes when the callback returns, before the test takes away the permissions.
         auto store = PrefsStore::open(d.path());
         store->setInt("TOTAL_COINS", 75);
     }},
    // A run killed before its last close: the balance lives only in the log.
    {"ALogHoldingChangesNotYetFoldedIn",
     [](const TempDir& d) {
         ASSERT_EQ(runInChild([&]() -> std::string {
                       auto store = PrefsStore::open(d.path());
                       // Two sets, so that the newest entry in the log matters: a reader that
                       // stopped early would find 10 instead of 75.
                       store->setInt("TOTAL_COINS", 10);
                       store->setInt("TOTAL_COINS", 75);
                       // _exit runs no destructors, so the store is not closed and its log is not
                       // folded into the database, as after a kill.
                       _exit(0);
                   }),
                   "");
     }},
};

INSTANTIATE_TEST_SUITE_P(Cases, PrefsReadOnlyDir, ::testing::ValuesIn(kReadOnlyDirCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefsPermissions, AReadOnlyEmptyDirIsUnwritable) {
    // The dir can be read and entered but not written. With no file to read either, the status is
    // Unwritable, where an existing database would give ReadOnly.
    fs::permissions(dir_.path(), fs::perms::owner_read | fs::perms::owner_exec);
    auto store = PrefsStore::open(dir_.path());
    EXPECT_EQ(store->status(), PrefsOpenStatus::Unwritable);
    EXPECT_FALSE(fs::exists(dir_.db()));
}

TEST_F(PrefsPermissions, ACorruptFileInAReadOnlyDirIsLeftAlone) {
    const std::string garbage = randomBytes(4096);
    writeBytes(dir_.db(), garbage);
    // Renaming a file needs write access to its dir, so the corrupt file cannot be moved out of
    // the way. The store then runs in memory instead of overwriting it.
    fs::permissions(dir_.path(), fs::perms::owner_read | fs::perms::owner_exec);
    Log::clear();
    auto store = PrefsStore::open(dir_.path());
    EXPECT_EQ(store->status(), PrefsOpenStatus::InMemory);
    EXPECT_EQ(logLinesContaining("cannot be moved aside"), 1);
    EXPECT_TRUE(readBytes(dir_.db()) == garbage) << "the file changed";
    // The run still gets a working store; the value is kept in memory for as long as the store is
    // open.
    store->setInt("TOTAL_COINS", 5);
    EXPECT_EQ(store->getInt("TOTAL_COINS", 0), 5);
}

TEST_F(PrefsPermissions, AnUnreadableFileIsMovedAside) {
    makeStoreWithProgress(dir_);
    const std::string original = readBytes(dir_.db());
    // The file cannot be opened at all, but its dir is writable, so it can still be renamed.
    fs::permissions(dir_.db(), fs::perms::none);
    auto store = PrefsStore::open(dir_.path());
    ASSERT_EQ(store->status(), PrefsOpenStatus::RecoveredFromCorrupt);
    // A rename keeps the mode, so the moved file is still unreadable; read access is given back to
    // allow the comparison with the original bytes.
    fs::permissions(store->movedAsideTo(), fs::perms::owner_read);
    EXPECT_TRUE(readBytes(store->movedAsideTo()) == original) << "the file moved aside is not the original";
}

// ---------------------------------------------------------------- a full disk

// The child's file-size limit stands in for a full disk: every write past it
// fails, as writes do when the disk is full.
void limitFileSize(rlim_t bytes) {
    // By default this signal ends the process when a write passes the limit. Ignored, it leaves
    // the write to fail with an error that the store can handle.
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    // Only the soft limit is changed, and it is held to the hard one. Since the hard limit stays
    // as it was, a later call with RLIM_INFINITY can raise the soft limit again.
    limit.rlim_cur = std::min(bytes, limit.rlim_max);
    setrlimit(RLIMIT_FSIZE, &limit);
}

TEST(PrefsDiskFull, SetsAreKeptInMemoryAndSavedOnceWritingWorksAgain) {
    TempDir dir;
    // The size limit and the ignored signal last for the whole process, so the work is done in a
    // child and the test's own process stays unlimited.
    const std::string failure = runInChild([&]() -> std::string {
        auto store = PrefsStore::open(dir.path());
        if (store->status() != PrefsOpenStatus::Ok) return "cannot open";
        store->setInt("TOTAL_COINS", 100);
        Log::clear();
        // The store's files are already longer than 16 bytes, so a write added at their end is
        // refused from here on.
        limitFileSize(16);
        store->setInt("TOTAL_COINS", 110);
        store->setString("IS_GUN_2_UNLOCK", "TRUE");
        store->setInt("TOTAL_COINS", 120);
        if (store->getInt("TOTAL_COINS", 0) != 120) return "a held value does not read back";
        if (store->getString("IS_GUN_2_UNLOCK", "FALSE") != "TRUE") return "a held string does not read back";
        // Three sets were refused but two keys are held: the balance 120 replaced the 110 held
        // before it.
        if (store->unsavedCount() != 2) return "held: " + std::to_string(store->unsavedCount());
        if (logLinesContaining("cannot save settings") != 1) return "not exactly one log line for the failures";
        limitFileSize(RLIM_INFINITY);
        // Nothing retries on its own in this test; the next set is what carries the held values to
        // the disk along with its own.
        store->setInt("UNLOCK_LEVELS", 3);
        if (store->unsavedCount() != 0) return "held values were not written with the next set";
        if (logLinesContaining("saving works again") != 1) return "recovery not logged";
        return "";
    });
    ASSERT_EQ(failure, "");
    // Read back by another process after the child has ended, so these values can only come from
    // the disk.
    auto store = PrefsStore::open(dir.path());
    EXPECT_EQ(store->status(), PrefsOpenStatus::Ok);
    EXPECT_EQ(store->getInt("TOTAL_COINS", 0), 120);
    EXPECT_EQ(store->getString("IS_GUN_2_UNLOCK", "FALSE"), "TRUE");
    EXPECT_EQ(store->getInt("UNLOCK_LEVELS", 1), 3);
}

// A refused transaction is held whole and later written whole: the disk
// never holds half of it.
TEST(PrefsDiskFull, ARefusedTransactionIsHeldWholeAndWrittenWhole) {
    TempDir dir;
    const std::string failure = runInChild([&]() -> std::string {
        auto store = PrefsStore::open(dir.path());
        store->setInt("TOTAL_COINS", 500);
        limitFileSize(16);
        PrefsTransaction purchase(*store);
        purchase.setString("IS_GUN_5_UNLOCK", "TRUE");
        purchase.setInt("TOTAL_COINS", 200);
        // The commit is refused as one, and both of its values stay held and readable in memory.
        purchase.commit();
        if (store->unsavedCount() != 2) return "held: " + std::to_string(store->unsavedCount());
        if (store->getInt("TOTAL_COINS", 0) != 200) return "the held balance does not read back";
        _exit(0);  // a kill while it is held: the disk must show no part of it
    });
    ASSERT_EQ(failure, "");
    {
        auto store = PrefsStore::open(dir.path());
        EXPECT_EQ(store->getInt("TOTAL_COINS", 0), 500);
        // Asks whether the key exists at all, since getString with a default could not tell a
        // missing key from a stored "FALSE".
        EXPECT_FALSE(store->kindOf("IS_GUN_5_UNLOCK"));
    }
    // The first child ended with its transaction unsaved, so the purchase is made again from a
    // balance of 500, this time with the disk freed while it is held.
    const std::string recovery = runInChild([&]() -> std::string {
        auto store = PrefsStore::open(dir.path());
        limitFileSize(16);
        PrefsTransaction purchase(*store);
        purchase.setString("IS_GUN_5_UNLOCK", "TRUE");
        purchase.setInt("TOTAL_COINS", 200);
        purchase.commit();
        limitFileSize(RLIM_INFINITY);
        // Counted from after the refused commit, so that the difference covers just the next set.
        const std::uint64_t before = store->syncCount();
        store->setInt("UNLOCK_LEVELS", 2);
        // One sync for three values means that the two held ones and the new level went out in a
        // single commit. With two commits, a kill in between could split what the player is shown
        // as saved.
        if (store->syncCount() - before != 1) return "the held transaction and the set took more than one commit";
        return store->unsavedCount() == 0 ? "" : "still held";
    });
    ASSERT_EQ(recovery, "");
    auto store = PrefsStore::open(dir.path());
    EXPECT_EQ(store->getInt("TOTAL_COINS", 0), 200);
    EXPECT_EQ(store->getString("IS_GUN_5_UNLOCK", "FALSE"), "TRUE");
    EXPECT_EQ(store->getInt("UNLOCK_LEVELS", 1), 2);
}

TEST(PrefsDiskFull, ARunThatEndsWithTheDiskFullKeepsTheFile) {
    TempDir dir;
    const std::string failure = runInChild([&]() -> std::string {
        auto store = PrefsStore::open(dir.path());
        store->setInt("TOTAL_COINS", 100);
        // The limit stays in force until the child ends, so the store's closing work meets the
        // same refusals as the set did.
        limitFileSize(16);
        store->setInt("TOTAL_COINS", 110);
        return store->getInt("TOTAL_COINS", 0) == 110 ? "" : "held value lost";
    });  // the store closes (and tries to checkpoint) with the disk still full
    ASSERT_EQ(failure, "");
    auto store = PrefsStore::open(dir.path());
    EXPECT_EQ(store->status(), PrefsOpenStatus::Ok);
    // The last value saved before the disk filled is what remains; the 110 was held in memory and
    // went with the process.
    EXPECT_EQ(store->getInt("TOTAL_COINS", 0), 100);
    // Failed writes must not leave the file in a state that the next opening would take for
    // damage.
    EXPECT_TRUE(filesStartingWith(dir.path(), "prefs.db.corrupt-").empty());
}

// ---------------------------------------------------------------- two copies of the game

TEST(PrefsFaults, ASecondCopyOfTheGameRunsOnDefaultsWithoutTouchingTheFile) {
    TempDir dir;
    auto first = PrefsStore::open(dir.path());
    first->setInt("TOTAL_COINS", 30);
    auto second = PrefsStore::open(dir.path());
    // The first store is still open, so the second gets neither the file nor its stored values and
    // works in memory.
    EXPECT_EQ(second->status(), PrefsOpenStatus::InMemory);
    // A balance that must not reach the disk; the 30 read at the end proves that it did not.
    second->setInt("TOTAL_COINS", 999);
    // The first store must still be able to save while the second is open beside it.
    first->setInt("UNLOCK_LEVELS", 2);
    // The second store closes first, while the first still has the file open, so that its closing
    // has a chance to disturb the file or its log.
    second.reset();
    first.reset();
    auto store = PrefsStore::open(dir.path());
    EXPECT_EQ(store->getInt("TOTAL_COINS", 0), 30);
    EXPECT_EQ(store->getInt("UNLOCK_LEVELS", 1), 2);
    EXPECT_TRUE(filesStartingWith(dir.path(), "prefs.db.corrupt-").empty());
}

}  // namespace
}  // namespace sr
