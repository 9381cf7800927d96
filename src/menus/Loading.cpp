/*
 * Two timelines start together here: a random wait in game time that may show an interstitial, and
 * a five-second fill in real time. Only the fill, or the plain wait that replaces it when there is
 * no bar, ends in OpenTarget, so the ads never decide when the target scene loads.
 */
#include "menus/Loading.h"

#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/settings/PrefsStore.h"
#include "platform/tween/Tween.h"
#include "run/RunServices.h"
#include "run/SceneNames.h"
#include "run/StoredKeys.h"

namespace sr::game {
namespace {

bool adsEnabled() { return keys::isSet(Prefs::get().getString(keys::kShowAds, keys::kFlagDefault)); }

}  // namespace

void Loading::onStart() {
    showTip();
    if (adsEnabled() && RunServices::ads) RunServices::ads->ShowLoadingBanner();
    startSequence(ShowInterstitial());
    if (ui::Image* bar = progressFill.get()) {
        tween::fill(*bar, 1.0f, kBarSeconds)
            .ease(tween::Ease::Linear)
            .realtime()
            .owner(this)
            .onComplete([this] { OpenTarget(); });
    } else {
        startSequence(FillWithoutBar());  // a scene without its bar still hands over on time
    }
}

void Loading::showTip() {
    ui::Text* tip = txt_tip.get();
    if (!tip || tips.empty()) return;
    // The count outlives the screen and wraps here: with 3 tips, counts 0, 1, 2, 3 pick entries 0,
    // 1, 2, 0.
    tip->text = tips[tipsShown % tips.size()];
    ++tipsShown;
}

Sequence Loading::ShowInterstitial() {
    co_await waitSeconds(Random::range(kInterstitialMinSeconds, kInterstitialMaxSeconds));
    // Checked after the wait, so the flag's value at that moment decides.
    if (!adsEnabled()) co_return;
    if (AdOffers* ads = RunServices::ads) ads->ShowInterstitial();  // the first network with one ready
}

Sequence Loading::FillWithoutBar() {
    co_await waitRealtime(kBarSeconds);
    OpenTarget();
}

void Loading::OpenTarget() {
    if (AdOffers* ads = RunServices::ads) ads->HideLoadingBanner();
    Engine::current().loadScene(SceneName);
}

}  // namespace sr::game
