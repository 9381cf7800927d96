/*
 * Turns a finished hunt into the text of two result cards. show() is the way in: it fills the kill
 * rows, the total, the star lines and the rule, and only then activates the cards. The wording
 * comes from static helpers that read nothing but their arguments. Every text goes through
 * setLine, which skips a missing widget and hides an empty one.
 */
#include "hunt/HuntReport.h"

#include <cmath>
#include <cstdio>

#include "run/ShotZone.h"

namespace sr::game {
namespace {

constexpr const char* kEarned = "\u2605 ";
constexpr const char* kNotEarned = "\u2606 ";

void setLine(const Ref<ui::Text>& line, const std::string& text) {
    if (ui::Text* t = line.get()) {
        t->text = text;
        t->object().setActive(!text.empty());
    }
}

/// "0:31" from seconds, rounded up as the clock shows them.
std::string clockOf(float seconds) {
    // Rounding up comes before the split into minutes, so 59.2 s becomes 60 and reads "1:00",
    // never "0:60". Negative time reads "0:00".
    const int s = static_cast<int>(std::ceil(std::max(0.0f, seconds)));
    char out[16];
    std::snprintf(out, sizeof out, "%d:%02d", s / 60, s % 60);
    return out;
}

std::string bulletsOf(int n) { return std::to_string(n) + (n == 1 ? " bullet" : " bullets"); }

}  // namespace

void HuntReport::onCreate() { instance = this; }

void HuntReport::onDestroy() {
    // Clears the pointer only if it is still this one's, so a report created before this one went
    // keeps its place.
    if (instance == this) instance = nullptr;
}

std::string HuntReport::killLine(const KillRecord& kill) {
    char out[160];
    // The temporary string from zoneName lives until the call ends, so its c_str() holds; text
    // past the buffer is cut off.
    std::snprintf(out, sizeof out, "%s \u00B7 %s \u00B7 %d m \u00B7 %d", kill.species.c_str(),
                  std::string(zoneName(kill.zone)).c_str(), static_cast<int>(std::lround(kill.distanceMetres)),
                  kill.score);
    return out;
}

std::string HuntReport::killDetail(const KillRecord& kill) {
    return std::string(zoneName(kill.zone)) + " \u00B7 " + std::to_string(std::lround(kill.distanceMetres)) + " m";
}

std::vector<std::string> HuntReport::starReasons(const HuntOutcome& o, const HunterStars& s) {
    std::vector<std::string> lines;
    lines.push_back(std::string(s.done ? kEarned : kNotEarned) + "Level done");
    lines.push_back(std::string(s.placement ? kEarned : kNotEarned) + "Placement: zone points " +
                    std::to_string(s.averageZonePoints) + " (" + std::to_string(kHunterPlacementAverage) + " wanted)");
    std::string spare = std::string(s.spare ? kEarned : kNotEarned) + "To spare: ";
    if (s.spare) {
        spare += clockOf(o.secondsLeft) + " and " + bulletsOf(o.bulletsLeft) + " left";
    } else if (!s.placement) {
        // Without placement the time and bullets left don't matter, so no figures are given.
        spare += "only with the placement star";
    } else {
        // A quarter of the allowance, rounded up: 10 bullets give 13 / 4 = 3.
        const int bullets = (std::max(o.bulletAllowance, 0) + 3) / 4;
        spare += clockOf(o.levelSeconds / 4.0f) + " and " + bulletsOf(bullets) + " wanted (" + clockOf(o.secondsLeft) +
                 ", " + std::to_string(o.bulletsLeft) + " left)";
    }
    lines.push_back(spare);
    return lines;
}

void HuntReport::show(const HuntOutcome& outcome, const HunterStars& stars) {
    const std::size_t shown = killLines.size();
    const std::size_t kills = outcome.kills.size();
    for (std::size_t i = 0; i < shown; ++i) {
        std::string name, score, detail;
        // With 5 rows and 8 kills, rows 0 to 3 show kills and the last says 4 more (8 - 4), as it
        // gives up its own kill too.
        if (i + 1 == shown && kills > shown) {
            name = "\u2026 and " + std::to_string(kills - i) + " more";
        } else if (i < kills) {
            name = outcome.kills[i].species;
            score = std::to_string(outcome.kills[i].score);
            detail = killDetail(outcome.kills[i]);
        }
        // Rows past the last kill get empty strings, which hides them.
        setLine(killLines[i], name);
        if (i < killScores.size()) setLine(killScores[i], score);
        if (i < killDetails.size()) setLine(killDetails[i], detail);
    }
    setLine(txt_total, "Score " + std::to_string(huntScore(outcome.kills)));
    const std::vector<std::string> reasons = starReasons(outcome, stars);
    for (std::size_t i = 0; i < starLines.size() && i < reasons.size(); ++i) setLine(starLines[i], reasons[i]);
    setLine(txt_rule, kRule);
    if (SceneObject* card = killsCard.get()) card->setActive(true);
    if (SceneObject* card = starsCard.get()) card->setActive(true);
}

}  // namespace sr::game
