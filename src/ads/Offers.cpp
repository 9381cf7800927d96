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

/// Most preferred first. A further network is one more entry here (its
/// adapter, and its simulation for the offline run; docs/ads.md).
const std::array<AdNetworkEntry, 2> kNetworksInOrder{{
    {.name = "primary", .makeAdapter = &makeAdapter<PrimaryAdNetwork>},
    {.name = "secondary", .makeAdapter = &makeAdapter<SecondaryAdNetwork>},
}};

using Readiness = bool (AdNetwork::*)(HalvornAds&);
using Show = void (AdNetwork::*)(HalvornAds&);

/// Shows through the first network that answers ready; later ones are not asked.
bool showFirstReady(HalvornAds& ads, Readiness isReady, Show show) {
    for (const auto& network : ads.networksInOrder()) {
        if ((network.get()->*isReady)(ads)) {
            (network.get()->*show)(ads);
            return true;
        }
    }
    return false;
}

}  // namespace

std::span<const AdNetworkEntry> gameAdNetworks() { return kNetworksInOrder; }

bool HalvornAds::ShowRewardedVideo() {
    return showFirstReady(*this, &AdNetwork::isRewardedReady, &AdNetwork::showRewarded);
}

bool HalvornAds::ShowInterstitial() {
    return showFirstReady(*this, &AdNetwork::isInterstitialReady, &AdNetwork::showInterstitial);
}

void HalvornAds::ShowLoadingBanner() {
    for (const auto& network : networksInOrder()) {
        if (network->showLoadingBanner(*this)) return;
    }
}

void HalvornAds::HideLoadingBanner() {
    for (const auto& network : networksInOrder()) network->hideLoadingBanner(*this);
}

}  // namespace sr::game
