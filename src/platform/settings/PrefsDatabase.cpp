// PrefsDatabase's workings: the statements, the checks a file passes before
// it is used, the three ways to open it, and the reads, writes and log
// upkeep behind every set.
//
// Index:
//   [SECTION] statements   the SQL, binding text, decoding rows, one-row pragmas
//   [SECTION] open checks  failure classes, integrity, the kept log, the table's shape
//   [SECTION] writable     the player's prefs.db: opened, checked, set up for writes
//   [SECTION] read-only    an in-memory copy of a file we may not write; the memory database
//   [SECTION] rows         reading, writing one or many, listing, the longest value allowed
//   [SECTION] the log      checkpoints and priming, the error text, the commit hook
#include "platform/settings/PrefsDatabase.h"

#include <cctype>
#include <cmath>
#include <limits>

namespace sr::settings {
namespace {

// [SECTION] statements ----------------------------------------------------------------

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, kind INTEGER, value) WITHOUT ROWID";
constexpr const char* kSelect = "SELECT kind, value FROM prefs WHERE key = ?1";
constexpr const char* kSelectAll = "SELECT key, kind, value FROM prefs ORDER BY key";
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
// Rewrites page 1 with the same schema version: the cheapest write there is,
// used to restart the log right after a checkpoint.
constexpr const char* kPrime = "PRAGMA user_version = 1";

bool isCorruption(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// An empty std::string_view may carry a null pointer, which SQLite would bind
// as SQL NULL rather than as an empty text.
const char* textPointer(std::string_view text) { return text.data() ? text.data() : ""; }

void bindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    sqlite3_bind_text64(stmt, index, textPointer(text), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

std::string columnText(sqlite3_stmt* stmt, int column) {
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    const int size = sqlite3_column_bytes(stmt, column);
    return bytes ? std::string(bytes, static_cast<std::size_t>(size)) : std::string();
}

// Saturating double → int64: a stored REAL under an integer key reads as the
// nearest integer toward zero that fits.
std::int64_t saturateToInt64(double value) {
    constexpr double kMax = 9223372036854775807.0;  // rounds up to 2^63
    if (value >= kMax) return std::numeric_limits<std::int64_t>::max();
    if (value <= -kMax) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(value);
}

// Decodes (kind, value) at columns `kindColumn` and `kindColumn + 1`. Returns
// false for a kind this store does not know: such a row reads as absent.
bool decodeRow(sqlite3_stmt* stmt, int kindColumn, StoredPref& out) {
    if (sqlite3_column_type(stmt, kindColumn) != SQLITE_INTEGER) return false;
    const std::int64_t kind = sqlite3_column_int64(stmt, kindColumn);
    const int valueColumn = kindColumn + 1;
    const int valueType = sqlite3_column_type(stmt, valueColumn);
    out.entry.intValue = 0;
    out.entry.stringValue.clear();
    if (kind == static_cast<std::int64_t>(PrefKind::Int)) {
        out.entry.kind = PrefKind::Int;
        if (valueType == SQLITE_INTEGER) {
            out.entry.intValue = sqlite3_column_int64(stmt, valueColumn);
            out.usable = true;
        } else if (valueType == SQLITE_FLOAT) {
            const double real = sqlite3_column_double(stmt, valueColumn);
            out.usable = !std::isnan(real);
            if (out.usable) out.entry.intValue = saturateToInt64(real);
        } else {
            out.usable = false;
        }
        return true;
    }
    if (kind == static_cast<std::int64_t>(PrefKind::String)) {
        out.entry.kind = PrefKind::String;
        out.usable = valueType == SQLITE_TEXT;
        if (out.usable) out.entry.stringValue = columnText(stmt, valueColumn);
        return true;
    }
    return false;
}

// Resets a statement when a call is done with it, so no read transaction
// outlives the call (an open one would hold back checkpoints).
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* stmt) : stmt_(stmt) {}
    ~StatementUse() { sqlite3_reset(stmt_); }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* stmt_;
};

int prepare(sqlite3* db, const char* sql, sqlite3_stmt** out) {
    return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr);
}

