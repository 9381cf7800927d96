// PrefsStore's workings: opening prefs.db (or running in memory when it
// cannot be used), reading and saving settings, and the game's one store.
//
// Index:
//   [SECTION] helpers           quiet logging, clamps, our failure classes; construction
//   [SECTION] opening           the file and its checks, read-only and damaged files, memory
//   [SECTION] reads             typed reads, a key's kind, the whole table
//   [SECTION] writes            sets, values held for the run, the one-commit save, what failed
//   [SECTION] the game's store  the store the game installs and reads
#include "platform/settings/PrefsStore.h"

#include "platform/core/Log.h"
#include "platform/settings/DataDir.h"
#include "platform/settings/PrefsDatabase.h"
#include "platform/settings/SyncCountingVfs.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <system_error>

namespace sr {

namespace fs = std::filesystem;
using settings::OpenFailure;
using settings::PrefsDatabase;
using settings::StoredPref;

// [SECTION] helpers -------------------------------------------------------------------

namespace {

// Logging must not be the thing that throws out of a noexcept path.
void logQuietly(const std::string& line) noexcept {
    try {
        Log::write(line);
    } catch (...) {
    }
}

std::int32_t clampToInt32(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

std::size_t entryBytes(const PrefEntry& entry) {
    return std::max(entry.key.size(), entry.stringValue.size());
}

// Failure classes of our own next to SQLite's primary codes (all below 256).
constexpr int kFailureException = 200;
constexpr int kFailureMaintenance = 201;

}  // namespace

PrefsStore::PrefsStore() = default;

PrefsStore::~PrefsStore() {
    db_.reset();   // the connection closes (and checkpoints) before its VFS goes
    vfs_.reset();
}

// [SECTION] opening -------------------------------------------------------------------

std::unique_ptr<PrefsStore> PrefsStore::open(const fs::path& dataDir) {
    try {
        return openUnguarded(dataDir);
    } catch (const std::exception& e) {
        logQuietly(std::string("settings: cannot open the settings store (") + e.what() +
                   "); running on defaults, nothing will be saved");
    } catch (...) {
        logQuietly("settings: cannot open the settings store; running on defaults, nothing will be saved");
    }
    return inMemory();
}

std::unique_ptr<PrefsStore> PrefsStore::inMemory() {
    std::unique_ptr<PrefsStore> store(new PrefsStore());
    store->useMemory(PrefsOpenStatus::InMemory);
    return store;
}

std::unique_ptr<PrefsStore> PrefsStore::openUnguarded(const fs::path& dataDir) {
    std::unique_ptr<PrefsStore> store(new PrefsStore());
    store->vfs_ = std::make_unique<settings::SyncCountingVfs>();
    store->openDisk(dataDir);
    return store;
}

bool PrefsStore::openDisk(const fs::path& dataDir) {
    const settings::DirResult dir = settings::ensureDirectory(dataDir);
    for (std::uint64_t i = 0; i < dir.syncs; ++i) vfs_->countSync();
    if (!dir.ok) {
        Log::write("settings: cannot create the data dir " + dataDir.string() + " (" + dir.error +
                   "); nothing will be saved");
        useMemory(PrefsOpenStatus::Unwritable, "the data dir cannot be created (" + dir.error + ")");
        return false;
    }
    file_ = dataDir / "prefs.db";
    // SQLite's no-follow open refuses a link anywhere in the path, and the
    // data dir may well be reached through one (a linked home): the dir is
    // resolved first, so only the store's own names are held to no-follow.
    std::error_code resolveError;
    const fs::path resolvedDir = fs::canonical(dataDir, resolveError);
    openPath_ = resolveError ? file_ : resolvedDir / "prefs.db";
    // Only regular files are the player's store. A link is never followed
    // (it would write another program's file, or create one where it
    // points), and a pipe or device would fail or hang every write: each is
    // damage, moved aside as it is.
    if (const std::string odd = settings::whatIfNotARegularFile(file_); !odd.empty()) {
        return recoverFromCorrupt("it is " + odd + ", not a regular file");
    }
    if (!moveOddCompanionsAside()) return false;
    std::error_code ec;
    const fs::file_status existing = fs::symlink_status(file_, ec);
    // SQLite treats an empty file as a new database and deletes any log
    // beside it; that log is the player's file too, so both are kept aside.
    const fs::path log = fs::path(file_.string() + "-wal");
    if (fs::is_regular_file(existing) && fs::file_size(file_, ec) == 0 && fs::file_size(log, ec) > 0 && !ec) {
        return recoverFromCorrupt("an empty database beside a non-empty log");
    }

    const bool existedBefore = fs::exists(existing);
    if (existedBefore) {
        if (const std::string why = whyTheLogCannotBeWritten(); !why.empty()) return openReadOnly(why);
    }
    PrefsDatabase::OpenResult writable = PrefsDatabase::openWritable(openPath_, *vfs_);
    if (writable.db) {
        db_ = std::move(writable.db);
        status_ = PrefsOpenStatus::Ok;
        diskBacked_ = true;
        return true;
    }
    if (writable.failure == OpenFailure::Corrupt) return recoverFromCorrupt(writable.message);
    const int primary = writable.code & 0xff;
    if (primary == SQLITE_FULL) {
        // A disk with no room cannot take the game's first write: playing on
        // would lose every change, so the app stops and says so. An empty
        // file SQLite made here just now is ours, not the player's.
        if (!existedBefore && fs::is_regular_file(fs::symlink_status(file_, ec)) && fs::file_size(file_, ec) == 0)
            fs::remove(file_, ec);
        Log::write("settings: cannot write " + file_.string() + " (" + writable.message + "); nothing will be saved");
        useMemory(PrefsOpenStatus::Unwritable, "the disk is full");
        return false;
    }
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) {
        // Another process holds it: not ours to read around (it may be
        // writing) or to move. The file is left exactly as it is.
        Log::write("settings: cannot use " + file_.string() + " (" + writable.message +
                   "); running on defaults, nothing will be saved");
        useMemory(PrefsOpenStatus::InMemory, "another program is using the settings file");
        return false;
    }
    if (!fs::exists(fs::symlink_status(file_, ec))) {
        Log::write("settings: cannot create " + file_.string() + " (" + writable.message +
                   "); nothing will be saved");
        useMemory(PrefsOpenStatus::Unwritable, "the settings file cannot be created (" + writable.message + ")");
        return false;
    }

