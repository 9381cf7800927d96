#pragma once
// PrefsStore: the game's settings store, a typed key/value table in SQLite.
//
// Everything the game remembers between runs (coins, the highest open level,
// the advertising switch, the mount unlocks) lives here as 32-bit integers or
// strings under string keys. The store is <data dir>/prefs.db, one table
// `prefs(key TEXT PRIMARY KEY, kind INTEGER, value)`, in WAL mode with
// synchronous=FULL: a set is on disk when it returns, at the cost of exactly
// one log sync (about the price of a raw 4 kB write + fdatasync).
//
// Contracts:
//  - Reads of an absent key, or of a key stored with the other kind, give the
//    caller's default. Integers stored outside 32 bits read clamped.
//  - Nothing throws and nothing crashes. A damaged or unreadable prefs.db is
//    moved aside to "prefs.db.corrupt-<UTC time>" (with its -wal and -shm),
//    never deleted, and the store starts fresh. A file or dir that cannot be
//    written leaves the store running read-only: sets hold in memory for the
//    run. A write that fails later (a full disk) is logged once per kind of
//    failure, kept in memory, and retried with the next set and whenever the
//    app calls saveHeld().
//  - A set says whether it reached the disk: false means the value is held
//    in memory only (whyNotSaved() says why), so no caller ever reports a
//    value as saved that a restart would lose.
//  - Links are never followed: anything but a regular file under the store's
//    names is moved aside like damage.
//  - Several keys that change together go in one transaction (setAll,
//    PrefsTransaction): one commit, all or nothing.
//  - Main thread only (syncCount may be read from anywhere).
//
// The game reaches the one store through Prefs::get(); the app installs the
// on-disk store at start-up.

#include <bitset>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace sr {

namespace settings {
class PrefsDatabase;
class SyncCountingVfs;
}  // namespace settings

enum class PrefKind { Int = 1, String = 2 };

struct PrefEntry {
    std::string key;
    PrefKind kind = PrefKind::Int;
    std::int64_t intValue = 0;    ///< Int: the stored integer, as stored (not clamped)
    std::string stringValue;      ///< String: the stored bytes
};

enum class PrefsOpenStatus {
    Ok,                    ///< prefs.db opened for reading and writing
    RecoveredFromCorrupt,  ///< the old file was moved aside (see movedAsideTo()); started fresh
    ReadOnly,              ///< the stored values were read, but sets stay in memory for the run
    InMemory,              ///< nothing on disk is used (inMemory(), or the file could not be used)
    Unwritable,            ///< the data dir cannot be created or written: the app exits 2
};

class PrefsStore {
public:
    /// Opens (creating) <dataDir>/prefs.db. Creates dataDir if needed.
    static std::unique_ptr<PrefsStore> open(const std::filesystem::path& dataDir);
    /// An empty store that lives in memory only; for tests and fallbacks.
    static std::unique_ptr<PrefsStore> inMemory();

    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    PrefsOpenStatus status() const { return status_; }
    /// Where the damaged database was moved to (RecoveredFromCorrupt), or a
    /// log or journal beside it that was not a regular file; else empty.
    const std::filesystem::path& movedAsideTo() const { return movedAsideTo_; }
    /// True while changes cannot reach the disk: a store opened on a data
    /// dir it cannot write (ReadOnly, or InMemory after a fault at open), or
    /// one holding values a failed write left in memory (a full disk). The
    /// main menu says so.
    bool progressCannotBeSaved() const { return !file_.empty() && (!diskBacked_ || !unsaved_.empty()); }
    /// Why changes are not on disk, in words for a reply or an exit line
    /// ("the disk is full"); empty when everything set is stored.
    std::string whyNotSaved() const;
    /// The database file (empty for a store that never had one).
    const std::filesystem::path& file() const { return file_; }

    /// Sets return true when the value is stored: on disk when it returns
    /// (in memory for a store made by inMemory()). False: it is held in
    /// memory for the run and reads back as set, but a restart would lose it.
    std::int32_t getInt(std::string_view key, std::int32_t def);
    bool setInt(std::string_view key, std::int32_t value);
    std::string getString(std::string_view key, std::string_view def);
    bool setString(std::string_view key, std::string_view value);
    /// Several sets as one transaction: one commit (one log sync), durable
    /// when it returns, or, if the disk refuses it, all held in memory
    /// together. A key given twice keeps its last value. PrefsTransaction
    /// builds one step by step.
    bool setAll(std::vector<PrefEntry> entries);
    /// One more try to write the values failed writes held back (the app
    /// calls it now and then, and before it exits). True when none is held.
    bool saveHeld();
    /// The kind a key is stored with; nullopt when absent.
    std::optional<PrefKind> kindOf(std::string_view key);
    /// Every stored entry, sorted by key (byte order).
    std::vector<PrefEntry> dump();
    /// fsync-class calls this store has made (counted in its VFS shim).
    std::uint64_t syncCount() const;
    /// Keys set in this run whose values are not on disk: held after a failed
    /// write, or changed in a store that cannot write its file.
    std::size_t unsavedCount() const;

private:
    PrefsStore();

    static std::unique_ptr<PrefsStore> openUnguarded(const std::filesystem::path& dataDir);
    bool openDisk(const std::filesystem::path& dataDir);
    bool moveOddCompanionsAside();
    std::string whyTheLogCannotBeWritten() const;
    bool openReadOnly(const std::string& whyNotWritable);
    bool recoverFromCorrupt(const std::string& reason);
    void useMemory(PrefsOpenStatus status, std::string cause = {});

    std::optional<PrefEntry> lookup(std::string_view key, bool& usable);
    bool store(std::vector<PrefEntry> entries);
    bool keepForTheRun(std::vector<PrefEntry> entries);
    bool persist(const std::vector<PrefEntry>& entries);
    void cannotWrite(std::string cause);
    void logOnce(int failureCode, const std::string& line);

    std::unique_ptr<settings::SyncCountingVfs> vfs_;
    std::unique_ptr<settings::PrefsDatabase> db_;
    PrefsOpenStatus status_ = PrefsOpenStatus::InMemory;
    bool diskBacked_ = false;  // sets go to disk (Ok, RecoveredFromCorrupt)
    std::filesystem::path file_;
    std::filesystem::path openPath_;  // file_ under the resolved data dir: what SQLite opens, no-follow
    std::filesystem::path movedAsideTo_;
    // Values accepted while the disk refused them: read before the database
    // and written together with the next set that gets through.
    std::map<std::string, PrefEntry, std::less<>> unsaved_;
    std::bitset<256> loggedFailures_;  // primary SQLite result codes already logged
    std::set<std::string, std::less<>> keptForTheRun_;  // keys changed in a store that cannot write its file
    std::string openCause_;   // why a store with a file is not disk backed
    std::string writeCause_;  // why the values in unsaved_ did not reach the disk
};

/// The store the game uses: installed by the app at start-up; an in-memory
/// one until then. Main thread only; install before anything holds get().
struct Prefs {
    static PrefsStore& get();
    static void install(std::unique_ptr<PrefsStore> store);
};

}  // namespace sr
