#pragma once
// SafeFile: the game's small text files beside the settings database
// (options.json, trophies.json), written so that a crash at any instant
// leaves either the old file or the new one, and read so that a damaged one
// never fails the game.
//
// A save writes the whole text to "<name>.tmp-<pid>" beside the file
// (created fresh, never through a link), fsyncs it, renames it over the file
// and fsyncs the directory. A temp file left by a save that was cut short
// can be removed at the next start (one game runs per folder, so any such
// file is a dead save's). A damaged file is moved aside to
// "<name>.damaged-<UTC time>", never deleted.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace sr::settings {

/// How a save treats what is already at the file's name.
struct AtomicWriteRules {
    /// A symbolic link at the name stays a link and the file it ends at is
    /// written (its temp file beside it), when that is an existing regular
    /// file inside the file's own folder; a link out of the folder, to
    /// nothing or to anything else is never followed and the save replaces
    /// it. Without keepLink the link is always replaced.
    bool keepLink = false;
    /// A new file gets mode 0600 and an existing one keeps its own;
    /// otherwise a new file is 0644 less the umask.
    bool playersOwnMode = false;
};

/// Writes `text` as the whole of `file` atomically, creating its folder if
/// missing; the error in the system's words ("rename: ..."), or nullopt.
std::optional<std::string> writeFileAtomically(const std::filesystem::path& file, const std::string& text,
                                               AtomicWriteRules rules = {});

/// Where a save of `file` lands under the rules (see keepLink): the file
/// itself, or the regular file inside its folder that a kept link ends at.
std::filesystem::path saveTarget(const std::filesystem::path& file, bool keepLink);

/// Removes the temp files earlier saves of `file` (kept links as
/// saveTarget follows them) left behind: names "<name>.tmp-<digits>",
/// regular files only, inside the file's own folder only. How many.
int removeStaleTempFiles(const std::filesystem::path& file);
/// The same for temp files of exactly `target`'s name, beside it.
int removeStaleTempFilesBeside(const std::filesystem::path& target);

/// Renames `file` to "<file><suffix>-<UTC time>" ("-1", "-2"... added when
/// that is taken, never over anything); the new name, or "" if it could not
/// be moved.
std::filesystem::path moveAsideDamaged(const std::filesystem::path& file, const std::string& suffix = ".damaged");

/// The file a chain of symbolic links ends at (the path itself when it is
/// no link).
std::filesystem::path followLinks(std::filesystem::path path);

/// What reading a small settings file found.
struct SmallFileRead {
    bool missing = false;  ///< nothing at the name, or a link to nothing
    std::string damage;    ///< why the file cannot be read ("" when it could)
    std::string text;      ///< the whole file when it could
};

/// No settings file of ours comes near this; a larger one is not parsed.
inline constexpr std::uintmax_t kMaxSmallFileBytes = 1u << 20;

/// Our files nest three levels deep; one nested far deeper is no file of
/// ours (and would make every later step of reading it costly), so it is
/// damaged like any other.
inline constexpr int kMaxSmallFileNesting = 32;

/// Reads all of `file` when it is a regular file of at most 1 MiB, nested at
/// most kMaxSmallFileNesting levels; else says why not ("not a regular
/// file", "unreadable: ...", "larger than 1 MiB", "nested deeper than 32 levels").
SmallFileRead readSmallFile(const std::filesystem::path& file);

/// How deep the arrays and objects of a JSON text nest (brackets inside
/// strings do not count); any text is measured, JSON or not.
int jsonNestingDepth(std::string_view text);

}  // namespace sr::settings
