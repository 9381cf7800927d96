#pragma once
// TrophyScreen: the trophy book's screen, a modal panel on the main menu
// opened by its Trophies button (content/scenes/TrophyContent.cpp builds it).
//
// Two pages behind two tabs. Animals: one row per species of the species
// table, in its order: kills, best placement, best score, longest shot ("-"
// for a species never taken). Levels: one card per level: its stars (filled
// and hollow, so they read without colour) and the fastest completion, or
// "not yet". Back (Click_Back, also Esc and the gamepad's B) closes it.
// Every control plays the click first. The texts are written from the run's
// book (TrophyStore) when the screen opens and whenever the book changes.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Graphic.h"
#include "trophies/TrophyBook.h"

namespace sr::game {

class TrophyScreen : public ComponentOf<TrophyScreen> {
public:
    static constexpr int kPageCount = 2;   ///< Animals, Levels

    // --- editor values (content) -------------------------------------------------------
    Ref<SceneObject> Panel_Trophies;               ///< the modal panel (hidden until opened)
    std::vector<Ref<SceneObject>> pages;           ///< Animals, Levels
    std::vector<Ref<ui::Image>> tabs;              ///< the tab buttons' faces, in the same order
    /// Per species of the table, in its order: kills, placement, score, longest shot.
    std::vector<Ref<ui::Text>> txt_kills, txt_placement, txt_score, txt_longest;
    /// Per level, 1..41 at index 0..40: its stars and its fastest time.
    std::vector<Ref<ui::Text>> txt_stars, txt_fastest;
    Ref<ui::Text> txt_summary;                     ///< "23 kills - 12 levels - 31 stars"

    // --- state ---------------------------------------------------------------------------
    int page = 0;

    // --- the screen's buttons --------------------------------------------------------------
    void Click_Trophies();              ///< opens the screen (the main menu's Trophies button)
    void Click_Back();                  ///< closes it
    void Click_TrophyPage(int pageIndex);

    bool isOpen() const;
    /// Rewrites every text from the run's book (an empty book when none is installed).
    void refresh();

    void onUpdate() override;

private:
    void click() const;
    void showPage(int pageIndex);
    std::uint64_t shownRevision_ = ~0ull;
};

// What the screen writes, for a book entry (also for tests).
/// "Heart-lungs", "Head", "Body", "Leg"; "-" when unknown.
std::string placementText(const std::string& zone);
/// "42.5 m"; "-" for no shot.
std::string metresText(float metres);
/// "0:43.25" (minutes, seconds to the hundredth); "not yet" for a level never completed.
std::string fastestText(const LevelTrophies* level);
/// Filled then hollow stars out of three: "★★☆".
std::string starsText(std::int32_t stars);

}  // namespace sr::game
