/*
 * Fills the trophy panel from the run's book and handles its buttons. refresh() writes the texts
 * by index: species row i for table entry i, level n at index n - 1. It also notes the store's
 * revision, and onUpdate() compares that number while the panel is open to learn when the texts
 * are out of date. Page changes only switch objects and tab colours, since refresh() fills both
 * pages at once.
 */
#include "trophies/TrophyScreen.h"

#include <cmath>
#include <cstdio>

#include "run/LevelCatalogue.h"
#include "run/RunServices.h"
#include "run/SpeciesTable.h"
#include "trophies/TrophyStore.h"

namespace sr::game {
namespace {

// The tab faces as the options screen has them: the shown page's in gold, the other in brown.
constexpr glm::vec4 kTabShown{1.0f, 0.784f, 0.239f, 1.0f};
constexpr glm::vec4 kTabOther{0.549f, 0.353f, 0.169f, 1.0f};
constexpr std::int32_t kMaxStars = 3;

// Returns a reference, so the stand-by empty book is static and outlives the call.
const TrophyBook& runBook() {
    static const TrophyBook empty;
    const TrophyStore* store = TrophyStore::current();
    return store ? store->book() : empty;
}

// Skips an unset widget and leaves an equal text untouched.
void setText(const Ref<ui::Text>& widget, const std::string& text) {
    if (ui::Text* t = widget.get(); t && t->text != text) t->text = text;
}

// An index past the end gives an empty Ref, which setText skips, so a scene may hold fewer widgets
// than the table has rows.
const Ref<ui::Text>& at(const std::vector<Ref<ui::Text>>& texts, std::size_t i) {
    static const Ref<ui::Text> none;
    return i < texts.size() ? texts[i] : none;
}

std::string summaryText(const TrophyBook& book) {
    // Wider than the stored counts, since adding several of them could pass 32 bits.
    long long kills = 0, stars = 0;
    for (const auto& [name, s] : book.species) kills += s.kills;
    for (const auto& [level, l] : book.levels) stars += l.stars;
    auto plural = [](long long n, const char* one, const char* many) {
        return std::to_string(n) + " " + (n == 1 ? one : many);
    };
    // The number of entries serves as the number of completed levels, because both addFinish and
    // the file reader keep only levels with at least one completion.
    return plural(kills, "kill", "kills") + "  -  " + plural(static_cast<long long>(book.levels.size()), "level", "levels") +
           " completed  -  " + plural(stars, "star", "stars");
}

}  // namespace

// [SECTION] Texts ----------------------------------------------------------------------------

std::string placementText(const std::string& zone) {
    if (zone == "heart-lungs") return "Heart-lungs";
    if (zone == "head") return "Head";
    if (zone == "body") return "Body";
    if (zone == "leg") return "Leg";
    return "-";
}

std::string metresText(float metres) {
    // Written as a negation so that NaN also gives "-".
    if (!(metres > 0.0f)) return "-";
    char out[32];
    std::snprintf(out, sizeof out, "%.1f m", static_cast<double>(metres));
    return out;
}

std::string fastestText(const LevelTrophies* level) {
    if (!level || level->completions == 0) return "not yet";
    // Rounded before the split into minutes: 59.999 becomes 60.00 and reads "1:00.00", where
    // rounding later would print "0:60.00".
    const double seconds = std::round(static_cast<double>(level->fastestSeconds) * 100.0) / 100.0;
    const int minutes = static_cast<int>(seconds / 60.0);
    char out[32];
    // The width of five includes the point, so 63.5 seconds reads "1:03.50".
    std::snprintf(out, sizeof out, "%d:%05.2f", minutes, seconds - minutes * 60.0);
    return out;
}

std::string starsText(std::int32_t stars) {
    std::string out;
    // Runs over a fixed three places, so a count outside 0 to 3 still gives three stars.
    for (std::int32_t i = 0; i < kMaxStars; ++i) out += i < stars ? "\u2605" : "\u2606";
    return out;
}

// [SECTION] The screen ------------------------------------------------------------------------

void TrophyScreen::click() const {
    if (SoundCues* sound = RunServices::sound) sound->Play_BtnClick();
}

bool TrophyScreen::isOpen() const { return Panel_Trophies && Panel_Trophies->activeSelf(); }

void TrophyScreen::Click_Trophies() {
    click();
    if (SceneObject* panel = Panel_Trophies.get()) panel->setActive(true);
    // Uses the remembered page, so the screen reopens where it was left.
    showPage(page);
    refresh();
}

void TrophyScreen::Click_Back() {
    click();
    if (SceneObject* panel = Panel_Trophies.get()) panel->setActive(false);
}

void TrophyScreen::Click_TrophyPage(int pageIndex) {
    click();
    showPage(pageIndex);
}

void TrophyScreen::showPage(int pageIndex) {
    // Leaves before `page` changes, so a bad index keeps the current page; Click_TrophyPage has
    // already played its click by then.
    if (pageIndex < 0 || pageIndex >= kPageCount) return;
    page = pageIndex;
    for (std::size_t i = 0; i < pages.size(); ++i)
        if (SceneObject* p = pages[i].get()) p->setActive(static_cast<int>(i) == page);
    for (std::size_t i = 0; i < tabs.size(); ++i)
        if (ui::Image* face = tabs[i].get()) face->color = static_cast<int>(i) == page ? kTabShown : kTabOther;
}

void TrophyScreen::refresh() {
    const TrophyBook& book = runBook();
    const TrophyStore* store = TrophyStore::current();
    // Without a store this is 0, and onUpdate() must use the same fallback or it would refresh on
    // every update.
    shownRevision_ = store ? store->revision() : 0;
    for (std::size_t i = 0; i < kSpeciesTable.size(); ++i) {
        auto it = book.species.find(kSpeciesTable[i].name);
        const SpeciesTrophies none;
        const SpeciesTrophies& s = it != book.species.end() ? it->second : none;
        setText(at(txt_kills, i), std::to_string(s.kills));
        setText(at(txt_placement, i), placementText(s.bestZone));
        // A best score of 0 shows as "-", even when there are kills.
        setText(at(txt_score, i), s.kills > 0 && s.bestScore > 0 ? std::to_string(s.bestScore) : "-");
        setText(at(txt_longest, i), metresText(s.longestShotMetres));
    }
    for (int level = 1; level <= kLevelCount; ++level) {
        auto it = book.levels.find(level);
        const LevelTrophies* l = it != book.levels.end() ? &it->second : nullptr;
        const auto i = static_cast<std::size_t>(level - 1);
        setText(at(txt_stars, i), starsText(l ? l->stars : 0));
        setText(at(txt_fastest, i), fastestText(l));
    }
    setText(txt_summary, summaryText(book));
}

void TrophyScreen::onUpdate() {
    // Changes made while the panel is closed need no work here, as Click_Trophies refreshes on
    // opening.
    if (!isOpen()) return;
    const TrophyStore* store = TrophyStore::current();
    if ((store ? store->revision() : 0) != shownRevision_) refresh();
}

}  // namespace sr::game
