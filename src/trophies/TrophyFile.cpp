/*
 * Loads and saves the trophy book, turning trouble on reading into a status the caller can
 * inspect. readTrophyFile first settles a missing file, then damage to the whole file, then single
 * bad entries. Whole-file damage goes through damaged(), which moves the file aside and returns an
 * empty book; bad entries are only logged. Reading does not write a repaired book back.
 */
#include "trophies/TrophyFile.h"

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/settings/SafeFile.h"

namespace sr::game {
namespace {

namespace fs = std::filesystem;

TrophyFileRead damaged(const fs::path& file, const std::string& why) {
    TrophyFileRead r;
    r.status = TrophyFileStatus::Damaged;
    r.problems.push_back(why);
    // Done before the log line is built, because the line gives the new name only if there is one.
    r.movedTo = settings::moveAsideDamaged(file);
    std::string line = "Trophies: " + file.string() + " is damaged (" + why + "); starting an empty book";
    if (!r.movedTo.empty()) line += ", the file is kept as " + r.movedTo.filename().string();
    Log::write(line);
    return r;
}

}  // namespace

fs::path trophyFileBeside(const fs::path& optionsFile) { return optionsFile.parent_path() / kTrophyFileName; }

TrophyFileRead readTrophyFile(const fs::path& file) {
    const settings::SmallFileRead text = settings::readSmallFile(file);
    if (text.missing) {
        // A link that leads nowhere is no book, but it is the player's: keep it aside.
        std::error_code ec;
        if (fs::is_symlink(fs::symlink_status(file, ec))) return damaged(file, "a link to nothing");
        return {};  // a first run
    }
    if (!text.damage.empty()) return damaged(file, text.damage);
    // With exceptions off, a syntax error comes back as a discarded value, which the next line
    // tests.
    TrophyJson json = TrophyJson::parse(text.text, nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded()) return damaged(file, "not JSON");
    if (!json.is_object()) return damaged(file, "not a JSON object");

    TrophyFileRead r;
    r.book = trophiesFromJson(json, r.problems);
    r.status = r.problems.empty() ? TrophyFileStatus::Loaded : TrophyFileStatus::Repaired;
    for (const std::string& p : r.problems) Log::write("Trophies: " + p + "; left out");
    return r;
}

std::optional<std::string> writeTrophyFile(const fs::path& file, const TrophyBook& book) {
    return settings::writeFileAtomically(file, trophiesToJson(book).dump(2) + "\n");
}

}  // namespace sr::game
