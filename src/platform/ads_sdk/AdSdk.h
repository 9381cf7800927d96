#pragma once
// AdSdk: what every ad network's SDK is, whatever else it offers: the thing
// the app installs under the network's name and the game's code for that
// network finds again by that name. PrimaryAds, SecondaryAds and a further
// network's interface derive from it; a real SDK's wrapper would too.

namespace sr::ads_sdk {

class AdSdk {
public:
    virtual ~AdSdk() = default;
};

}  // namespace sr::ads_sdk
