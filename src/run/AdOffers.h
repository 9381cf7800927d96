#pragma once
// AdOffers: what the screens ask of advertising, with no network named. The
// ad manager (ads/) answers: it tries its networks in their order and falls
// back from one to the next by itself, so a caller never chooses one.

#include "platform/core/Event.h"

namespace sr::game {

class AdOffers {
public:
    virtual ~AdOffers() = default;

    /// Shows the first rewarded video that is ready; false when none is (asking
    /// a network that has none also starts its load).
    virtual bool ShowRewardedVideo() = 0;
    /// Shows the first interstitial that is ready; false when none is.
    virtual bool ShowInterstitial() = 0;
    /// The banner between screens (300×250 at the top) and its hiding.
    virtual void ShowLoadingBanner() = 0;
    virtual void HideLoadingBanner() = 0;
    /// Raised on the main thread once per earned reward, whichever network paid it.
    virtual Event<>& RewardEarned() = 0;
};

}  // namespace sr::game