// Runs a single-row pragma and returns its first column as text.
int pragmaText(sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            out = columnText(stmt, 0);
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE) {
            out.clear();
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(stmt);
    return rc;
}

// [SECTION] open checks ---------------------------------------------------------------

PrefsDatabase::OpenResult failed(sqlite3* db, OpenFailure failure, int code, std::string message) {
    if (message.empty()) message = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    sqlite3_close(db);
    PrefsDatabase::OpenResult result;
    result.failure = failure;
    result.code = code;
    result.message = std::move(message);
    return result;
}

OpenFailure classifyWritableFailure(int code) {
    if (isCorruption(code)) return OpenFailure::Corrupt;
    switch (code & 0xff) {
        case SQLITE_READONLY:
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return OpenFailure::NotWritable;
        default:
            return OpenFailure::Unavailable;
    }
}

OpenFailure classifyReadFailure(int code) {
    if (isCorruption(code)) return OpenFailure::Corrupt;
    switch (code & 0xff) {
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return OpenFailure::Unreadable;
        default:
            return OpenFailure::Unavailable;
    }
}

// quick_check answers "ok" or a list of problems.
int checkIntegrity(sqlite3* db, std::string& problem) {
    const int rc = pragmaText(db, "PRAGMA quick_check", problem);
    if (rc != SQLITE_OK) return rc;
    if (problem == "ok") return SQLITE_OK;
    return SQLITE_CORRUPT;
}

// SQLite deletes a write-ahead log when the last connection closes unless the
// log is marked persistent. Marked before the first read, so that a damaged
// database's log survives our look at it and is moved aside with it.
void keepLogFile(sqlite3* db) {
    int persist = 1;
    sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
}

// Whether something called "prefs" exists and, if so, whether it is a table
// our statements can run on. Prepares only: nothing is written. SQLITE_OK
// with `exists` set, SQLITE_ERROR (with `problem`) for an unusable shape, or
// another error from reading the schema.
int checkPrefsShape(sqlite3* db, bool wantWrites, bool& exists, std::string& problem) {
    std::string type;
    int rc = pragmaText(db, "SELECT type FROM sqlite_schema WHERE name = 'prefs' COLLATE NOCASE", type);
    exists = rc == SQLITE_OK && !type.empty();
    if (rc != SQLITE_OK || !exists) return rc;
    if (type != "table") {
        problem = "\"prefs\" is a " + type + ", not a table";
        return SQLITE_ERROR;
    }
    for (const char* sql : {kSelectAll, wantWrites ? kUpsert : kSelectAll}) {
        sqlite3_stmt* stmt = nullptr;
        rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
        sqlite3_finalize(stmt);
        if (rc != SQLITE_OK) {
            problem = sqlite3_errmsg(db);
            return rc;
        }
    }
    return SQLITE_OK;
}

OpenFailure classifyShapeFailure(int code, OpenFailure (*classify)(int)) {
    return (code & 0xff) == SQLITE_ERROR ? OpenFailure::Corrupt : classify(code);
}

}  // namespace

// [SECTION] writable ------------------------------------------------------------------

PrefsDatabase::~PrefsDatabase() {
    for (sqlite3_stmt* stmt : {select_, upsert_, selectAll_, begin_, commit_, rollback_, prime_}) {
        sqlite3_finalize(stmt);
    }
    // The last connection to close checkpoints the log; the log file itself
    // stays (persistent WAL) so its blocks are reused next run.
    sqlite3_close(db_);
}

int PrefsDatabase::prepareStatements() {
    int rc = SQLITE_OK;
    const std::pair<const char*, sqlite3_stmt**> statements[] = {
        {kSelect, &select_},  {kUpsert, &upsert_},       {kSelectAll, &selectAll_},
        {"BEGIN IMMEDIATE", &begin_}, {"COMMIT", &commit_}, {"ROLLBACK", &rollback_},
    };
    for (const auto& [sql, slot] : statements) {
        rc = prepare(db_, sql, slot);
        if (rc != SQLITE_OK) return rc;
    }
    return rc;
}

