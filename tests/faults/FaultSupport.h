#pragma once
// Helpers for the fault tests: the real game on a data dir, the bytes of the
// player's files, and SQLite's own integrity check run on a copy (so the
// check never replays or changes the file the game will open next).

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "driver/GameProcess.h"

namespace sr::proof {

/// Starts the game on `dataDir`; null if it could not be spawned.
std::unique_ptr<GameProcess> startGame(const std::filesystem::path& dataDir, LaunchOptions options = {});
/// The JSON value of an ok reply, or nullopt.
std::optional<nlohmann::json> jsonValue(const std::optional<std::string>& reply);
/// The game's log lines (its `log` command), joined with newlines.
std::string gameLog(GameProcess& game);

std::string fileBytes(const std::filesystem::path& p);
void writeBytes(const std::filesystem::path& p, const std::string& bytes);
/// Files in `dir` whose name starts with `prefix`.
std::vector<std::filesystem::path> filesStartingWith(const std::filesystem::path& dir, const std::string& prefix);

/// "ok" when SQLite's integrity_check passes on a copy of prefs.db (with
/// its -wal), else what it reported.
std::string integrityOfCopy(const std::filesystem::path& dataDir, const std::filesystem::path& scratch);

/// The unprivileged user the permission cases run as when we are root.
std::optional<std::pair<uid_t, gid_t>> unprivilegedUser();

/// A copy of the game binary in a fresh folder under /tmp that every user may
/// enter (0755), for the cases that run the game as another user: the build
/// may sit in a folder only its owner can enter (a home directory, a
/// `mktemp -d` clone), where that user's exec would fail. The binary needs
/// nothing beside it (its libraries are the system's). Removed with the object.
class ReachableGameCopy {
public:
    explicit ReachableGameCopy(const std::filesystem::path& binary = gameBinary());
    ~ReachableGameCopy();
    ReachableGameCopy(const ReachableGameCopy&) = delete;
    ReachableGameCopy& operator=(const ReachableGameCopy&) = delete;

    /// The copy; empty when it could not be made (see error()).
    const std::filesystem::path& binary() const { return binary_; }
    const std::string& error() const { return error_; }

private:
    std::filesystem::path dir_, binary_;
    std::string error_;
};

}  // namespace sr::proof
