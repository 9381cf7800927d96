#pragma once
// Loading: the loading screen ("LoadingScene") every screen change passes
// through.
//
// A leaving screen writes its target into `SceneName` and loads
// "LoadingScene" (`GoTo`). The screen fills its bar for 5 real seconds (an
// unscaled tween, so a time scale of 0 does not hold it up), meanwhile shows
// the between-screens banner and at most one interstitial once the player
// has started a hunt ("SHOW_ADS" is "TRUE"), then hides the banner and opens
// the target. It has no controls and cannot be left early; nothing waits for
// an ad to close. Under the title it shows one of its tips, the next one
// each time.

#include <cstddef>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Graphic.h"
#include "run/RunState.h"
#include "run/SceneHandOff.h"

namespace sr::game {

class Loading : public ComponentOf<Loading> {
public:
    static constexpr float kBarSeconds = 5.0f;          ///< real seconds
    static constexpr float kInterstitialMinSeconds = 1.0f;   ///< game seconds, inclusive
    static constexpr float kInterstitialMaxSeconds = 2.5f;   ///< game seconds, inclusive

    /// The scene to open next (the run's hand-off, under its own name for the console).
    static inline std::string& SceneName = RunState::current().sceneName;

    // --- editor values ------------------------------------------------------------
    Ref<ui::Image> progressFill;            ///< the bar (horizontal fill 0..1)
    Ref<ui::Text> txt_tip;                  ///< the tip line under the title
    std::vector<std::string> tips;          ///< the tips of the mode in use; shown in turn

    /// Loading screens shown with tips in this run: each shows the next tip,
    /// so no random draw is spent on them (the interstitial's wait keeps its own).
    static inline std::size_t& tipsShown = RunState::current().tipsShown;

    /// The hand-off every leaving screen uses: write the target, load the loading screen.
    static void GoTo(const std::string& target) { SceneHandOff::GoTo(target); }

    void onStart() override;

private:
    void showTip();
    /// A random wait of 1 to 2.5 game seconds, then one interstitial if ads are on.
    Sequence ShowInterstitial();
    Sequence FillWithoutBar();
    void OpenTarget();
};

}  // namespace sr::game
