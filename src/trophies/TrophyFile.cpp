#include "trophies/TrophyFile.h"

#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/settings/DataDir.h"

namespace sr::game {
namespace {

namespace fs = std::filesystem;

constexpr std::uintmax_t kMaxFileBytes = 1u << 20;  ///< a full book is a few kB; refuse to parse more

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

bool syncDirectory(const fs::path& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

/// A fresh temp file: created here and now, never an old file or a link
/// someone left at its name (a leftover of a crashed run of the same pid
/// is removed first: unlinking a link removes the link, not its target).
int createTemp(const fs::path& temp) {
    constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::open(temp.c_str(), kFlags, 0644);
    if (fd < 0 && errno == EEXIST && ::unlink(temp.c_str()) == 0) fd = ::open(temp.c_str(), kFlags, 0644);
    return fd;
}

/// Renames a damaged file out of the way, never over an earlier one.
fs::path moveAside(const fs::path& file) {
    const std::string base = file.string() + ".damaged-" + settings::utcStamp();
    for (int n = 0; n < 100; ++n) {
        fs::path target = n == 0 ? fs::path(base) : fs::path(base + "-" + std::to_string(n));
        std::error_code ec;
        if (fs::exists(fs::symlink_status(target, ec))) continue;
        if (::rename(file.c_str(), target.c_str()) != 0) return {};
        syncDirectory(file.parent_path().empty() ? fs::path(".") : file.parent_path());
        return target;
    }
    return {};
}

TrophyFileRead damaged(const fs::path& file, const std::string& why) {
    TrophyFileRead r;
    r.status = TrophyFileStatus::Damaged;
    r.problems.push_back(why);
    r.movedTo = moveAside(file);
    std::string line = "Trophies: " + file.string() + " is damaged (" + why + "); starting an empty book";
    if (!r.movedTo.empty()) line += ", the file is kept as " + r.movedTo.filename().string();
    Log::write(line);
    return r;
}

std::optional<std::string> failed(const char* step, int fd, const fs::path& temp) {
    std::string why = systemError(step);
    if (fd >= 0) ::close(fd);
    ::unlink(temp.c_str());
    return why;
}

}  // namespace

fs::path trophyFileBeside(const fs::path& optionsFile) { return optionsFile.parent_path() / kTrophyFileName; }

TrophyFileRead readTrophyFile(const fs::path& file) {
    std::error_code ec;
    const fs::file_status st = fs::status(file, ec);
    if (ec || !fs::exists(st)) {
        // A link that leads nowhere is no book, but it is the player's: keep it aside.
        if (fs::is_symlink(fs::symlink_status(file, ec))) return damaged(file, "a link to nothing");
        return {};  // a first run
    }
    if (!fs::is_regular_file(st)) return damaged(file, "not a regular file");
    const std::uintmax_t size = fs::file_size(file, ec);
    if (ec) return damaged(file, "unreadable: " + ec.message());
    if (size > kMaxFileBytes) return damaged(file, "larger than 1 MiB");

    std::ifstream in(file, std::ios::binary);
    if (!in) return damaged(file, "unreadable");
    std::ostringstream text;
    text << in.rdbuf();
    TrophyJson json = TrophyJson::parse(text.str(), nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded()) return damaged(file, "not JSON");
    if (!json.is_object()) return damaged(file, "not a JSON object");

    TrophyFileRead r;
    r.book = trophiesFromJson(json, r.problems);
    r.status = r.problems.empty() ? TrophyFileStatus::Loaded : TrophyFileStatus::Repaired;
    for (const std::string& p : r.problems) Log::write("Trophies: " + p + "; left out");
    return r;
}

std::optional<std::string> writeTrophyFile(const fs::path& file, const TrophyBook& book) {
    const fs::path dir = file.parent_path();
    if (!dir.empty()) {
        settings::DirResult d = settings::ensureDirectory(dir);
        if (!d.ok) return d.error;
    }
    const std::string text = trophiesToJson(book).dump(2) + "\n";
    const fs::path temp = file.string() + ".tmp-" + std::to_string(::getpid());
    int fd = createTemp(temp);
    if (fd < 0) return systemError("open");
    if (!writeAll(fd, text)) return failed("write", fd, temp);
    if (::fsync(fd) != 0) return failed("fsync", fd, temp);
    if (::close(fd) != 0) return failed("close", -1, temp);
    if (::rename(temp.c_str(), file.c_str()) != 0) return failed("rename", -1, temp);
    // The rename is durable only once the directory entry is on disk.
    if (!syncDirectory(dir.empty() ? fs::path(".") : dir)) return systemError("fsync of the directory");
    return std::nullopt;
}

}  // namespace sr::game
