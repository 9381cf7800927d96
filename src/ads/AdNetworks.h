#pragma once
// AdNetworks: which ad SDKs the ad manager drives. The app installs them
// (the offline simulation, or a real SDK behind the same interfaces) before
// the first scene and removes them at shutdown, after the SDK threads have
// been joined. With nothing installed the manager stays idle: every readiness
// query answers false and nothing is requested. Main thread only.

namespace sr::ads_sdk {
class PrimaryAds;
class SecondaryAds;
class WallClock;
}  // namespace sr::ads_sdk

namespace sr::game {

class AdNetworks {
public:
    static void install(ads_sdk::PrimaryAds& primary, ads_sdk::SecondaryAds& secondary,
                        const ads_sdk::WallClock& utcClock);
    static void uninstall();

    static ads_sdk::PrimaryAds* primary();
    static ads_sdk::SecondaryAds* secondary();
    /// The UTC wall clock the ads' freshness is measured on (null when none).
    static const ads_sdk::WallClock* utcClock();
};

}  // namespace sr::game
