#pragma once
// PrefsDatabase: one SQLite connection holding the `prefs` table, with every
// statement the store runs prepared once at open and bound per call.
//
// Three ways to open it:
//  - openWritable: the player's prefs.db, WAL, synchronous=FULL, checked with
//    quick_check before anything is written to it.
//  - openReadOnlyCopy: reads a database that cannot be written and copies its
//    rows into a private in-memory database (later sets stay in memory).
//  - openMemory: an empty in-memory database (tests, fallbacks).
//
// Write-ahead log policy. SQLite's automatic checkpoint is turned off: it runs
// inside a commit and costs two extra syncs (log and database), plus one for
// the log header on the write after it. Instead the log is checkpointed at
// open, at close (SQLite does that when the last connection closes) and after
// a commit that leaves more than kCheckpointFrames frames in it. After each
// checkpoint one tiny write ("priming") restarts the log, so the header sync
// is paid there and not by the next set. The log file is kept between runs
// (SQLITE_FCNTL_PERSIST_WAL) and never truncated: its blocks are reused in
// place, which keeps the one sync per set cheap (see SyncCountingVfs).
//
// Locking: the writable connection runs in EXCLUSIVE locking mode, so the
// file is ours from open to close and no -shm index or per-transaction lock
// call is needed. Another process opening the same prefs.db meanwhile gets
// SQLITE_BUSY (the store then runs on defaults, saving nothing).
//
// Only the settings store uses this; it includes sqlite3.h.

#include "platform/settings/PrefsStore.h"
#include "platform/settings/SyncCountingVfs.h"

#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sr::settings {

/// Why a database could not be opened, as far as the store needs to know.
enum class OpenFailure {
    None,
    Corrupt,      ///< not a database, damaged, or a `prefs` table we cannot use
    NotWritable,  ///< readable perhaps, but the file, its log or its dir cannot be written
    Unreadable,   ///< the file exists but cannot be opened at all (permissions)
    Unavailable,  ///< anything else (I/O error, disk full, locked): leave the file alone
};

/// A row as stored. `usable` is false when the value's storage type does not
/// fit its kind (only an outside edit can do that): getters then give the default.
struct StoredPref {
    PrefEntry entry;
    bool usable = false;
};

class PrefsDatabase {
public:
    /// Frames (one per set of a short value) after which a commit is followed
    /// by a checkpoint: about 1 MB of log at the 1 kB page of a new database.
    static constexpr int kCheckpointFrames = 1000;
    static constexpr int kBusyTimeoutMilliseconds = 200;

    struct OpenResult {
        std::unique_ptr<PrefsDatabase> db;
        OpenFailure failure = OpenFailure::None;
        int code = SQLITE_OK;   ///< SQLite's extended result code of the failure
        std::string message;    ///< SQLite's words for it
    };

    static OpenResult openWritable(const std::filesystem::path& file, SyncCountingVfs& vfs);
    static OpenResult openReadOnlyCopy(const std::filesystem::path& file);
    static OpenResult openMemory();

    ~PrefsDatabase();
    PrefsDatabase(const PrefsDatabase&) = delete;
    PrefsDatabase& operator=(const PrefsDatabase&) = delete;

    /// SQLITE_ROW with `out` filled, SQLITE_DONE when absent, else the error.
    int read(std::string_view key, StoredPref& out);
    /// One durable commit (autocommit upsert): SQLITE_OK or the error.
    int write(const PrefEntry& entry);
    /// All entries in one transaction, one commit: SQLITE_OK or the error.
    int writeAll(std::span<const PrefEntry> entries);
    /// Every row of a known kind, sorted by key (byte order).
    int dump(std::vector<StoredPref>& out);

    /// Longest key or value SQLite accepts on this connection, in bytes.
    std::size_t maxValueBytes() const;
    /// Checkpoint and restart the log when a commit left it long; call after
    /// a successful write. SQLITE_OK or the error.
    int maintainLog();
    std::string lastErrorMessage() const;

private:
    explicit PrefsDatabase(sqlite3* db) : db_(db) {}

    static OpenResult checkBeforeWriting(sqlite3* raw);
    int setUpForWrites();
    int prepareStatements();
    int upsert(const PrefEntry& entry);
    int exec(const char* sql);
    int checkpointAndPrime();
    static int onWalCommit(void* self, sqlite3* db, const char* schema, int frames);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* selectAll_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* prime_ = nullptr;   // null for in-memory databases (no log)
    int walFrames_ = 0;               // frames in the log after the last commit
};

}  // namespace sr::settings
