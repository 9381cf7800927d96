#include "platform/settings/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/settings/DataDir.h"

namespace sr::settings {
namespace {

namespace fs = std::filesystem;

std::string systemError(const char* step) { return std::string(step) + ": " + std::strerror(errno); }

/// Writes all of `text` to `fd`, riding out short writes and signals.
bool writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

/// "options.json.tmp-" for options.json: the start of every temp file name.
std::string tempPrefix(const fs::path& target) { return target.filename().string() + ".tmp-"; }

bool isTempName(const std::string& name, const std::string& prefix) {
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return false;
    for (std::size_t i = prefix.size(); i < name.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(name[i]))) return false;
    return true;
}

/// Opens a fresh temp file at `temp`, never through a link and never one
/// that is already there. A leftover of our own pid (a save cut short) is
/// removed and the open tried once more: unlinking a link removes the link,
/// not its target.
int openTempFile(const fs::path& temp, mode_t mode) {
    constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::open(temp.c_str(), kFlags, mode);
    if (fd < 0 && errno == EEXIST && ::unlink(temp.c_str()) == 0) fd = ::open(temp.c_str(), kFlags, mode);
    return fd;
}

/// A new file is the player's alone; an existing one keeps its permissions.
mode_t playersOwnMode(const fs::path& target) {
    struct stat existing {};
    return ::stat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode) ? existing.st_mode & 07777 : 0600;
}

}  // namespace

fs::path followLinks(fs::path path) {
    for (int hops = 0; hops < 40; ++hops) {  // the kernel's own limit on a chain
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(path, ec)) || ec) return path;
        fs::path target = fs::read_symlink(path, ec);
        if (ec) return path;
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return path;
}

namespace {

bool isInside(const fs::path& inner, const fs::path& folder) {
    auto [folderEnd, innerAt] = std::mismatch(folder.begin(), folder.end(), inner.begin(), inner.end());
    return folderEnd == folder.end() && innerAt != inner.end();
}

}  // namespace

fs::path saveTarget(const fs::path& file, bool keepLink) {
    std::error_code ec;
    if (!keepLink || !fs::is_symlink(fs::symlink_status(file, ec))) return file;
    const fs::path folder = fs::canonical(file.parent_path().empty() ? fs::path(".") : file.parent_path(), ec);
    if (ec) return file;
    const fs::path end = fs::canonical(file, ec);  // fails for a link to nothing
    if (ec || !fs::is_regular_file(fs::symlink_status(end, ec)) || !isInside(end, folder)) return file;
    return end;
}

std::optional<std::string> writeFileAtomically(const fs::path& file, const std::string& text, AtomicWriteRules rules) {
    if (!file.parent_path().empty()) {
        DirResult d = ensureDirectory(file.parent_path());
        if (!d.ok) return d.error;
    }
    const fs::path target = saveTarget(file, rules.keepLink);
    const fs::path dir = target.parent_path();
    const fs::path temp = dir / (tempPrefix(target) + std::to_string(::getpid()));
    const mode_t mode = rules.playersOwnMode ? playersOwnMode(target) : 0644;
    int fd = openTempFile(temp, rules.playersOwnMode ? 0600 : 0644);
    if (fd < 0) return systemError("open");
    auto fail = [&](const char* step) {
        std::string why = systemError(step);
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        return why;
    };
    if (rules.playersOwnMode && ::fchmod(fd, mode) != 0) return fail("chmod");
    if (!writeAll(fd, text)) return fail("write");
    if (::fsync(fd) != 0) return fail("fsync");
    const int closing = fd;
    fd = -1;
    if (::close(closing) != 0) return fail("close");
    if (::rename(temp.c_str(), target.c_str()) != 0) return fail("rename");
    // The rename is durable only once the directory entry is on disk.
    if (!syncDirectory(dir)) return systemError("fsync of the directory");
    return std::nullopt;
}

int removeStaleTempFiles(const fs::path& file) {
    // A save writes its temp file beside the file, or beside the file a kept
    // link ends at (always inside the file's own folder): both places, and
    // never beside a link's target elsewhere, whose files are not ours.
    const fs::path target = saveTarget(file, true);
    int removed = removeStaleTempFilesBeside(file);
    if (target != file) removed += removeStaleTempFilesBeside(target);
    return removed;
}

int removeStaleTempFilesBeside(const fs::path& target) {
    const fs::path dir = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    const std::string prefix = tempPrefix(target);
    int removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        // Our own names only, and only plain files: a link or a folder of that
        // name is not something a save of ours left.
        if (!isTempName(it->path().filename().string(), prefix) || !fs::is_regular_file(it->symlink_status(typeError)))
            continue;
        if (::unlink(it->path().c_str()) == 0) ++removed;
    }
    return removed;
}

fs::path moveAsideDamaged(const fs::path& file, const std::string& suffix) {
    const std::string base = file.string() + suffix + "-" + utcStamp();
    for (int n = 0; n < 100; ++n) {
        fs::path target = n == 0 ? fs::path(base) : fs::path(base + "-" + std::to_string(n));
        std::error_code ec;
        if (fs::exists(fs::symlink_status(target, ec))) continue;
        if (::rename(file.c_str(), target.c_str()) != 0) return {};
        syncDirectory(file.parent_path());
        return target;
    }
    return {};
}

SmallFileRead readSmallFile(const fs::path& file) {
    SmallFileRead r;
    std::error_code ec;
    const fs::file_status st = fs::status(file, ec);
    if (ec || !fs::exists(st)) {
        r.missing = true;
        return r;
    }
    if (!fs::is_regular_file(st)) r.damage = "not a regular file";
    else if (const std::uintmax_t size = fs::file_size(file, ec); ec) r.damage = "unreadable: " + ec.message();
    else if (size > kMaxSmallFileBytes) r.damage = "larger than 1 MiB";
    if (!r.damage.empty()) return r;

    std::ifstream in(file, std::ios::binary);
    if (!in) {
        r.damage = "unreadable";
        return r;
    }
    std::ostringstream text;
    text << in.rdbuf();
    r.text = text.str();
    if (jsonNestingDepth(r.text) > kMaxSmallFileNesting) {
        r.damage = "nested deeper than " + std::to_string(kMaxSmallFileNesting) + " levels";
        r.text.clear();
    }
    return r;
}

int jsonNestingDepth(std::string_view text) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') deepest = std::max(deepest, ++depth);
        else if ((c == ']' || c == '}') && depth > 0) --depth;
    }
    return deepest;
}

}  // namespace sr::settings
