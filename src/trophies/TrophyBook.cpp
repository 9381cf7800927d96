/*
 * Holds the rules of the trophy records and carries the book to and from JSON. Kills and finishes
 * come in through addKill and addFinish, which limit and round each value and keep the better one.
 * trophiesToJson writes the result; trophiesFromJson rebuilds it, checking each entry with an
 * EntryReader and gathering complaints in a list while it reads on. The rules and the reader share
 * the same limits, so a change to one of these constants moves both together.
 */
#include "trophies/TrophyBook.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "run/LevelCatalogue.h"
#include "run/SpeciesTable.h"

namespace sr::game {
namespace {

constexpr int kFileVersion = 1;
constexpr std::int32_t kMaxStars = 3;
// Counts stop here instead of growing further; see plusOne.
constexpr std::int32_t kMaxCount = std::numeric_limits<std::int32_t>::max();
/// No shot or hunt is longer; a bigger number in the file is damage, not a record.
constexpr double kMaxMetres = 100000.0;
// About 115 days. It is also the time stored for a finish whose clock value is unusable.
constexpr double kMaxSeconds = 1.0e7;

constexpr const char* kSpecies = "species";
constexpr const char* kLevels = "levels";

// Stops at the maximum, because signed overflow is undefined and a negative count would be refused
// on reading.
std::int32_t plusOne(std::int32_t n) { return n == kMaxCount ? n : n + 1; }

// Zero passes; NaN, the infinities and negative values do not.
bool validFloat(float v) { return std::isfinite(v) && v >= 0.0f; }

// The file keeps a shot to the decimetre and a time to the hundredth of a
// second; the book rounds the same way, so a book read back equals the one written.
constexpr double kMetresStep = 0.1;
constexpr double kSecondsStep = 0.01;
// Works in double: 42.46 m is 424.6 steps, rounds to 425 and gives 42.5. The JSON takes this
// double, while roundedFloat narrows it for the book.
double rounded(float v, double step) { return std::round(static_cast<double>(v) / step) * step; }
float roundedFloat(float v, double step) { return static_cast<float>(rounded(v, step)); }

// [SECTION] Reading one value --------------------------------------------------------------

/// Reads `key` of `entry` into `out` when present and valid; names it in `problems` otherwise.
class EntryReader {
public:
    // Keeps references to the entry and the list, so a reader must not outlive them; each one here
    // lives inside a single forEachEntry callback.
    EntryReader(const TrophyJson& entry, std::string where, std::vector<std::string>& problems)
        : entry_(entry), where_(std::move(where)), problems_(problems) {}

    // Both bounds are inclusive. On a refusal `out` is left alone, so the caller's default stands.
    // A number written as 3.0 is a float to the JSON library and is refused too.
    void count(const char* key, std::int32_t& out, std::int32_t min, std::int32_t max) {
        const TrophyJson* v = find(key);
        if (!v) return;
        if (v->is_number_integer()) {
            // Read as 64 bits so the range is checked before narrowing: 3000000000 is refused
            // rather than wrapped.
            const auto n = v->get<std::int64_t>();
            if (n >= min && n <= max) {
                out = static_cast<std::int32_t>(n);
                return;
            }
        }
        bad(key, "wants a whole number from " + std::to_string(min) + " to " + std::to_string(max));
    }
    // `positive` shuts out 0, as a time needs; a shot length may be 0, meaning none yet.
    void number(const char* key, float& out, double max, bool positive) {
        const TrophyJson* v = find(key);
        if (!v) return;
        if (v->is_number()) {
            const double d = v->get<double>();
            if (std::isfinite(d) && d <= max && (positive ? d > 0.0 : d >= 0.0)) {
                out = static_cast<float>(d);  // as written: already rounded
                return;
            }
        }
        bad(key, positive ? "wants a number above 0" : "wants a number of at least 0");
    }
    void zone(const char* key, std::string& out) {
        const TrophyJson* v = find(key);
        if (!v) return;
        // The empty string ranks 0 but is accepted, since that is what a species without a known
        // zone is saved with.
        if (v->is_string() && (v->get<std::string>().empty() || zoneRank(v->get<std::string>()) > 0)) {
            out = v->get<std::string>();
            return;
        }
        bad(key, "wants \"head\", \"heart-lungs\", \"body\", \"leg\" or \"\"");
    }

private:
    // A missing key gives null, and the callers then return without a complaint, keeping the
    // default.
    const TrophyJson* find(const char* key) const {
        auto it = entry_.find(key);
        return it == entry_.end() ? nullptr : &*it;
    }
    // With where_ "levels.7" and key "stars" the line starts "levels.7.stars wants".
    void bad(const char* key, const std::string& wants) { problems_.push_back(where_ + "." + key + " " + wants); }