    return openReadOnly(writable.message);
}

// A WAL database is written through its log: a log we may not write, or no
// log and a dir we may not make one in, means no set can reach the disk
// whatever the file's own mode says. Found at open, so the main menu says
// so from the start rather than after the first refused set. "" when the
// log can be written.
std::string PrefsStore::whyTheLogCannotBeWritten() const {
    const fs::path log = fs::path(openPath_.string() + "-wal");
    std::error_code ec;
    if (fs::exists(fs::symlink_status(log, ec))) {
        if (::access(log.c_str(), W_OK) != 0 && (errno == EACCES || errno == EROFS || errno == EPERM))
            return "its log " + log.filename().string() + " is read-only";
        return {};
    }
    const fs::path dir = openPath_.parent_path().empty() ? fs::path(".") : openPath_.parent_path();
    if (::access(dir.c_str(), W_OK | X_OK) != 0 && (errno == EACCES || errno == EROFS || errno == EPERM))
        return "the data dir is read-only, so it cannot hold the file's log";
    return {};
}

// A log, index or journal that is not a regular file goes aside alone: the
// database beside it still holds the player's progress. False (running in
// memory, file untouched) when one cannot be moved.
bool PrefsStore::moveOddCompanionsAside() {
    for (const char* suffix : settings::kCompanionSuffixes) {
        const fs::path companion = fs::path(file_.string() + suffix);
        const std::string odd = settings::whatIfNotARegularFile(companion);
        if (odd.empty()) continue;
        const settings::MoveAsideResult moved = settings::moveCompanionAside(file_, suffix);
        for (std::uint64_t i = 0; i < moved.syncs; ++i) vfs_->countSync();
        if (!moved.ok) {
            Log::write("settings: " + companion.string() + " is " + odd + ", not a regular file, and cannot be moved aside (" +
                       moved.error + "); running on defaults, nothing will be saved");
            useMemory(PrefsOpenStatus::InMemory, companion.filename().string() + " is " + odd + " and cannot be moved aside");
            return false;
        }
        movedAsideTo_ = moved.movedTo;
        Log::write("settings: " + companion.string() + " is " + odd + ", not a regular file; moved aside to " +
                   movedAsideTo_.string());
    }
    return true;
}

// The file is there but we may not write it: keep what it holds for this run.
bool PrefsStore::openReadOnly(const std::string& whyNotWritable) {
    PrefsDatabase::OpenResult readable = PrefsDatabase::openReadOnlyCopy(openPath_);
    if (readable.db) {
        db_ = std::move(readable.db);
        status_ = PrefsOpenStatus::ReadOnly;
        openCause_ = "the settings file cannot be written (" + whyNotWritable + ")";
        Log::write("settings: " + file_.string() + " cannot be written (" + whyNotWritable +
                   "); progress cannot be saved: changes are kept in memory for this run");
        return false;
    }
    if (readable.failure == OpenFailure::Corrupt || readable.failure == OpenFailure::Unreadable) {
        return recoverFromCorrupt(readable.message);
    }
    Log::write("settings: cannot use " + file_.string() + " (" + readable.message +
               "); running on defaults, nothing will be saved");
    useMemory(PrefsOpenStatus::InMemory, "the settings file cannot be used (" + readable.message + ")");
    return false;
}

bool PrefsStore::recoverFromCorrupt(const std::string& reason) {
    const settings::MoveAsideResult moved = settings::moveAside(file_);
    for (std::uint64_t i = 0; i < moved.syncs; ++i) vfs_->countSync();
    if (!moved.ok) {
        Log::write("settings: " + file_.string() + " is unusable (" + reason + ") and cannot be moved aside (" +
                   moved.error + "); running on defaults, nothing will be saved");
        useMemory(PrefsOpenStatus::InMemory, "the settings file is damaged and cannot be moved aside (" + moved.error + ")");
        return false;
    }
    movedAsideTo_ = moved.movedTo;
    Log::write("settings: " + file_.string() + " is unusable (" + reason + "); moved aside to " +
               movedAsideTo_.string() + "; starting from defaults");
    PrefsDatabase::OpenResult fresh = PrefsDatabase::openWritable(openPath_, *vfs_);
    if (!fresh.db) {
        Log::write("settings: cannot create a fresh " + file_.string() + " (" + fresh.message +
                   "); nothing will be saved");
        useMemory(PrefsOpenStatus::InMemory, "a fresh settings file cannot be created (" + fresh.message + ")");
        return false;
    }
    db_ = std::move(fresh.db);
    status_ = PrefsOpenStatus::RecoveredFromCorrupt;
    diskBacked_ = true;
    return true;
}

void PrefsStore::useMemory(PrefsOpenStatus status, std::string cause) {
    openCause_ = std::move(cause);
    PrefsDatabase::OpenResult memory = PrefsDatabase::openMemory();
    db_ = std::move(memory.db);  // null only when SQLite is out of memory: unsaved_ then holds everything
    status_ = status;
    diskBacked_ = false;
}

// [SECTION] reads ---------------------------------------------------------------------

std::optional<PrefEntry> PrefsStore::lookup(std::string_view key, bool& usable) {
    usable = true;
    if (auto held = unsaved_.find(key); held != unsaved_.end()) return held->second;
    if (!db_) return std::nullopt;
    StoredPref row;
    const int rc = db_->read(key, row);
    if (rc == SQLITE_ROW) {
        usable = row.usable;
        return std::move(row.entry);
    }
    if (rc != SQLITE_DONE) {
        logOnce(rc, "settings: cannot read a setting (" + db_->lastErrorMessage() + "); using its default");
    }
    return std::nullopt;
}

std::int32_t PrefsStore::getInt(std::string_view key, std::int32_t def) {
    try {
        bool usable = false;
        const std::optional<PrefEntry> entry = lookup(key, usable);
        if (!entry || !usable || entry->kind != PrefKind::Int) return def;
        return clampToInt32(entry->intValue);
    } catch (...) {
        logOnce(kFailureException, "settings: reading a setting failed; using its default");
        return def;
    }
}

std::string PrefsStore::getString(std::string_view key, std::string_view def) {
    try {
        bool usable = false;
        std::optional<PrefEntry> entry = lookup(key, usable);
        if (!entry || !usable || entry->kind != PrefKind::String) return std::string(def);
        return std::move(entry->stringValue);
    } catch (...) {
        logOnce(kFailureException, "settings: reading a setting failed; using its default");
        try {
            return std::string(def);
        } catch (...) {
            return {};
        }
    }
}

std::optional<PrefKind> PrefsStore::kindOf(std::string_view key) {
    try {
        bool usable = false;
        const std::optional<PrefEntry> entry = lookup(key, usable);
        if (!entry) return std::nullopt;
        return entry->kind;
    } catch (...) {
        logOnce(kFailureException, "settings: reading a setting failed; using its default");
        return std::nullopt;
    }
}

std::vector<PrefEntry> PrefsStore::dump() {
    try {
        std::map<std::string, PrefEntry, std::less<>> merged;
        std::vector<StoredPref> rows;
        if (db_) {
            const int rc = db_->dump(rows);
            if (rc != SQLITE_OK) {
                logOnce(rc, "settings: cannot read a setting (" + db_->lastErrorMessage() + "); using its default");
            }
        }
        for (StoredPref& row : rows) merged.insert_or_assign(row.entry.key, std::move(row.entry));
        for (const auto& [key, entry] : unsaved_) merged.insert_or_assign(key, entry);
        std::vector<PrefEntry> out;
        out.reserve(merged.size());
        for (auto& [key, entry] : merged) out.push_back(std::move(entry));
        return out;
    } catch (...) {
        logOnce(kFailureException, "settings: listing the settings failed");
        return {};
    }
}

// [SECTION] writes --------------------------------------------------------------------

bool PrefsStore::setInt(std::string_view key, std::int32_t value) {
    try {
        PrefEntry entry;
        entry.key.assign(key);
        entry.kind = PrefKind::Int;
        entry.intValue = value;
        std::vector<PrefEntry> one;
        one.push_back(std::move(entry));
        return store(std::move(one));
    } catch (...) {
        logOnce(kFailureException, "settings: saving a setting failed");
        return false;
    }
}

bool PrefsStore::setString(std::string_view key, std::string_view value) {
    try {
        PrefEntry entry;
        entry.key.assign(key);
        entry.kind = PrefKind::String;
        entry.stringValue.assign(value);
        std::vector<PrefEntry> one;
        one.push_back(std::move(entry));
        return store(std::move(one));
    } catch (...) {
        logOnce(kFailureException, "settings: saving a setting failed");
        return false;
    }
}

bool PrefsStore::setAll(std::vector<PrefEntry> entries) {
    try {
        // The last value of a key given twice wins, as it would with two sets.
        std::map<std::string, PrefEntry, std::less<>> byKey;
        for (PrefEntry& entry : entries) byKey.insert_or_assign(entry.key, std::move(entry));
        std::vector<PrefEntry> unique;
        unique.reserve(byKey.size());
        for (auto& [key, entry] : byKey) unique.push_back(std::move(entry));
        return store(std::move(unique));
    } catch (...) {
        logOnce(kFailureException, "settings: saving a setting failed");
        return false;
    }
}

// `entries` (distinct keys) reach the database in one commit, or are all
// held in memory: never some of them. True when they are stored where this
// store keeps its values: on disk, or in memory for a store without a file.
bool PrefsStore::store(std::vector<PrefEntry> entries) {
    if (entries.empty()) return true;
    if (!diskBacked_ && !file_.empty()) return keepForTheRun(std::move(entries));
    if (db_ && persist(entries)) {
        for (const PrefEntry& entry : entries) unsaved_.erase(entry.key);
        return diskBacked_ || file_.empty();
    }
    for (PrefEntry& entry : entries) unsaved_.insert_or_assign(entry.key, std::move(entry));
    return false;
}

// A store whose file cannot be written (read-only, or unusable at open)
// keeps its sets in memory for the run. A set of the value already held
// changes nothing (the mount screen rewrites mount 1 each time it opens);
// any other is a change that the end of the run will lose. True when
// nothing changed.
bool PrefsStore::keepForTheRun(std::vector<PrefEntry> entries) {
    bool unchanged = true;
    for (const PrefEntry& entry : entries) {
        bool usable = false;
        const std::optional<PrefEntry> held = lookup(entry.key, usable);
        const bool same = held && usable && held->kind == entry.kind &&
                          (entry.kind == PrefKind::Int ? held->intValue == entry.intValue
                                                       : held->stringValue == entry.stringValue);
        if (same) continue;
        unchanged = false;
        keptForTheRun_.insert(entry.key);
    }
    if (!db_ || !persist(entries))
        for (PrefEntry& entry : entries) unsaved_.insert_or_assign(entry.key, std::move(entry));
    return unchanged;
}

bool PrefsStore::saveHeld() {
    try {
        if (!diskBacked_) return unsavedCount() == 0;
        if (unsaved_.empty()) return true;
        if (db_) persist({});
        return unsaved_.empty();
    } catch (...) {
        logOnce(kFailureException, "settings: saving a setting failed");
        return false;
    }
}

void PrefsStore::cannotWrite(std::string cause) {
    try {
        writeCause_ = std::move(cause);
    } catch (...) {
    }
}

std::string PrefsStore::whyNotSaved() const {
    if (!file_.empty() && !diskBacked_) return openCause_.empty() ? "the settings file cannot be written" : openCause_;
    if (unsaved_.empty()) return {};
    return writeCause_.empty() ? "the disk refused the write" : writeCause_;
}

// Writes `entries`, together with any values held back by earlier failures,
// in one commit (one sync). True when it reached the database.
bool PrefsStore::persist(const std::vector<PrefEntry>& entries) {
    const std::size_t limit = db_->maxValueBytes();
    for (const PrefEntry& entry : entries) {
        if (entryBytes(entry) > limit) {
            logOnce(SQLITE_TOOBIG, "settings: a setting is too long to save; it is kept in memory for this run");
            cannotWrite("the setting is too long to save");
            return false;
        }
    }
    auto inEntries = [&](const std::string& key) {
        return std::any_of(entries.begin(), entries.end(), [&](const PrefEntry& e) { return e.key == key; });
    };
    std::vector<PrefEntry> batch;
    for (const auto& [key, held] : unsaved_) {
        // Values too long for SQLite stay in memory and never block the rest.
        if (!inEntries(key) && entryBytes(held) <= limit) batch.push_back(held);
    }
    const std::size_t heldWritten = batch.size();
    batch.insert(batch.end(), entries.begin(), entries.end());
    if (batch.empty()) return false;  // only values too long to save are held
    const int rc = batch.size() == 1 ? db_->write(batch.front()) : db_->writeAll(batch);
    if (rc != SQLITE_OK) {
        const std::string message = db_->lastErrorMessage();
        logOnce(rc, "settings: cannot save settings (" + message +
                        "); changes are kept in memory and saved again with the next change");
        cannotWrite((rc & 0xff) == SQLITE_FULL ? "the disk is full" : "the disk refused the write (" + message + ")");
        return false;
    }
    if (heldWritten > 0) {
        for (std::size_t i = 0; i < heldWritten; ++i) unsaved_.erase(batch[i].key);
        Log::write("settings: saving works again; " + std::to_string(heldWritten) + " held changes written");
        loggedFailures_.reset();  // a later failure is news again
    }
    if (diskBacked_) {
        const int maintenance = db_->maintainLog();
        if (maintenance != SQLITE_OK) {
            logOnce(kFailureMaintenance,
                    "settings: cannot checkpoint the settings log (" + db_->lastErrorMessage() + ")");
        }
    }
    return true;
}

void PrefsStore::logOnce(int failureCode, const std::string& line) {
    const std::size_t failureClass = static_cast<std::size_t>(failureCode & 0xff);
    if (loggedFailures_.test(failureClass)) return;
    loggedFailures_.set(failureClass);
    logQuietly(line);
}

std::uint64_t PrefsStore::syncCount() const { return vfs_ ? vfs_->syncCount() : 0; }

std::size_t PrefsStore::unsavedCount() const {
    if (diskBacked_ || file_.empty()) return unsaved_.size();
    std::size_t count = keptForTheRun_.size();
    for (const auto& [key, entry] : unsaved_)
        if (!keptForTheRun_.contains(key)) ++count;
    return count;
}

// [SECTION] the game's store ----------------------------------------------------------

namespace {
std::unique_ptr<PrefsStore>& installedStore() {
    static std::unique_ptr<PrefsStore> store;
    return store;
}
}  // namespace

PrefsStore& Prefs::get() {
    std::unique_ptr<PrefsStore>& store = installedStore();
    if (!store) store = PrefsStore::inMemory();
    return *store;
}

void Prefs::install(std::unique_ptr<PrefsStore> store) {
    installedStore() = store ? std::move(store) : PrefsStore::inMemory();
}

}  // namespace sr