int PrefsDatabase::exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }

PrefsDatabase::OpenResult PrefsDatabase::openWritable(const std::filesystem::path& file,
                                                      SyncCountingVfs& vfs) {
    sqlite3* raw = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW;
    int rc = sqlite3_open_v2(file.c_str(), &raw, flags, vfs.name());
    if (rc != SQLITE_OK) return failed(raw, classifyWritableFailure(rc), rc, {});
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, kBusyTimeoutMilliseconds);
    keepLogFile(raw);
    if (sqlite3_db_readonly(raw, "main") == 1) {
        return failed(raw, OpenFailure::NotWritable, SQLITE_READONLY, "the file is read-only");
    }
    OpenResult checked = checkBeforeWriting(raw);
    if (checked.failure != OpenFailure::None) return checked;

    std::unique_ptr<PrefsDatabase> db(new PrefsDatabase(raw));
    rc = db->setUpForWrites();
    if (rc != SQLITE_OK) {
        OpenResult result;
        result.code = rc;
        result.message = db->lastErrorMessage();
        // A clash with an object of another shape called "prefs" is as
        // unusable to us as damage.
        result.failure = classifyShapeFailure(rc, classifyWritableFailure);
        return result;
    }
    // Fold in whatever an earlier run left in the log and restart it. A
    // failure here (a full disk) is not fatal: sets report their own errors.
    db->checkpointAndPrime();
    OpenResult result;
    result.db = std::move(db);
    return result;
}

// Connection settings, then the checks that must come before anything is
// written, so that a damaged or foreign file is moved aside exactly as it
// was. On failure the connection is closed and the result says why.
PrefsDatabase::OpenResult PrefsDatabase::checkBeforeWriting(sqlite3* raw) {
    // One connection owns the file for the whole run. Besides keeping a
    // second copy of the game out, this skips the shared-memory index and its
    // lock syscalls on every transaction (a read drops from ~5 µs to ~0.7 µs,
    // a set by ~20 µs). It must precede the first read.
    int rc = sqlite3_exec(raw, "PRAGMA locking_mode = EXCLUSIVE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return failed(raw, classifyWritableFailure(rc), rc, {});
    // A new database gets 1 kB pages: a set then logs a 1,048-byte frame that
    // mostly fits one disk block, where a 4 kB page's 4,120-byte frame always
    // spans two (about 0.07 of the raw-fsync ratio). The table is a dozen short
    // keys, so nothing is lost. No effect on an existing database.
    rc = sqlite3_exec(raw, "PRAGMA page_size = 1024", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return failed(raw, classifyWritableFailure(rc), rc, {});
    std::string problem;
    rc = checkIntegrity(raw, problem);
    if (rc != SQLITE_OK) {
        return failed(raw, classifyWritableFailure(rc), rc, rc == SQLITE_CORRUPT ? problem : "");
    }
    bool exists = false;
    rc = checkPrefsShape(raw, true, exists, problem);
    if (rc != SQLITE_OK) return failed(raw, classifyShapeFailure(rc, classifyWritableFailure), rc, problem);
    std::string mode;
    rc = pragmaText(raw, "PRAGMA journal_mode = WAL", mode);
    if (rc != SQLITE_OK) return failed(raw, classifyWritableFailure(rc), rc, {});
    if (mode != "wal") {
        return failed(raw, OpenFailure::NotWritable, SQLITE_READONLY, "cannot create the write-ahead log");
    }
    return {};
}

int PrefsDatabase::setUpForWrites() {
    int rc = exec("PRAGMA synchronous = FULL");
    if (rc == SQLITE_OK) rc = exec(kCreateTable);
    if (rc == SQLITE_OK) rc = prepareStatements();
    if (rc == SQLITE_OK) rc = prepare(db_, kPrime, &prime_);
    if (rc != SQLITE_OK) return rc;
    sqlite3_wal_autocheckpoint(db_, 0);
    sqlite3_wal_hook(db_, &PrefsDatabase::onWalCommit, this);
    return SQLITE_OK;
}

// [SECTION] read-only -----------------------------------------------------------------

namespace {

// `path` as the path of a file: URI, every byte but the unreserved ones and
// '/' percent-encoded ('?', '#' and '%' in a folder name included).
std::string uriPath(const std::filesystem::path& path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const unsigned char c : path.string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0xf]);
        }
    }
    return out;
}

}  // namespace

