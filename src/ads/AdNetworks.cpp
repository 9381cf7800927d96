/*
 * Keeps three process-wide pointers that install sets and uninstall clears together. They are
 * borrowed, never deleted here, so the installed objects must outlive their use, and callers of
 * the getters must expect null before install and after uninstall.
 */
#include "ads/AdNetworks.h"

namespace sr::game {
namespace {
ads_sdk::PrimaryAds* g_primary = nullptr;
ads_sdk::SecondaryAds* g_secondary = nullptr;
const ads_sdk::WallClock* g_clock = nullptr;
}  // namespace

void AdNetworks::install(ads_sdk::PrimaryAds& primary, ads_sdk::SecondaryAds& secondary,
                         const ads_sdk::WallClock& utcClock) {
    g_primary = &primary;
    g_secondary = &secondary;
    g_clock = &utcClock;
}

void AdNetworks::uninstall() {
    g_primary = nullptr;
    g_secondary = nullptr;
    g_clock = nullptr;
}

ads_sdk::PrimaryAds* AdNetworks::primary() { return g_primary; }
ads_sdk::SecondaryAds* AdNetworks::secondary() { return g_secondary; }
const ads_sdk::WallClock* AdNetworks::utcClock() { return g_clock; }

}  // namespace sr::game
