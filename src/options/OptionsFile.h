#pragma once
// OptionsFile: options.json, the options' own file (never the progress store).
//
// Where: $XDG_CONFIG_HOME/savanna-rider/options.json, or
// ~/.config/savanna-rider/options.json when XDG_CONFIG_HOME is unset or not
// an absolute path.
//
// Writing is atomic (platform/settings/SafeFile): the whole file goes to
// "options.json.tmp-<pid>" beside it (created fresh, never through a link,
// mode 0600 or the file's own), is fsynced, renamed over options.json, and
// the directory is fsynced, so a crash at any instant leaves either the old
// file or the new one. When options.json is a symbolic link the link stays:
// the file it points at is the one written (its temp file beside it). A temp
// file left by a save that was cut short is removed at the next start (one
// game runs per folder, so any such file is a dead save's).
//
// Reading never fails the game: a missing file gives the defaults; a file
// that is not JSON, not an object, unreadable or larger than 1 MiB is
// damaged: the defaults are used, a log line says so, and the file is moved
// aside to "options.json.damaged-<UTC time>" (the player's file is never
// deleted). A readable file with some bad values keeps the rest and uses
// the defaults for those, naming them in the log; a number too large for a
// double ("1e400") is one such bad value, not a damaged file.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "options/GameOptions.h"

namespace sr::game {

inline constexpr const char* kOptionsFileName = "options.json";

/// $XDG_CONFIG_HOME/savanna-rider, else ~/.config/savanna-rider.
std::filesystem::path defaultOptionsDir();

/// What the game remembers about the player beside the options: kept in the
/// same file under "seen", never changed by resetting the options.
struct OptionsNotes {
    bool controlsHintSeen = false;   ///< the first hunt's controls hint was shown
    bool operator==(const OptionsNotes&) const = default;
};

enum class OptionsFileStatus {
    Missing,   ///< no file yet: defaults
    Loaded,    ///< every value read
    Repaired,  ///< read, but some values were bad and are back at their defaults
    Damaged,   ///< unusable: defaults, the file moved aside
};

struct OptionsFileRead {
    GameOptions options;
    OptionsNotes notes;
    OptionsFileStatus status = OptionsFileStatus::Missing;
    std::vector<std::string> problems;   ///< what was wrong, for the log
    std::filesystem::path movedTo;       ///< a damaged file's new name ("" if it could not be moved)
};

/// Reads the file (and writes its log lines).
OptionsFileRead readOptionsFile(const std::filesystem::path& file);
/// Removes the temp files earlier saves of `file` left behind (names
/// "options.json.tmp-<digits>", regular files only); how many.
int removeStaleTempFiles(const std::filesystem::path& file);
/// Writes the file atomically; the error in the system's words, or nullopt.
std::optional<std::string> writeOptionsFile(const std::filesystem::path& file, const GameOptions& options,
                                            const OptionsNotes& notes = {});

}  // namespace sr::game