PrefsDatabase::OpenResult PrefsDatabase::openReadOnlyCopy(const std::filesystem::path& file) {
    OpenResult memory = openMemory();
    if (!memory.db) return memory;
    sqlite3* raw = nullptr;
    // A read-only WAL database normally needs a -shm index, which a
    // read-only dir cannot hold. In exclusive mode SQLite keeps the index in
    // private memory instead and still reads the log's committed frames; the
    // exclusive lock itself needs a writable descriptor, so the lock-free
    // unix VFS is used. Nothing else writes meanwhile: the data dir lock
    // keeps other copies of the game out, and no one can write this dir.
    const char* vfs = sqlite3_vfs_find("unix-none") ? "unix-none" : nullptr;
    // With no log beside it the file holds every committed change. A WAL
    // database still wants a log and an index then, and would create them
    // (in a writable dir) or refuse to open (in a read-only one): opened
    // immutable, SQLite reads the file as it is and makes nothing.
    std::error_code ec;
    const bool noLog = !std::filesystem::exists(std::filesystem::symlink_status(file.string() + "-wal", ec));
    const std::string name = noLog ? "file:" + uriPath(file) + "?immutable=1" : file.string();
    const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW | (noLog ? SQLITE_OPEN_URI : 0);
    int rc = sqlite3_open_v2(name.c_str(), &raw, flags, vfs);
    if (rc != SQLITE_OK) return failed(raw, classifyReadFailure(rc), rc, {});
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, kBusyTimeoutMilliseconds);
    keepLogFile(raw);
    rc = sqlite3_exec(raw, "PRAGMA locking_mode = EXCLUSIVE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return failed(raw, classifyReadFailure(rc), rc, {});
    std::string problem;
    rc = checkIntegrity(raw, problem);
    if (rc != SQLITE_OK) return failed(raw, classifyReadFailure(rc), rc, rc == SQLITE_CORRUPT ? problem : "");
    bool exists = false;
    rc = checkPrefsShape(raw, false, exists, problem);
    if (rc != SQLITE_OK) return failed(raw, classifyShapeFailure(rc, classifyReadFailure), rc, problem);
    if (!exists) {
        sqlite3_close(raw);
        return memory;  // a database without our table: nothing stored yet
    }
    sqlite3_stmt* rows = nullptr;
    rc = sqlite3_prepare_v2(raw, kSelectAll, -1, &rows, nullptr);
    if (rc != SQLITE_OK) return failed(raw, classifyShapeFailure(rc, classifyReadFailure), rc, {});
    // Values are copied exactly as stored (types included), so what reads as
    // clamped or as a default on disk reads the same from the copy.
    PrefsDatabase& copy = *memory.db;
    while ((rc = sqlite3_step(rows)) == SQLITE_ROW) {
        for (int column = 0; column < 3; ++column) {
            sqlite3_bind_value(copy.upsert_, column + 1, sqlite3_column_value(rows, column));
        }
        sqlite3_step(copy.upsert_);  // a row the copy refuses (a NULL key) is skipped
        sqlite3_reset(copy.upsert_);
    }
    sqlite3_clear_bindings(copy.upsert_);
    sqlite3_finalize(rows);
    if (rc != SQLITE_DONE) return failed(raw, classifyReadFailure(rc), rc, {});
    sqlite3_close(raw);
    return memory;
}

