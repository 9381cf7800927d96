// What the screens ask of advertising: a rewarded video, an interstitial, the
// banner between screens. Each offer walks the networks in their order and
// the first one ready shows; asking a network may start its load when it
// holds none (the primary does), so the next offer may find it ready. The
// order of the asking is what `ads state` lists as requests.
#include <array>

#include "ads/HalvornAds.h"
#include "ads/PrimaryAdNetwork.h"
#include "ads/SecondaryAdNetwork.h"

namespace sr::game {

namespace {

const PrimaryAdNetwork kPrimaryNetwork;
const SecondaryAdNetwork kSecondaryNetwork;
/// Most preferred first. A further network is one more entry here.
const std::array<const AdNetwork*, 2> kNetworksInOrder{&kPrimaryNetwork, &kSecondaryNetwork};

using Readiness = bool (AdNetwork::*)(HalvornAds&) const;
using Show = void (AdNetwork::*)(HalvornAds&) const;

/// Shows through the first network that answers ready; later ones are not asked.
bool showFirstReady(HalvornAds& ads, Readiness isReady, Show show) {
    for (const AdNetwork* network : HalvornAds::networksInOrder()) {
        if ((network->*isReady)(ads)) {
            (network->*show)(ads);
            return true;
        }
    }
    return false;
}

}  // namespace

std::span<const AdNetwork* const> HalvornAds::networksInOrder() { return kNetworksInOrder; }

bool HalvornAds::ShowRewardedVideo() {
    return showFirstReady(*this, &AdNetwork::isRewardedReady, &AdNetwork::showRewarded);
}

bool HalvornAds::ShowInterstitial() {
    return showFirstReady(*this, &AdNetwork::isInterstitialReady, &AdNetwork::showInterstitial);
}

void HalvornAds::ShowLoadingBanner() {
    for (const AdNetwork* network : networksInOrder()) {
        if (network->showLoadingBanner(*this)) return;
    }
}

void HalvornAds::HideLoadingBanner() {
    for (const AdNetwork* network : networksInOrder()) network->hideLoadingBanner(*this);
}

}  // namespace sr::game
