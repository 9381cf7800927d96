#include "options/OptionsFile.h"

#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cmath>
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

/// The file a chain of symbolic links ends at (the path itself when it is
/// no link). A player who keeps options.json as a link into a folder of their
/// own keeps the link: saves go to what it points at.
fs::path followLinks(fs::path path) {
    for (int hops = 0; hops < 40; ++hops) {  // the kernel's own limit on a chain
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(path, ec)) || ec) return path;
        fs::path target = fs::read_symlink(path, ec);
        if (ec) return path;
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return path;
}

/// "options.json.tmp-" for options.json: the start of every temp file name.
std::string tempPrefix(const fs::path& target) { return target.filename().string() + ".tmp-"; }

bool isTempName(const std::string& name, const std::string& prefix) {
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return false;
    for (std::size_t i = prefix.size(); i < name.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(name[i]))) return false;
    return true;
}

/// JSON numbers too large for a double ("1e400") make the whole text
/// unparsable, which would cost every other value. Such a number is quoted
/// here, so the reader sees one bad value and keeps the rest.
std::string quoteOverflowingNumbers(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    bool inString = false;
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (inString) {
            out += c;
            if (c == '\\' && i + 1 < text.size()) out += text[++i];
            else if (c == '"') inString = false;
            ++i;
            continue;
        }
        if (c == '"') inString = true;
        if (c != '-' && !std::isdigit(static_cast<unsigned char>(c))) {
            out += c;
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && (std::isdigit(static_cast<unsigned char>(text[end])) ||
                                     std::strchr("+-.eE", text[end]) != nullptr))
            ++end;
        const std::string token = text.substr(i, end - i);
        char* parsed = nullptr;
        const double value = std::strtod(token.c_str(), &parsed);
        const bool whole = parsed == token.c_str() + token.size();
        out += whole && std::isinf(value) ? "\"" + token + "\"" : token;
        i = end;
    }
    return out;
}

/// Opens a fresh temp file at `temp`, never through a link and never one
/// that is already there. A leftover of our own pid (a save cut short) is
/// removed and the open tried once more.
int openTempFile(const fs::path& temp) {
    constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::open(temp.c_str(), kFlags, 0600);
    if (fd < 0 && errno == EEXIST && ::unlink(temp.c_str()) == 0) fd = ::open(temp.c_str(), kFlags, 0600);
    return fd;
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
    OptionJson json = OptionJson::parse(quoteOverflowingNumbers(text.str()), nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded()) return damaged(file, "not JSON");
    if (!json.is_object()) return damaged(file, "not a JSON object");

    OptionsFileRead r;
    r.options = optionsFromJson(json, r.problems);
    r.notes = notesFromJson(json, r.problems);
    r.status = r.problems.empty() ? OptionsFileStatus::Loaded : OptionsFileStatus::Repaired;
    for (const std::string& p : r.problems) Log::write("Options: " + p + "; using its default");
    return r;
}

int removeStaleTempFiles(const fs::path& file) {
    const fs::path target = followLinks(file);
    const fs::path dir = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    const std::string prefix = tempPrefix(target);
    int removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        // Our own names only, and only plain files: a link or a folder of that
        // name is not something a save of ours left.
        if (!isTempName(it->path().filename().string(), prefix) || !fs::is_regular_file(it->symlink_status(typeError)))
            continue;
        if (::unlink(it->path().c_str()) == 0) ++removed;
    }
    if (removed > 0)
        Log::write("Options: removed " + std::to_string(removed) + " unfinished save" + (removed == 1 ? "" : "s") +
                   " left beside " + target.string());
    return removed;
}

std::optional<std::string> writeOptionsFile(const fs::path& file, const GameOptions& options,
                                            const OptionsNotes& notes) {
    if (!file.parent_path().empty()) {
        settings::DirResult d = settings::ensureDirectory(file.parent_path());
        if (!d.ok) return d.error;
    }
    const fs::path target = followLinks(file);
    const fs::path dir = target.parent_path();
    // A new file is the player's alone; an existing one keeps its permissions.
    struct stat existing {};
    const mode_t mode = ::stat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode) ? existing.st_mode & 07777 : 0600;

    OptionJson json = optionsToJson(options);
    json[kSeen][kControlsHint] = notes.controlsHintSeen;
    const std::string text = json.dump(2) + "\n";
    const fs::path temp = dir / (tempPrefix(target) + std::to_string(::getpid()));
    int fd = openTempFile(temp);
    if (fd < 0) return systemError("open");
    auto fail = [&](const char* step) {
        std::string why = systemError(step);
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        return why;
    };
    if (::fchmod(fd, mode) != 0) return fail("chmod");
    if (!writeAll(fd, text)) return fail("write");
    if (::fsync(fd) != 0) return fail("fsync");
    const int closing = fd;
    fd = -1;
    if (::close(closing) != 0) return fail("close");
    if (::rename(temp.c_str(), target.c_str()) != 0) return fail("rename");
    // The rename is durable only once the directory entry is on disk.
    if (!syncDirectory(dir.empty() ? fs::path(".") : dir)) return systemError("fsync of the directory");
    return std::nullopt;
}

}  // namespace sr::game
