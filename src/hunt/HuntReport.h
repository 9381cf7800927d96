#pragma once
// HuntReport: Hunter mode's account of a completed hunt, in two cards
// beside the completed panel's window: KILLS (each counted kill's species,
// zone, range and score, then the hunt's score) and STARS (each star,
// earned or not, and why; then the rule in one line). In Classic the cards
// stay hidden and the completed panel is as it always was.
//
// The hunt controller hands it the hunt at completion (Gameplay::showStars);
// it keeps nothing else. Main thread only.

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Graphic.h"
#include "run/HuntScore.h"
#include "run/RunState.h"

namespace sr::game {

class HuntReport : public ComponentOf<HuntReport> {
public:
    static inline HuntReport*& instance = RunState::current().slot<HuntReport*>();   // run state
    /// The rule as the STARS card and docs/hunt.md state it.
    static constexpr const char* kRule =
        "One star for the level, one for placement (zone points average 70: heart-lungs 100, head 70, body 40, "
        "leg 10), one for a quarter of the time and bullets left, once placed.";

    // --- editor values --------------------------------------------------------------------
    Ref<SceneObject> killsCard;
    Ref<SceneObject> starsCard;
    /// One row per kill shown, top down: the species (the last row says how
    /// many more when they do not fit), its score, and the zone and range under them.
    std::vector<Ref<ui::Text>> killLines;
    std::vector<Ref<ui::Text>> killScores;
    std::vector<Ref<ui::Text>> killDetails;
    Ref<ui::Text> txt_total;
    std::vector<Ref<ui::Text>> starLines;   ///< done, placement, to spare
    Ref<ui::Text> txt_rule;

    /// Fills and shows both cards for a completed hunt.
    void show(const HuntOutcome& outcome, const HunterStars& stars);

    /// "Giraffe · leg · 33 m · 27".
    static std::string killLine(const KillRecord& kill);
    /// "leg · 33 m".
    static std::string killDetail(const KillRecord& kill);
    /// The three stars' lines: "★ Level done", "☆ Placement: zone points 40 (70 wanted)", …
    static std::vector<std::string> starReasons(const HuntOutcome& outcome, const HunterStars& stars);

    void onCreate() override;
    void onDestroy() override;
};

}  // namespace sr::game
