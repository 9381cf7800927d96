#include "app/ScreenshotFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/console/Console.h"
#include "platform/settings/DataDir.h"

namespace sr::app {
namespace {

namespace fs = std::filesystem;

std::string named(const fs::path& p) { return "'" + console::printable(p.string()) + "'"; }

std::string systemSays(const fs::path& p) {
    // Copied before anything else, since building the message may change errno; callers likewise
    // must call this straight after the failing system call.
    const int e = errno;
    if (e == ENOENT) return "the folder of " + named(p) + " does not exist";
    if (e == ENOTDIR) return "a part of " + named(p) + " is not a folder";
    if (e == EEXIST) return named(p) + " already exists (add --replace to write over it)";
    if (e == ELOOP) return named(p) + " is a link; a screenshot is written to a regular file only";
    return "cannot write " + named(p) + ": " + std::strerror(e);
}

// Opens an existing file to write over it: only a plain regular file with
// one name, checked on what was opened (no link followed, no device or pipe
// opened at all). -1 with errno ENOENT when there is no file.
int openExistingRegular(int folder, const std::string& name, const fs::path& p, std::string& error) {
    struct stat before {};
    if (::fstatat(folder, name.c_str(), &before, AT_SYMLINK_NOFOLLOW) != 0) return -1;
    if (!S_ISREG(before.st_mode)) {
        error = named(p) + (S_ISLNK(before.st_mode) ? " is a link" : " is not a regular file") +
                "; a screenshot replaces a regular file only";
        return -1;
    }
    const int fd = ::openat(folder, name.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        error = systemSays(p);
        return -1;
    }
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_dev != before.st_dev ||
        opened.st_ino != before.st_ino) {
        ::close(fd);
        error = named(p) + " changed while it was opened";
        return -1;
    }
    if (opened.st_nlink > 1) {
        ::close(fd);
        error = named(p) + " has other names (hard links); a screenshot replaces a file with one name only";
        return -1;
    }
    if (::ftruncate(fd, 0) != 0) {
        error = systemSays(p);
        ::close(fd);
        return -1;
    }
    return fd;
}

// The player's own folder: a directory of this user inside their home. A
// link to one (a screenshots folder linked to ~/Pictures) may take new
// files; a link anywhere else is not followed.
bool isUsersOwnFolder(int folder) {
    struct stat st {};
    if (::fstat(folder, &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) return false;
    const char* home = std::getenv("HOME");
    if (!home || *home != '/') return false;
    std::error_code ec;
    const fs::path realHome = fs::canonical(home, ec);
    if (ec) return false;
    const fs::path real = fs::read_symlink("/proc/self/fd/" + std::to_string(folder), ec);
    if (ec) return false;
    auto [homeEnd, realAt] = std::mismatch(realHome.begin(), realHome.end(), real.begin(), real.end());
    (void)realAt;
    return homeEnd == realHome.end();
}

struct OpenedFolder {
    int fd = -1;               ///< an O_PATH descriptor of the folder, or -1 (error says why)
    bool throughLink = false;  ///< a link to the player's own folder was followed on the way
    std::string error;
};

// Opens the folder `p` goes into one name at a time, so no link on the way
// is followed unasked (a check of the whole path before the open could be
// raced by a link swapped in between). A link is followed only when it
// leads to the player's own folder.
OpenedFolder openFolderOf(const fs::path& p) {
    OpenedFolder out;
    const fs::path folder = p.parent_path();
    int fd = ::open(p.is_absolute() ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    fs::path walked = p.is_absolute() ? fs::path("/") : fs::path();
    for (const fs::path& part : folder.relative_path()) {
        if (fd < 0) break;
        if (part.empty() || part == ".") continue;
        walked /= part;
        struct stat st {};
        int next = -1;
        if (::fstatat(fd, part.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode)) {
            next = ::openat(fd, part.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
            if (next >= 0 && !isUsersOwnFolder(next)) {
                ::close(next);
                ::close(fd);
                out.error = named(walked) + " is a link; a screenshot goes through a link only into a folder of your own";
                return out;
            }
            out.throughLink = true;
        } else {
            next = ::openat(fd, part.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        }
        if (next < 0) {
            if (errno == ELOOP) errno = ENOTDIR;  // swapped to a link after the look: refused as not a folder
            out.error = systemSays(p);
            ::close(fd);
            return out;
        }
        ::close(fd);
        fd = next;
    }
    if (fd < 0 && out.error.empty()) out.error = systemSays(p);
    out.fd = fd;
    return out;
}

bool writeAll(int fd, const std::vector<std::uint8_t>& bytes) {
    // Cleared so that a write returning 0 does not report an older error; ScreenshotFile::write
    // turns a remaining 0 into EIO.
    errno = 0;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;  // errno says why (0 for a write that took nothing)
        // A short write is continued: if 4096 of 10000 bytes were taken, the next call starts at
        // offset 4096 with 5904 left.
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

std::variant<ScreenshotTarget, std::string> screenshotTarget(const std::string& file, bool replaceFlag,
                                                             const fs::path& screenshotsFolder) {
    if (file.empty()) return std::string("usage: screenshot FILE [--replace]");
    if (file.find('\0') != std::string::npos) return std::string("the file name holds a NUL byte");
    const fs::path path(file);
    for (const fs::path& part : path)
        if (part == "..") return "'..' is not allowed in a screenshot path: name the file itself";
    if (file.find('/') == std::string::npos) {
        if (file == ".") return std::string("usage: screenshot FILE [--replace]");
        // A bare name is a new file in the game's own folder, never over one
        // already there: that folder may be a link to the player's pictures.
        if (replaceFlag) return "a bare name never replaces a file; give a path to use --replace";
        if (auto made = settings::ensureDirectory(screenshotsFolder); !made.ok)
            return "cannot make the screenshots folder " + named(screenshotsFolder) + ": " + made.error;
        // The data dir is the player's setup however it is reached (a linked
        // home): only the screenshots folder itself is held to the link rule.
        std::error_code ec;
        const fs::path dataDir = fs::canonical(screenshotsFolder.parent_path(), ec);
        const fs::path folder = ec ? screenshotsFolder : dataDir / screenshotsFolder.filename();
        return ScreenshotTarget{folder / path, false};
    }
    return ScreenshotTarget{path, replaceFlag};
}

std::variant<ScreenshotFile, std::string> ScreenshotFile::open(const ScreenshotTarget& target) {
    const fs::path& p = target.path;
    const std::string name = p.filename().string();
    if (name.empty() || name == ".") return std::string("usage: screenshot FILE [--replace]");
    OpenedFolder folder = openFolderOf(p);
    if (folder.fd < 0) return folder.error;
    std::string error;
    if (target.mayReplace) {
        // Through a link only new files: what is already in the player's
        // own folder is theirs, not an earlier screenshot of ours.
        if (folder.throughLink) {
            struct stat st {};
            if (::fstatat(folder.fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
                ::close(folder.fd);
                return named(p) + " already exists in a folder reached through a link; a screenshot writes only new "
                                  "files there";
            }
        }
        const int fd = openExistingRegular(folder.fd, name, p, error);
        if (fd >= 0) return ScreenshotFile(p, folder.fd, name, fd, false);
        if (!error.empty()) {
            ::close(folder.fd);
            return error;
        }
    }
    const int fd =
        ::openat(folder.fd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = systemSays(p);
        ::close(folder.fd);
        return error;
    }
    return ScreenshotFile(p, folder.fd, name, fd, true);
}

ScreenshotFile::ScreenshotFile(ScreenshotFile&& other) noexcept
    : path_(std::move(other.path_)),
      folder_(std::exchange(other.folder_, -1)),
      name_(std::move(other.name_)),
      fd_(std::exchange(other.fd_, -1)),
      created_(std::exchange(other.created_, false)) {}

ScreenshotFile::~ScreenshotFile() {
    if (fd_ >= 0) ::close(fd_);
    if (created_) ::unlinkat(folder_, name_.c_str(), 0);  // the very entry we made, wherever the path leads now
    if (folder_ >= 0) ::close(folder_);
}

std::optional<std::string> ScreenshotFile::write(const std::vector<std::uint8_t>& bytes) {
    if (fd_ < 0) return "cannot write " + named(path_) + ": already written";
    const bool written = writeAll(fd_, bytes);
    // Saved before close can change errno.
    const int writeError = written ? 0 : (errno ? errno : EIO);
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    // A failed close counts as a failed write, because some file systems report a delayed write
    // error only there. created_ then stays true and the destructor removes a new file.
    if (written && closed) {
        created_ = false;  // it is the screenshot now: kept
        return std::nullopt;
    }
    // A zero writeError here means that only close failed, so errno is its own.
    return "cannot write " + named(path_) + ": " + std::strerror(writeError ? writeError : errno);
}

std::optional<std::string> writeScreenshotFile(const ScreenshotTarget& target, const std::vector<std::uint8_t>& bytes) {
    auto file = ScreenshotFile::open(target);
    if (auto* refused = std::get_if<std::string>(&file)) return *refused;
    return std::get<ScreenshotFile>(file).write(bytes);
}

}  // namespace sr::app
