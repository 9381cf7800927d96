#pragma once
// Helpers for the settings tests: scratch data dirs on the real disk.

#include "platform/settings/PrefsStore.h"

#include <filesystem>
#include <string>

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

}  // namespace sr::testing
