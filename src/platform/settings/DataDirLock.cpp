#include "platform/settings/DataDirLock.h"

#include "platform/core/Log.h"
#include "platform/settings/DataDir.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace sr::settings {
namespace {

namespace fs = std::filesystem;

// Close-on-exec: a browser the game starts must not inherit (and outlive it
// with) the lock. Non-blocking: a named pipe swapped in after the check
// below cannot hang the start.
constexpr int kOpenFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;

int openLockFile(const fs::path& path, int& error) {
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | kOpenFlags, 0644);
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
        // A lock file left by an earlier run in a dir that has since become
        // read-only still locks: flock needs no write access.
        fd = ::open(path.c_str(), O_RDONLY | kOpenFlags);
    }
    error = fd < 0 ? errno : 0;
    return fd;
}

// A link or other non-file where the lock file goes is moved aside like a
// damaged store file: never followed, never deleted.
void moveOddLockFileAside(const fs::path& path) {
    const std::string odd = whatIfNotARegularFile(path);
    if (odd.empty()) return;
    const MoveAsideResult moved = moveAside(path);
    if (moved.ok) {
        Log::write("settings: " + path.string() + " is " + odd + ", not a regular file; moved aside to " +
                   moved.movedTo.string());
    } else {
        Log::write("settings: " + path.string() + " is " + odd + ", not a regular file, and cannot be moved aside (" +
                   moved.error + ")");
    }
}

}  // namespace

DataDirLock::DataDirLock(DataDirClaim state, int fd, std::string detail)
    : state_(state), fd_(fd), detail_(std::move(detail)) {}

DataDirLock::DataDirLock(DataDirLock&& other) noexcept
    : state_(other.state_),
      fd_(std::exchange(other.fd_, -1)),
      dirFd_(std::exchange(other.dirFd_, -1)),
      detail_(std::move(other.detail_)) {
    other.state_ = DataDirClaim::NotNeeded;
}

DataDirLock& DataDirLock::operator=(DataDirLock&& other) noexcept {
    if (this != &other) {
        release();
        state_ = std::exchange(other.state_, DataDirClaim::NotNeeded);
        fd_ = std::exchange(other.fd_, -1);
        dirFd_ = std::exchange(other.dirFd_, -1);
        detail_ = std::move(other.detail_);
    }
    return *this;
}

DataDirLock::~DataDirLock() { release(); }

void DataDirLock::release() {
    if (dirFd_ >= 0) ::close(std::exchange(dirFd_, -1));
    if (fd_ >= 0) ::close(std::exchange(fd_, -1));
}

DataDirLock DataDirLock::claim(const fs::path& dataDir) {
    // A data dir that cannot be created is the store's to report (the game
    // then exits 2); there is nothing to guard.
    const DirResult dir = ensureDirectory(dataDir);
    if (!dir.ok) return DataDirLock(DataDirClaim::NotNeeded, -1, {});
    const fs::path path = dataDir / kFileName;
    moveOddLockFileAside(path);
    int error = 0;
    const int fd = openLockFile(path, error);
    if (fd < 0 && (error == ENOENT || error == EACCES || error == EROFS || error == EPERM)) {
        // No lock file and none can be made: the dir cannot be written, so
        // no copy of the game can change anything in it (the store opens
        // read-only) and there is nothing for a lock to protect.
        return DataDirLock(DataDirClaim::NotNeeded, -1, {});
    }
    if (fd < 0) return DataDirLock(DataDirClaim::NotNeeded, -1, std::strerror(error));
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        DataDirLock held(DataDirClaim::Held, fd, {});
        if (!held.lockDirectory(dataDir)) return DataDirLock(DataDirClaim::InUse, -1, {});  // `held` closes, releasing the file
        return held;
    }
    const int lockError = errno;
    ::close(fd);
    if (lockError == EWOULDBLOCK) return DataDirLock(DataDirClaim::InUse, -1, {});
    // A file system without flock (some network mounts): run unguarded, as
    // the game did before it locked; the store's own exclusive lock still
    // keeps a second writer off the progress file.
    return DataDirLock(DataDirClaim::NotNeeded, -1, std::strerror(lockError));
}

// The lock file alone can be deleted under a running game (a cleaner, the
// player): a second copy would then lock a new file of the same name and
// play. The data dir itself cannot be swapped out under the first copy's
// open descriptor, so the holder of the file lock locks the dir too, and a
// copy that finds the dir taken is the second one whatever the file says.
// False only when another copy holds the dir; a dir that cannot be opened
// or locked (no read permission, no flock) leaves the file lock alone.
bool DataDirLock::lockDirectory(const fs::path& dataDir) {
    const int dirFd = ::open(dataDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) return true;
    if (::flock(dirFd, LOCK_EX | LOCK_NB) == 0) {
        dirFd_ = dirFd;
        return true;
    }
    const int lockError = errno;
    ::close(dirFd);
    return lockError != EWOULDBLOCK;
}

bool DataDirLock::holdsFile(const fs::path& lockFile) const {
    struct stat held {};
    struct stat named {};
    if (state_ != DataDirClaim::Held || ::fstat(fd_, &held) != 0) return false;
    if (::lstat(lockFile.c_str(), &named) != 0) return false;
    return held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

namespace {

// The lock the game holds until the process ends: the kernel releases it
// then, after the store's last write and final checkpoint, however the run
// ends. Never destroyed, so no static destructor can release it early.
DataDirLock& heldForTheRun() {
    static DataDirLock* const held = new DataDirLock();
    return *held;
}

}  // namespace

void holdDataDirOrExit(const fs::path& dataDir, TellPlayer tellPlayer) {
    // A process that starts the game again on the dir it already holds (a
    // test, say) is not a second copy.
    if (heldForTheRun().holdsFile(dataDir / DataDirLock::kFileName)) return;
    DataDirLock lock = DataDirLock::claim(dataDir);
    if (lock.state() == DataDirClaim::InUse) {
        std::fprintf(stderr, "savanna-rider: already running: another copy of the game is using %s\n",
                     dataDir.c_str());
        if (tellPlayer) {
            const std::string text = "Another copy of the game is using " + dataDir.string() +
                                     ".\n\nClose it first, then start the game again.";
            tellPlayer("Savanna Rider is already running", text.c_str());
        }
        std::exit(kAlreadyRunningExitCode);
    }
    if (!lock.detail().empty()) {
        Log::write("settings: running without a lock on " + (dataDir / DataDirLock::kFileName).string() + " (" +
                   lock.detail() + ")");
    }
    heldForTheRun() = std::move(lock);
}

}  // namespace sr::settings
