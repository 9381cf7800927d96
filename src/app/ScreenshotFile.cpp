/*
 * Decides where a screenshot may go, opens that file under strict conditions and writes the bytes
 * to it. screenshotTarget turns the typed name into a path and a permission to replace;
 * ScreenshotFile::open turns that into a descriptor, and write consumes it once. The object owns
 * the descriptor, and also a newly created file until its bytes are complete, so dropping it early
 * removes that file. Refusals travel back as message strings.
 */
#include "app/ScreenshotFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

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
int openExistingRegular(const fs::path& p, std::string& error) {
    struct stat before {};
    // Leaves error empty, which tells ScreenshotFile::open to go on and create the file; a filled
    // error ends the attempt there.
    if (::lstat(p.c_str(), &before) != 0) return -1;
    if (!S_ISREG(before.st_mode)) {
        error = named(p) + (S_ISLNK(before.st_mode) ? " is a link" : " is not a regular file") +
                "; a screenshot replaces a regular file only";
        return -1;
    }
    // No O_TRUNC: the content must survive until the checks below have passed. O_NONBLOCK keeps
    // the open from hanging if a pipe has taken the file's place since lstat.
    const int fd = ::open(p.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        error = systemSays(p);
        return -1;
    }
    // Same device and inode as lstat saw means the descriptor is the file that was examined, not
    // one swapped in between the two calls.
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_dev != before.st_dev ||
        opened.st_ino != before.st_ino) {
        ::close(fd);
        error = named(p) + " changed while it was opened";
        return -1;
    }
    // Writing through one hard link would change the content seen under the other names.
    if (opened.st_nlink > 1) {
        ::close(fd);
        error = named(p) + " has other names (hard links); a screenshot replaces a file with one name only";
        return -1;
    }
    if (::ftruncate(fd, 0) != 0) {
        // The message is made before close, which could overwrite errno.
        error = systemSays(p);
        ::close(fd);
        return -1;
    }
    return fd;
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
    // Whole components are compared, so "a/../b.png" is refused but "a..b.png" is fine.
    for (const fs::path& part : path)
        if (part == "..") return "'..' is not allowed in a screenshot path: name the file itself";
    if (file.find('/') == std::string::npos) {
        if (file == ".") return std::string("usage: screenshot FILE [--replace]");
        // Only a bare name gets its folder made; a path with a slash needs an existing one.
        if (auto made = settings::ensureDirectory(screenshotsFolder); !made.ok)
            return "cannot make the screenshots folder " + named(screenshotsFolder) + ": " + made.error;
        return ScreenshotTarget{screenshotsFolder / path, true};
    }
    return ScreenshotTarget{path, replaceFlag};
}

std::variant<ScreenshotFile, std::string> ScreenshotFile::open(const ScreenshotTarget& target) {
    const fs::path& p = target.path;
    std::string error;
    if (target.mayReplace) {
        const int fd = openExistingRegular(p, error);
        if (fd >= 0) return ScreenshotFile(p, fd, false);
        if (!error.empty()) return error;
    }
    // O_EXCL makes the create fail with EEXIST if the name exists by now, even as a dangling link.
    const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0) return systemSays(p);
    return ScreenshotFile(p, fd, true);
}

ScreenshotFile::ScreenshotFile(ScreenshotFile&& other) noexcept
    : path_(std::move(other.path_)), fd_(other.fd_), created_(other.created_) {
    // The source gives up both duties; otherwise its destructor would close the descriptor and
    // delete the file the new object still uses.
    other.fd_ = -1;
    other.created_ = false;
}

ScreenshotFile::~ScreenshotFile() {
    if (fd_ >= 0) ::close(fd_);
    if (created_) ::unlink(path_.c_str());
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
