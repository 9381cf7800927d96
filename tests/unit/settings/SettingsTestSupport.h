#pragma once
// Helpers for the settings tests: scratch data dirs on the real disk, child
// processes (to kill one mid-write, or to shrink its file-size limit), and a
// guard that makes file permissions bind even when the tests run as root.

#include "platform/settings/PrefsStore.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sr::testing {

/// A fresh directory under the system temp dir, removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path db() const { return path_ / "prefs.db"; }

private:
    std::filesystem::path path_;
};

std::string readBytes(const std::filesystem::path& file);
void writeBytes(const std::filesystem::path& file, std::string_view bytes);
/// Runs SQL on a database file with plain SQLite (no store open on it).
/// Returns SQLite's error message, or "" on success.
std::string runSql(const std::filesystem::path& file, const std::string& sql);
/// Files in `dir` whose name starts with `prefix`.
std::vector<std::filesystem::path> filesStartingWith(const std::filesystem::path& dir, std::string_view prefix);
/// Debug-log lines (since the last Log::clear) that contain `text`.
int logLinesContaining(std::string_view text);

/// Runs `body` in a forked child and returns what it returned ("" = passed),
/// or a description of how the child died.
std::string runInChild(const std::function<std::string()>& body);

/// While alive, the calling thread (the test's) loses the capabilities that
/// let root ignore file permissions, so chmod'ed files and dirs refuse it as
/// they would refuse a player. `active()` is false where that is impossible.
class PermissionsBind {
public:
    PermissionsBind();
    ~PermissionsBind();
    PermissionsBind(const PermissionsBind&) = delete;
    PermissionsBind& operator=(const PermissionsBind&) = delete;
    bool active() const { return active_; }

private:
    bool active_ = false;
    bool dropped_ = false;
    unsigned savedEffective_[2] = {0, 0};
};

}  // namespace sr::testing
