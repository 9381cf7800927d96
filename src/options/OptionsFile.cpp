/*
 * Turns the options file into option values plus the player's notes, and back into text. A read
 * fetches the text, quotes oversized numbers, parses, then takes options and notes from the same
 * JSON object, both adding their complaints to one list. Trouble before there is a JSON object
 * gives up the whole file through damaged(); trouble after that costs single values. A save merges
 * both parts into one object and leaves the disk work to the settings layer.
 */
#include "options/OptionsFile.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "options/OptionTable.h"
#include "platform/core/Log.h"
#include "platform/settings/SafeFile.h"

namespace sr::game {
namespace {

namespace fs = std::filesystem;

/// JSON numbers too large for a double ("1e400") make the whole text
/// unparsable, which would cost every other value. Such a number is quoted
/// here, so the reader sees one bad value and keeps the rest.
std::string quoteOverflowingNumbers(const std::string& text) {
    // One pass that tracks whether it is inside a JSON string, since digits there are text and
    // must stay as they are. Outside strings -1e400 comes out quoted, while 0.5 and 1e-400 pass
    // unchanged because strtod does not return infinity for them.
    std::string out;
    out.reserve(text.size());
    bool inString = false;
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (inString) {
            out += c;
            // The character after a backslash is copied along with it, so an escaped quote does
            // not end the string early.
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
        // strtod must use up the whole token: a malformed run such as 1e400-2 is passed on
        // unquoted and left for the parser to reject.
        const bool whole = parsed == token.c_str() + token.size();
        out += whole && std::isinf(value) ? "\"" + token + "\"" : token;
        i = end;
    }
    return out;
}

// Options and notes keep their default-constructed values here. The move comes before the log line
// so that the line can give the new name; if the move fails, movedTo is empty and that part is
// left out.
OptionsFileRead damaged(const fs::path& file, const std::string& why) {
    OptionsFileRead r;
    r.status = OptionsFileStatus::Damaged;
    r.problems.push_back(why);
    r.movedTo = settings::moveAsideDamaged(file);
    std::string line = "Options: " + file.string() + " is damaged (" + why + "); using the defaults";
    if (!r.movedTo.empty()) line += ", the file is kept as " + r.movedTo.filename().string();
    Log::write(line);
    return r;
}

constexpr const char* kSeen = "seen";
constexpr const char* kControlsHint = "controlsHint";

// A file without this section is no problem: the notes stay at their defaults. A wrong type is
// reported and leaves the flag false.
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
    // An empty or relative XDG_CONFIG_HOME is passed over. With HOME unset or empty too, the
    // folder is taken relative to the working directory.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "savanna-rider";
    const char* home = std::getenv("HOME");
    return fs::path(home && *home ? home : ".") / ".config/savanna-rider";
}

OptionsFileRead readOptionsFile(const fs::path& file) {
    const settings::SmallFileRead text = settings::readSmallFile(file);
    if (text.missing) return {};  // a first run
    if (!text.damage.empty()) return damaged(file, text.damage);
    // With exceptions off, a syntax error yields a discarded value instead of a throw, so that is
    // tested before anything else is asked of json.
    OptionJson json = OptionJson::parse(quoteOverflowingNumbers(text.text), nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded()) return damaged(file, "not JSON");
    if (!json.is_object()) return damaged(file, "not a JSON object");

    OptionsFileRead r;
    r.options = optionsFromJson(json, r.problems);
    r.notes = notesFromJson(json, r.problems);
    // The list is shared, so a bad note alone is enough to make the status Repaired.
    r.status = r.problems.empty() ? OptionsFileStatus::Loaded : OptionsFileStatus::Repaired;
    for (const std::string& p : r.problems) Log::write("Options: " + p + "; using its default");
    return r;
}

int removeStaleTempFiles(const fs::path& file) {
    const int removed = settings::removeStaleTempFiles(file);
    if (removed > 0)
        Log::write("Options: removed " + std::to_string(removed) + " unfinished save" + (removed == 1 ? "" : "s") +
                   " left beside " + settings::saveTarget(file, true).string());
    return removed;
}

std::optional<std::string> writeOptionsFile(const fs::path& file, const GameOptions& options,
                                            const OptionsNotes& notes) {
    OptionJson json = optionsToJson(options);
    // The whole file is rewritten each time, so a caller that omits the notes stores the hint as
    // not seen.
    json[kSeen][kControlsHint] = notes.controlsHintSeen;
    // A player who keeps options.json as a link to a file inside its own
    // folder keeps the link: saves go to what it points at. A link that
    // leads out of the folder, or to nothing, is replaced, never followed.
    return settings::writeFileAtomically(file, json.dump(2) + "\n", {.keepLink = true, .playersOwnMode = true});
}

}  // namespace sr::game
