#pragma once
// TrophyFile: trophies.json, the trophy book's own file, beside the options
// file (options.json: the data directory for a headless run, else the
// player's config directory). Never the progress store.
//
// Writing is atomic (platform/settings/SafeFile): the whole text goes to a
// fresh "trophies.json.tmp-<pid>" (created exclusively, never through a
// link), is fsynced, renamed over trophies.json, and the directory is
// fsynced, so a crash at any instant leaves either the old book or the new
// one.
//
// Reading never fails the game: no file is an empty book; a file that is not
// JSON, not an object, not a regular file, unreadable or larger than 1 MiB is
// damaged: the book starts empty, a log line says so, and the file is moved
// aside to "trophies.json.damaged-<UTC time>" (never deleted). A readable
// file with some bad entries keeps the rest, naming the bad ones in the log.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "trophies/TrophyBook.h"

namespace sr::game {

inline constexpr const char* kTrophyFileName = "trophies.json";

enum class TrophyFileStatus {
    Missing,   ///< no file yet: an empty book
    Loaded,    ///< every entry read
    Repaired,  ///< read, but some entries were bad and are left out
    Damaged,   ///< unusable: an empty book, the file moved aside
};

struct TrophyFileRead {
    TrophyBook book;
    TrophyFileStatus status = TrophyFileStatus::Missing;
    std::vector<std::string> problems;   ///< what was wrong, for the log
    std::filesystem::path movedTo;       ///< a damaged file's new name ("" if it could not be moved)
};

/// The book's file beside `optionsFile`.
std::filesystem::path trophyFileBeside(const std::filesystem::path& optionsFile);

/// Reads the file (and writes its log lines).
TrophyFileRead readTrophyFile(const std::filesystem::path& file);
/// Writes the file atomically; the error in the system's words, or nullopt.
std::optional<std::string> writeTrophyFile(const std::filesystem::path& file, const TrophyBook& book);

}  // namespace sr::game
