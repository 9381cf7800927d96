/*
 * Shared plumbing for tests that damage, lock or kill the game's settings store. Replies from a
 * running game are turned into JSON values or log text, while the byte and directory helpers look
 * at the store's files from outside the game. The integrity check works on a scratch copy that it
 * rebuilds on each call. For runs as another user, one function picks the ids and a class owns a
 * temporary copy of the binary that this user can execute.
 */
#include "FaultSupport.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace sr::proof {

std::unique_ptr<GameProcess> startGame(const std::filesystem::path& dataDir, LaunchOptions options) {
    // The argument replaces any dataDir already in the options, which are a by-value copy, so the
    // caller's object stays as it was.
    options.dataDir = dataDir;
    options.env.emplace_back("SDL_AUDIODRIVER", "dummy");
    return GameProcess::start(options);
}

std::optional<nlohmann::json> jsonValue(const std::optional<std::string>& reply) {
    auto text = okValue(reply);
    if (!text) return std::nullopt;
    // With exceptions off, bad JSON comes back as a discarded value and becomes nullopt; a reply
    // of null still yields an engaged optional holding JSON null.
    auto v = nlohmann::json::parse(*text, nullptr, false);
    if (v.is_discarded()) return std::nullopt;
    return v;
}

std::string gameLog(GameProcess& game) {
    auto v = jsonValue(game.command("log"));
    std::string out;
    if (v && v->is_array())
        for (auto& line : *v) out += line.get<std::string>() + "\n";
    return out;
}

std::string fileBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeBytes(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::vector<std::filesystem::path> filesStartingWith(const std::filesystem::path& dir, const std::string& prefix) {
    std::vector<std::filesystem::path> out;
    std::error_code ec;
    for (auto& e : std::filesystem::directory_iterator(dir, ec))
        if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path());
    return out;
}

std::string integrityOfCopy(const std::filesystem::path& dataDir, const std::filesystem::path& scratch) {
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
    std::filesystem::create_directories(scratch);
    // The -shm file is left out because SQLite rebuilds that index from the -wal.
    for (const char* name : {"prefs.db", "prefs.db-wal"}) {
        if (std::filesystem::exists(dataDir / name))
            std::filesystem::copy_file(dataDir / name, scratch / name, std::filesystem::copy_options::overwrite_existing);
    }
    if (!std::filesystem::exists(scratch / "prefs.db")) return "no prefs.db";
    sqlite3* db = nullptr;
    std::string result;
    // Opening read-write lets SQLite recover the copied log; without the create flag a missing
    // database is an error, not a new empty one.
    if (sqlite3_open_v2((scratch / "prefs.db").c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        result = std::string("cannot open: ") + sqlite3_errmsg(db);
    } else {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) != SQLITE_OK) {
            result = std::string("cannot check: ") + sqlite3_errmsg(db);
        } else {
            // A sound database gives the single row "ok"; otherwise each row describes a problem
            // and they are joined unseparated.
            while (sqlite3_step(st) == SQLITE_ROW) {
                const unsigned char* t = sqlite3_column_text(st, 0);
                result += t ? reinterpret_cast<const char*>(t) : "";
            }
            sqlite3_finalize(st);
        }
    }
    // A failed open can still leave a handle to release, and closing null does nothing.
    sqlite3_close(db);
    return result;
}

std::optional<std::pair<uid_t, gid_t>> unprivilegedUser() {
    if (::geteuid() != 0) return std::nullopt;  // we already are one
    const passwd* pw = ::getpwnam("nobody");
    if (!pw) return std::pair<uid_t, gid_t>{65534, 65534};
    return std::pair<uid_t, gid_t>{pw->pw_uid, pw->pw_gid};
}

ReachableGameCopy::ReachableGameCopy(const std::filesystem::path& binary) {
    namespace fs = std::filesystem;
    // /tmp itself, not $TMPDIR: a private TMPDIR would hide the copy again.
    char pattern[] = "/tmp/sr-game-XXXXXX";
    if (!::mkdtemp(pattern)) {
        error_ = std::string("mkdtemp: ") + std::strerror(errno);
        return;
    }
    // mkdtemp has filled in the name; storing it before the steps that can fail lets the
    // destructor remove a partial copy.
    dir_ = pattern;
    std::error_code ec;
    const fs::path copy = dir_ / binary.filename();
    // mkdtemp makes the folder 0700, which would keep the other user out.
    fs::permissions(dir_, fs::perms(0755), ec);
    if (!ec) fs::copy_file(binary, copy, ec);
    if (!ec) fs::permissions(copy, fs::perms(0755), ec);
    if (ec) {
        error_ = "copying " + binary.string() + " to " + dir_.string() + ": " + ec.message();
        return;
    }
    // Set last, so a non-empty path means every step succeeded.
    binary_ = copy;
}

ReachableGameCopy::~ReachableGameCopy() {
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
}

}  // namespace sr::proof