PrefsDatabase::OpenResult PrefsDatabase::openMemory() {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    if (rc != SQLITE_OK) return failed(raw, OpenFailure::Unavailable, rc, {});
    sqlite3_extended_result_codes(raw, 1);
    std::unique_ptr<PrefsDatabase> db(new PrefsDatabase(raw));
    rc = db->exec(kCreateTable);
    if (rc == SQLITE_OK) rc = db->prepareStatements();
    OpenResult result;
    if (rc != SQLITE_OK) {
        result.failure = OpenFailure::Unavailable;
        result.code = rc;
        result.message = db->lastErrorMessage();
        return result;
    }
    result.db = std::move(db);
    return result;
}

// [SECTION] rows ----------------------------------------------------------------------

int PrefsDatabase::read(std::string_view key, StoredPref& out) {
    StatementUse use(select_);
    bindText(select_, 1, key);
    const int rc = sqlite3_step(select_);
    if (rc != SQLITE_ROW) return rc;
    out.entry.key.assign(key);
    return decodeRow(select_, 0, out) ? SQLITE_ROW : SQLITE_DONE;
}

int PrefsDatabase::upsert(const PrefEntry& entry) {
    StatementUse use(upsert_);
    bindText(upsert_, 1, entry.key);
    sqlite3_bind_int(upsert_, 2, static_cast<int>(entry.kind));
    if (entry.kind == PrefKind::Int) {
        sqlite3_bind_int64(upsert_, 3, entry.intValue);
    } else {
        bindText(upsert_, 3, entry.stringValue);
    }
    const int rc = sqlite3_step(upsert_);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int PrefsDatabase::write(const PrefEntry& entry) { return upsert(entry); }

int PrefsDatabase::writeAll(std::span<const PrefEntry> entries) {
    int rc = SQLITE_OK;
    {
        StatementUse use(begin_);
        rc = sqlite3_step(begin_);
    }
    if (rc != SQLITE_DONE) return rc;
    for (const PrefEntry& entry : entries) {
        rc = upsert(entry);
        if (rc != SQLITE_OK) break;
    }
    if (rc == SQLITE_OK) {
        StatementUse use(commit_);
        rc = sqlite3_step(commit_);
        rc = rc == SQLITE_DONE ? SQLITE_OK : rc;
    }
    // After a failed statement or commit SQLite may or may not have rolled
    // back on its own; make sure no transaction is left open.
    if (rc != SQLITE_OK && !sqlite3_get_autocommit(db_)) {
        StatementUse use(rollback_);
        sqlite3_step(rollback_);
    }
    return rc;
}

int PrefsDatabase::dump(std::vector<StoredPref>& out) {
    out.clear();
    StatementUse use(selectAll_);
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(selectAll_)) == SQLITE_ROW) {
        StoredPref row;
        row.entry.key = columnText(selectAll_, 0);
        if (decodeRow(selectAll_, 1, row)) out.push_back(std::move(row));
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::size_t PrefsDatabase::maxValueBytes() const {
    return static_cast<std::size_t>(sqlite3_limit(db_, SQLITE_LIMIT_LENGTH, -1));
}

// [SECTION] the log -------------------------------------------------------------------

int PrefsDatabase::maintainLog() {
    if (!prime_ || walFrames_ < kCheckpointFrames) return SQLITE_OK;
    return checkpointAndPrime();
}

int PrefsDatabase::checkpointAndPrime() {
    if (!prime_) return SQLITE_OK;
    int rc = sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (rc != SQLITE_OK) return rc;
    StatementUse use(prime_);
    rc = sqlite3_step(prime_);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string PrefsDatabase::lastErrorMessage() const { return sqlite3_errmsg(db_); }

int PrefsDatabase::onWalCommit(void* self, sqlite3*, const char*, int frames) {
    static_cast<PrefsDatabase*>(self)->walFrames_ = frames;
    return SQLITE_OK;
}

}  // namespace sr::settings
