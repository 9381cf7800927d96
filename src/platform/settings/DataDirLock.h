#pragma once
// DataDirLock: one copy of the game per data dir.
//
// Two copies on one data dir would each open the progress store and the
// options file, and the one that saves last would overwrite the other's
// changes with its stale ones. So before anything in the data dir is opened
// the game takes an advisory lock (flock) on <data dir>/savanna-rider.lock
// and holds it for the whole run; a second copy finds it taken and stops
// before touching anything. The kernel drops the lock when the process
// ends, however it ends, so a killed run never leaves the dir locked. The
// lock file itself holds nothing and is never deleted by the game. Because
// someone else may delete it (and a second copy would then lock a new file
// of the same name), the holder also locks the data dir itself, which
// cannot be swapped out under its open descriptor: a copy that finds the
// dir locked is the second one, whatever became of the file.

#include <filesystem>
#include <string>

namespace sr::settings {

enum class DataDirClaim {
    Held,       ///< this process holds the lock until the lock object goes
    InUse,      ///< another process holds it: another copy of the game runs
    NotNeeded,  ///< no lock: nothing in the dir can be written, or (detail()) the file system refuses locks
};

class DataDirLock {
public:
    static constexpr const char* kFileName = "savanna-rider.lock";

    /// Takes the lock without waiting, creating the data dir and the lock
    /// file if needed. The file is opened without following links; a link or
    /// any other non-file under its name is moved aside first.
    static DataDirLock claim(const std::filesystem::path& dataDir);

    DataDirLock() = default;  ///< no lock (NotNeeded)
    DataDirLock(DataDirLock&& other) noexcept;
    DataDirLock& operator=(DataDirLock&& other) noexcept;
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;
    ~DataDirLock();  // releases the lock

    DataDirClaim state() const { return state_; }
    /// True when this lock is held on the file now named `lockFile`.
    bool holdsFile(const std::filesystem::path& lockFile) const;
    /// Why no lock could be taken where one was wanted, in the system's
    /// words (a file system without flock); empty otherwise.
    const std::string& detail() const { return detail_; }

private:
    DataDirLock(DataDirClaim state, int fd, std::string detail);
    bool lockDirectory(const std::filesystem::path& dataDir);
    void release();

    DataDirClaim state_ = DataDirClaim::NotNeeded;
    int fd_ = -1;     // the lock file
    int dirFd_ = -1;  // the data dir
    std::string detail_;
};

/// What the game shows a player who starts a second copy (null headless).
using TellPlayer = void (*)(const char* title, const char* text);

/// The game's start: takes the data dir's lock and holds it until the
/// process ends. When another copy holds it, writes one line on stderr,
/// tells the player (a message box in a window) and exits with status 3,
/// having opened nothing in the data dir but the lock file.
void holdDataDirOrExit(const std::filesystem::path& dataDir, TellPlayer tellPlayer);

/// The exit status of a second copy of the game.
inline constexpr int kAlreadyRunningExitCode = 3;

}  // namespace sr::settings
