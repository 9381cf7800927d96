#include "platform/settings/DataDir.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <ctime>
#include <system_error>
#include <utility>
#include <vector>

namespace sr::settings {
namespace {

namespace fs = std::filesystem;

// Makes a change to a directory's entries (a new child, a rename) survive a
// power cut. Best effort: the change itself already happened.
bool syncDirectory(const fs::path& dir) {
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

fs::path withSuffix(const fs::path& file, const std::string& suffix) {
    fs::path out = file;
    out += suffix;
    return out;
}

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
        if (!existsNoFollow(candidate) && !existsNoFollow(withSuffix(candidate, "-wal")) &&
            !existsNoFollow(withSuffix(candidate, "-shm")) && !existsNoFollow(withSuffix(candidate, "-journal"))) {
            return candidate;
        }
    }
}

}  // namespace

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
    for (fs::path p = dir; !p.empty() && !fs::exists(p, ec); p = p.parent_path()) {
        firstMissing = p;
        if (p == p.parent_path()) break;
    }
    fs::create_directories(dir, ec);
    if (ec || !fs::is_directory(dir)) {
        result.error = ec ? ec.message() : "it exists and is not a directory";
        return result;
    }
    result.ok = true;
    if (syncDirectory(firstMissing.parent_path())) ++result.syncs;
    return result;
}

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
        const fs::path to = withSuffix(target, companion);
        fs::rename(from, to, ec);
        if (ec) {
            result.error = "cannot move " + from.filename().string() + ": " + ec.message();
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

std::string whatIfNotARegularFile(const fs::path& path) {
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(path, ec);
    switch (status.type()) {
        case fs::file_type::not_found:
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
