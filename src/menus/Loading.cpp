#include "menus/Loading.h"

#include "menus/LoadingAds.h"
#include "menus/SceneNames.h"
#include "menus/StoredKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/settings/PrefsStore.h"
#include "platform/tween/Tween.h"

namespace sr::game {
namespace {

bool adsEnabled() { return keys::isSet(Prefs::get().getString(keys::kShowAds, keys::kFlagDefault)); }

}  // namespace

void Loading::GoTo(const std::string& target) {
    SceneName = target;
    Engine::current().loadScene(scenes::kLoading);
}

void Loading::onStart() {
    if (adsEnabled()) loading_ads::showBanner();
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

Sequence Loading::ShowInterstitial() {
    co_await waitSeconds(Random::range(kInterstitialMinSeconds, kInterstitialMaxSeconds));
    if (!adsEnabled()) co_return;
    if (loading_ads::isPrimaryInterstitialLoaded()) {
        loading_ads::showPrimaryInterstitial();
        co_return;
    }
    if (loading_ads::isSecondaryInterstitialLoaded()) loading_ads::showSecondaryInterstitial();
}

Sequence Loading::FillWithoutBar() {
    co_await waitRealtime(kBarSeconds);
    OpenTarget();
}

void Loading::OpenTarget() {
    loading_ads::hideBannerIfAny();
    Engine::current().loadScene(SceneName);
}

}  // namespace sr::game
