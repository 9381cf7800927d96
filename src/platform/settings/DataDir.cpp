/*
 * Makes a directory, explains in words why one cannot be written, and renames files to stamped
 * names beside the old ones. ensureDirectory asks whyUnwritable for a reason only after creating
 * has failed; whyUnwritable walks the path from the top and ends with a real test write. moveAside
 * and moveCompanionAside both take their target from freeAsideName. After a change to a directory
 * its parent is synced, and `syncs` counts only the syncs that succeeded.
 */
#include "platform/settings/DataDir.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <system_error>
#include <utility>
#include <vector>

namespace sr::settings {

namespace fs = std::filesystem;

// A new or renamed entry lives in its directory, so syncing the file alone would not make its name
// survive a crash. An empty path means the current directory: that is what parent_path() gives for
// a bare file name.
bool syncDirectory(const fs::path& dir) {
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

namespace {

// `+=` extends the last name without adding a separator, where `/=` would start a new component.
fs::path withSuffix(const fs::path& file, const std::string& suffix) {
    fs::path out = file;
    out += suffix;
    return out;
}

// Looks at the link itself, so a dangling link still counts as a name in use.
bool existsNoFollow(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

// "<file>.corrupt-<stamp>", or with "-2", "-3"… when two files go bad within a second.
fs::path freeAsideName(const fs::path& file) {
    const std::string base = ".corrupt-" + utcStamp();
    for (int attempt = 1;; ++attempt) {
        const std::string suffix = attempt == 1 ? base : base + "-" + std::to_string(attempt);
        const fs::path candidate = withSuffix(file, suffix);
        // The companion names must be free too: rename() replaces an existing file, so a leftover
        // "-wal" of an earlier move would be lost.
        if (!existsNoFollow(candidate) && !existsNoFollow(withSuffix(candidate, "-wal")) &&
            !existsNoFollow(withSuffix(candidate, "-shm")) && !existsNoFollow(withSuffix(candidate, "-journal"))) {
            return candidate;
        }
    }
}

std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

// Why no file can be made in an existing directory: our own access first
// (which names permission or a read-only file system), then a real probe,
// which also finds a full disk or a quota.
std::string whyDirectoryRefusesFiles(const fs::path& dir) {
    if (::access(dir.c_str(), W_OK | X_OK) != 0) {
        if (errno == EROFS) return quoted(dir) + " is on a read-only file system";
        return "permission denied: " + quoted(dir) + " does not let this user create files";
    }
    // The process id keeps two running copies apart, and O_EXCL with O_NOFOLLOW refuses a name
    // already there instead of writing through it.
    const fs::path probe = dir / (".savanna-rider-probe-" + std::to_string(::getpid()));
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return "cannot create a file in " + quoted(dir) + ": " + std::strerror(errno);
    // An empty file still fits on a full disk (it takes an inode, no
    // block): the probe writes and syncs one block, as the store's first
    // write would.
    const std::array<char, 4096> block{};
    int writeError = 0;
    // A short write does not set errno, so it is cleared first; if it is still 0 after a failure,
    // the cause is taken to be a full disk.
    errno = 0;
    if (::write(fd, block.data(), block.size()) != static_cast<ssize_t>(block.size()) || ::fsync(fd) != 0)
        writeError = errno != 0 ? errno : ENOSPC;
    ::close(fd);
    ::unlink(probe.c_str());
    if (writeError == ENOSPC || writeError == EDQUOT) return quoted(dir) + " has no room: " + std::strerror(writeError);
    if (writeError != 0) return "cannot write a file in " + quoted(dir) + ": " + std::strerror(writeError);
    return {};
}

// Why a missing directory cannot be made below `existing`, its nearest
// ancestor that is there.
std::string whyNotCreatable(const fs::path& existing) {
    // Empty means access is not the obstacle; ensureDirectory then reports the system's own
    // message.
    if (::access(existing.c_str(), W_OK | X_OK) == 0) return {};
    if (errno == EROFS) return quoted(existing) + " is on a read-only file system";
    return "permission denied: cannot create a directory in " + quoted(existing);
}

}  // namespace

// Returns the first obstacle found, or an empty string if the test write succeeded. It may create
// and remove a probe file in `dir`.
std::string whyUnwritable(const fs::path& dir) {
    if (dir.empty()) return "no directory named";
    // PATH_MAX includes the closing null byte, so with a limit of 4096 the longest usable path has
    // 4095 bytes.
    if (dir.native().size() >= PATH_MAX)
        return "the path is too long (" + std::to_string(dir.native().size()) + " bytes, at most " +
               std::to_string(PATH_MAX - 1) + ")";
    for (const fs::path& part : dir)
        if (part.native().size() > NAME_MAX)
            return "the name '" + part.string().substr(0, 40) + "...' is too long (at most " + std::to_string(NAME_MAX) +
                   " bytes)";
    // Walk down from the first component: each prefix must be a directory
    // (or a link to one) that we may pass through.
    fs::path prefix;
    // Messages name this when the very first component fails. For /a/b/c with only /a present, the
    // walk passes "/" and "/a", fails at "/a/b", and blames "/a".
    fs::path lastExisting = dir.is_absolute() ? fs::path("/") : fs::path(".");
    for (const fs::path& part : dir) {
        prefix /= part;
        struct stat link {};
        // lstat does not follow links, so ENOENT here means the name itself is missing; a link
        // whose target is missing is caught by the stat below.
        if (::lstat(prefix.c_str(), &link) != 0) {
            if (errno == ENOENT) return whyNotCreatable(lastExisting);
            if (errno == EACCES) return "permission denied: cannot look inside " + quoted(lastExisting);
            return quoted(prefix) + ": " + std::strerror(errno);
        }
        struct stat target {};
        if (S_ISLNK(link.st_mode) && ::stat(prefix.c_str(), &target) != 0) {
            if (errno == ENOENT) {
                std::error_code ec;
                const fs::path to = fs::read_symlink(prefix, ec);
                return quoted(prefix) + " is a dangling link" + (ec ? std::string() : " (to " + quoted(to) + ")");
            }
            if (errno == ELOOP) return quoted(prefix) + " is a loop of links";
            return quoted(prefix) + ": " + std::strerror(errno);
        }
        // A link is judged by what it leads to, so a link to a directory passes.
        const mode_t mode = S_ISLNK(link.st_mode) ? target.st_mode : link.st_mode;
        if (!S_ISDIR(mode))
            return "a file is in the way: " + quoted(prefix) + " is " +
                   (S_ISLNK(link.st_mode) ? "a link to something that is not a directory" : "not a directory");
        lastExisting = prefix;
    }
    return whyDirectoryRefusesFiles(dir);
}

// Always 16 characters in UTC, from the year down to the second, so stamped names sort by time.
// Two calls within one second give the same text, which is why freeAsideName adds a counter.
std::string utcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    std::array<char, 32> text{};
    const std::size_t n = std::strftime(text.data(), text.size(), "%Y%m%dT%H%M%SZ", &utc);
    return std::string(text.data(), n);
}

DirResult ensureDirectory(const fs::path& dir) {
    DirResult result;
    std::error_code ec;
    if (fs::is_directory(dir, ec)) {
        result.ok = true;
        return result;
    }
    // Remember the first missing ancestor: its parent gains the new entry
    // that has to be made durable.
    fs::path firstMissing = dir;
    // For /a/b/c with only /a present, this ends with firstMissing at /a/b, so /a is the directory
    // synced below. A relative path ends when parent_path() becomes empty.
    for (fs::path p = dir; !p.empty() && !fs::exists(p, ec); p = p.parent_path()) {
        firstMissing = p;
        // The root is its own parent; without this the loop would never end if the root could not
        // be examined.
        if (p == p.parent_path()) break;
    }
    fs::create_directories(dir, ec);
    if (ec || !fs::is_directory(dir)) {
        result.error = whyUnwritable(dir);
        // The walk can find nothing wrong although creating failed, so the system's message stands
        // in and the error is never left empty.
        if (result.error.empty()) result.error = ec ? ec.message() : "it exists and is not a directory";
        return result;
    }
    result.ok = true;
    // A failed sync does not undo the success: the directory exists, and only the count shows the
    // difference.
    if (syncDirectory(firstMissing.parent_path())) ++result.syncs;
    return result;
}

// Moves the file and its companions as one set, or reports an error and tries to put back what had
// moved. The main file goes first, so if it cannot be renamed nothing has changed.
MoveAsideResult moveAside(const fs::path& file) {
    MoveAsideResult result;
    const fs::path target = freeAsideName(file);
    std::vector<std::pair<fs::path, fs::path>> moved;
    std::error_code ec;
    fs::rename(file, target, ec);
    if (ec) {
        result.error = ec.message();
        return result;
    }
    moved.emplace_back(file, target);
    for (const char* companion : kCompanionSuffixes) {
        const fs::path from = withSuffix(file, companion);
        if (!existsNoFollow(from)) continue;
        // The suffix follows the whole new name, as in "x.corrupt-<stamp>-wal", so the companions
        // still match the moved file by name.
        const fs::path to = withSuffix(target, companion);
        fs::rename(from, to, ec);
        if (ec) {
            result.error = "cannot move " + from.filename().string() + ": " + ec.message();
            // Undone in reverse order, the main file last. Errors here are dropped so that the
            // caller sees the one that stopped the move.
            for (auto it = moved.rbegin(); it != moved.rend(); ++it) {
                std::error_code ignored;
                fs::rename(it->second, it->first, ignored);
            }
            return result;
        }
        moved.emplace_back(from, to);
    }
    result.ok = true;
    result.movedTo = target;
    if (syncDirectory(file.parent_path())) ++result.syncs;
    return result;
}

// Moves one companion and leaves the main file where it is. The name is chosen as for a whole set,
// so it cannot fall among the files of an earlier move.
MoveAsideResult moveCompanionAside(const fs::path& file, const std::string& suffix) {
    MoveAsideResult result;
    const fs::path from = withSuffix(file, suffix);
    const fs::path to = withSuffix(freeAsideName(file), suffix);
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec) {
        result.error = ec.message();
        return result;
    }
    result.ok = true;
    result.movedTo = to;
    if (syncDirectory(file.parent_path())) ++result.syncs;
    return result;
}

// An empty string means no objection, which covers a missing path as well as a regular file. Links
// are not followed, so a link to a regular file is still reported as a link.
std::string whatIfNotARegularFile(const fs::path& path) {
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(path, ec);
    switch (status.type()) {
        case fs::file_type::not_found:
        // `none` is the status when the path could not be examined; that is not reported as a
        // wrong kind of file.
        case fs::file_type::none:
        case fs::file_type::regular: return "";
        case fs::file_type::symlink: return "a symbolic link";
        case fs::file_type::directory: return "a directory";
        case fs::file_type::fifo: return "a named pipe";
        case fs::file_type::socket: return "a socket";
        case fs::file_type::block:
        case fs::file_type::character: return "a device";
        default: return "not a regular file";
    }
}

}  // namespace sr::settings