    const TrophyJson& entry_;
    std::string where_;
    std::vector<std::string>& problems_;
};

// Takes only the plain spelling of a number, so two keys cannot mean the same level: "7" passes,
// "07" and "+7" do not. The limit of two characters also keeps std::stoi within range.
std::optional<std::int32_t> levelNumber(const std::string& key) {
    if (key.empty() || key.size() > 2 || key[0] == '0') return std::nullopt;
    if (!std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
    const int n = std::stoi(key);
    if (n < 1 || n > kLevelCount) return std::nullopt;
    return n;
}

/// Hands each entry of the section `all` (named `section` in problems) to
/// `readEntry(key, value, where)`; a section that is no object is one problem.
template <class ReadEntry>
void forEachEntry(const TrophyJson& all, const char* section, std::vector<std::string>& problems, ReadEntry readEntry) {
    if (!all.is_object()) {
        problems.push_back(std::string(section) + " wants an object");
        return;
    }
    for (auto it = all.begin(); it != all.end(); ++it)
        readEntry(it.key(), it.value(), std::string(section) + "." + it.key());
}

void readSpecies(const TrophyJson& all, TrophyBook& book, std::vector<std::string>& problems) {
    forEachEntry(all, kSpecies, problems, [&](const std::string& name, const TrophyJson& value, const std::string& where) {
        if (name.empty() || !value.is_object()) {
            problems.push_back(where + " wants an object named by its species");
            return;
        }
        // Starts from defaults and is overwritten value by value, so an entry with a bad score
        // still keeps its kills.
        SpeciesTrophies s;
        EntryReader read(value, where, problems);
        read.count("kills", s.kills, 0, kMaxCount);
        read.zone("bestPlacement", s.bestZone);
        read.count("bestScore", s.bestScore, 0, kMaxCount);
        read.number("longestShotMetres", s.longestShotMetres, kMaxMetres, false);
        book.species[name] = s;  // a species this version lacks is kept for the version that has it
    });
}

void readLevels(const TrophyJson& all, TrophyBook& book, std::vector<std::string>& problems) {
    forEachEntry(all, kLevels, problems, [&](const std::string& name, const TrophyJson& value, const std::string& where) {
        const auto level = levelNumber(name);
        if (!level || !value.is_object()) {
            problems.push_back(where + " wants an object named by a level from 1 to " + std::to_string(kLevelCount));
            return;
        }
        LevelTrophies l;
        EntryReader read(value, where, problems);
        read.count("completions", l.completions, 1, kMaxCount);
        read.number("fastestSeconds", l.fastestSeconds, kMaxSeconds, true);
        read.count("stars", l.stars, 0, kMaxStars);
        // Both values stay 0 when absent or refused, and addFinish stores neither as 0, so such an
        // entry is dropped whole. Bad stars alone only fall back to 0. The test also catches a
        // time so small that it becomes 0 as a float.
        if (l.completions == 0 || l.fastestSeconds <= 0.0f) {
            problems.push_back(where + " is no completed level");
            return;
        }
        book.levels[*level] = l;
    });
}

TrophyJson speciesJson(const SpeciesTrophies& s) {
    return TrophyJson{{"kills", s.kills},
                      {"bestPlacement", s.bestZone},
                      {"bestScore", s.bestScore},
                      {"longestShotMetres", rounded(s.longestShotMetres, kMetresStep)}};
}

}  // namespace

// [SECTION] The rules --------------------------------------------------------------------

int zoneRank(std::string_view zone) {
    // Also serves as the test for a known zone: EntryReader::zone accepts a name that ranks above
    // 0. The match is exact, so "Head" ranks 0.
    if (zone == "heart-lungs") return 4;
    if (zone == "head") return 3;
    if (zone == "body") return 2;
    if (zone == "leg") return 1;
    return 0;
}

void TrophyBook::addKill(const TrophyKill& kill) {
    // Must come before the lookup below, which creates a missing entry; readSpecies would refuse
    // an empty name.
    if (kill.species.empty()) return;
    SpeciesTrophies& s = species[kill.species];
    s.kills = plusOne(s.kills);
    // Strictly greater, so an unknown zone, ranked 0, cannot replace anything, not even "".
    if (zoneRank(kill.zone) > zoneRank(s.bestZone)) s.bestZone = kill.zone;
    s.bestScore = std::max(s.bestScore, std::max<std::int32_t>(kill.score, 0));
    // An unusable distance is skipped on its own; the kill and its score still count.
    if (validFloat(kill.distanceMetres) && kill.distanceMetres <= kMaxMetres)
        s.longestShotMetres = std::max(s.longestShotMetres, roundedFloat(kill.distanceMetres, kMetresStep));
}

void TrophyBook::addFinish(const LevelFinish& finish) {
    // Checked before levels[] can create an entry under a number the file reader would reject.
    if (finish.level < 1 || finish.level > kLevelCount) return;
    // A hunt whose clock never ran (a kill before OK) still took some time; keep it above 0.
    const float seconds = validFloat(finish.seconds) && finish.seconds <= kMaxSeconds
                              ? std::max(roundedFloat(finish.seconds, kSecondsStep), 0.01f)
                              : static_cast<float>(kMaxSeconds);
    LevelTrophies& l = levels[finish.level];
    // The first finish must be taken as it is, since the default 0 would win every std::min. That
    // is why completions is raised only afterwards. Finishes of 43.256 and then 50 leave 43.26 and
    // 2 completions.
    l.fastestSeconds = l.completions == 0 ? seconds : std::min(l.fastestSeconds, seconds);
    l.completions = plusOne(l.completions);
    l.stars = std::max(l.stars, std::clamp<std::int32_t>(finish.stars, 0, kMaxStars));
}

// [SECTION] JSON ---------------------------------------------------------------------------

TrophyJson trophiesToJson(const TrophyBook& book) {
    TrophyJson json = TrophyJson::object();
    json["version"] = kFileVersion;
    TrophyJson species = TrophyJson::object();
    // The JSON type keeps insertion order, so this pass sets the table's order; the next adds the
    // names findSpecies does not know, in the map's order.
    for (std::string_view name : kSpeciesNames)
        if (auto it = book.species.find(name); it != book.species.end()) species[it->first] = speciesJson(it->second);
    for (const auto& [name, s] : book.species)
        if (!findSpecies(name)) species[name] = speciesJson(s);
    json[kSpecies] = std::move(species);
    TrophyJson levels = TrophyJson::object();
    // The map is keyed by number, so level 2 comes before 10, which text keys would reverse.
    for (const auto& [level, l] : book.levels)
        levels[std::to_string(level)] = TrophyJson{
            {"completions", l.completions},
            {"fastestSeconds", rounded(l.fastestSeconds, kSecondsStep)},
            {"stars", l.stars}};
    json[kLevels] = std::move(levels);
    return json;
}

// A section that is absent leaves its part of the book empty and is not reported as a problem.
TrophyBook trophiesFromJson(const TrophyJson& json, std::vector<std::string>& problems) {
    TrophyBook book;
    if (auto it = json.find(kSpecies); it != json.end()) readSpecies(*it, book, problems);
    if (auto it = json.find(kLevels); it != json.end()) readLevels(*it, book, problems);
    return book;
}

}  // namespace sr::game
