#pragma once
// DataDir: the file-system steps around the settings database that SQLite
// does not do for us: making the data dir, moving a damaged database aside
// (never deleting it), and making those changes durable.

#include <cstdint>
#include <filesystem>
#include <string>

namespace sr::settings {

struct DirResult {
    bool ok = false;
    std::string error;       ///< why not, in the system's words
    std::uint64_t syncs = 0; ///< directory fsyncs made
};

/// Creates `dir` and its parents if missing. Fails when it cannot be created
/// or exists as something other than a directory; `error` then says why (see
/// whyUnwritable).
DirResult ensureDirectory(const std::filesystem::path& dir);

/// Why the game cannot make or write files in `dir`, in words a player can
/// act on: a name too long, a file in the way, a dangling link, no
/// permission, a read-only file system, or what the system said when a file
/// could not be created there. Empty when nothing stands in the way.
std::string whyUnwritable(const std::filesystem::path& dir);

struct MoveAsideResult {
    bool ok = false;
    std::filesystem::path movedTo;  ///< the database's new name
    std::string error;
    std::uint64_t syncs = 0;
};

/// Renames `file` to "<file>.corrupt-<UTC time>", and its "-wal", "-shm" and
/// "-journal" companions to the same name plus those suffixes, so an old log
/// or journal can never be replayed into a fresh database. All or nothing: if a companion cannot be
/// moved, what was moved is put back.
MoveAsideResult moveAside(const std::filesystem::path& file);

/// "20250314T092653Z" for now.
std::string utcStamp();

}  // namespace sr::settings
