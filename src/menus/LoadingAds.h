#pragma once
// LoadingAds: what the loading screen asks of the ad manager, in one place.
//
// The loading screen shows the between-screens banner (top, medium
// rectangle) and at most one interstitial, preferring the primary network.
// These calls go to the ad manager's single instance (HalvornAds); without
// one (a scene built without the managers) nothing is shown and nothing is
// ready.

namespace sr::game::loading_ads {

/// ShowPrimaryBannerAd(top, medium rectangle).
void showBanner();
/// Hides the banner view if one exists (it stays, for the next loading screen).
void hideBannerIfAny();
bool isPrimaryInterstitialLoaded();
void showPrimaryInterstitial();
/// The secondary network's flag, read as a field.
bool isSecondaryInterstitialLoaded();
void showSecondaryInterstitial();

}  // namespace sr::game::loading_ads
