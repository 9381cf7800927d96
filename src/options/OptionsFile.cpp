#include "options/OptionsFile.h"

#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "options/OptionTable.h"
#include "platform/core/Log.h"
#include "platform/settings/DataDir.h"

namespace sr::game {
namespace {

namespace fs = std::filesystem;

constexpr std::uintmax_t kMaxFileBytes = 1u << 20;  ///< no options file is this big; refuse to parse more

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

/// Renames a damaged file out of the way, never over an earlier one.
fs::path moveAside(const fs::path& file) {
    const std::string base = file.string() + ".damaged-" + settings::utcStamp();
    for (int n = 0; n < 100; ++n) {
        fs::path target = n == 0 ? fs::path(base) : fs::path(base + "-" + std::to_string(n));
        std::error_code ec;
        if (fs::exists(target, ec)) continue;
        if (::rename(file.c_str(), target.c_str()) != 0) return {};
        syncDirectory(file.parent_path());
        return target;
    }
    return {};
}

OptionsFileRead damaged(const fs::path& file, const std::string& why) {
    OptionsFileRead r;
    r.status = OptionsFileStatus::Damaged;
    r.problems.push_back(why);
    r.movedTo = moveAside(file);
    std::string line = "Options: " + file.string() + " is damaged (" + why + "); using the defaults";
    if (!r.movedTo.empty()) line += ", the file is kept as " + r.movedTo.filename().string();
    Log::write(line);
    return r;
}

constexpr const char* kSeen = "seen";
constexpr const char* kControlsHint = "controlsHint";

OptionsNotes notesFromJson(const OptionJson& json, std::vector<std::string>& problems) {
    OptionsNotes notes;
    auto seen = json.find(kSeen);
    if (seen == json.end()) return notes;
    if (!seen->is_object()) {
        problems.push_back(std::string(kSeen) + " wants an object");
        return notes;
    }
    if (auto hint = seen->find(kControlsHint); hint != seen->end()) {
        if (hint->is_boolean()) notes.controlsHintSeen = hint->get<bool>();
        else problems.push_back(std::string(kSeen) + "." + kControlsHint + " wants true or false");
    }
    return notes;
}

}  // namespace

fs::path defaultOptionsDir() {
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "savanna-rider";
    const char* home = std::getenv("HOME");
    return fs::path(home && *home ? home : ".") / ".config/savanna-rider";
}

OptionsFileRead readOptionsFile(const fs::path& file) {
    std::error_code ec;
    const fs::file_status st = fs::status(file, ec);
    if (ec || !fs::exists(st)) return {};  // a first run
    if (!fs::is_regular_file(st)) return damaged(file, "not a regular file");
    const std::uintmax_t size = fs::file_size(file, ec);
    if (ec) return damaged(file, "unreadable: " + ec.message());
    if (size > kMaxFileBytes) return damaged(file, "larger than 1 MiB");

    std::ifstream in(file, std::ios::binary);
    if (!in) return damaged(file, "unreadable");
    std::ostringstream text;
    text << in.rdbuf();
    OptionJson json = OptionJson::parse(text.str(), nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded()) return damaged(file, "not JSON");
    if (!json.is_object()) return damaged(file, "not a JSON object");

    OptionsFileRead r;
    r.options = optionsFromJson(json, r.problems);
    r.notes = notesFromJson(json, r.problems);
    r.status = r.problems.empty() ? OptionsFileStatus::Loaded : OptionsFileStatus::Repaired;
    for (const std::string& p : r.problems) Log::write("Options: " + p + "; using its default");
    return r;
}

std::optional<std::string> writeOptionsFile(const fs::path& file, const GameOptions& options,
                                            const OptionsNotes& notes) {
    const fs::path dir = file.parent_path();
    if (!dir.empty()) {
        settings::DirResult d = settings::ensureDirectory(dir);
        if (!d.ok) return d.error;
    }
    OptionJson json = optionsToJson(options);
    json[kSeen][kControlsHint] = notes.controlsHintSeen;
    const std::string text = json.dump(2) + "\n";
    const fs::path temp = file.string() + ".tmp-" + std::to_string(::getpid());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return systemError("open");
    if (!writeAll(fd, text)) {
        std::string why = systemError("write");
        ::close(fd);
        ::unlink(temp.c_str());
        return why;
    }
    if (::fsync(fd) != 0) {
        std::string why = systemError("fsync");
        ::close(fd);
        ::unlink(temp.c_str());
        return why;
    }
    if (::close(fd) != 0) {
        std::string why = systemError("close");
        ::unlink(temp.c_str());
        return why;
    }
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        std::string why = systemError("rename");
        ::unlink(temp.c_str());
        return why;
    }
    // The rename is durable only once the directory entry is on disk.
    if (!syncDirectory(dir.empty() ? fs::path(".") : dir)) return systemError("fsync of the directory");
    return std::nullopt;
}

}  // namespace sr::game
