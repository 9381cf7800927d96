// What the console reaches in the ad manager HalvornAds: its editor values
// (also for --set, e.g. HalvornAds.UseNewAdsString=true), its state, the ad
// objects it holds and its public operations.

#include "ads/HalvornAds.h"
#include "ads/AdsInit.h"
#include "platform/console/Registry.h"

namespace sr::console {

// `call HalvornAds.ShowPrimaryBannerAd top mediumRectangle` (or 300x250).
template <>
std::optional<ads_sdk::AdPosition> fromString<ads_sdk::AdPosition>(const std::string& s) {
    using ads_sdk::AdPosition;
    // Matches against the SDK's own toString, so the accepted spelling is exactly what bannerValue
    // prints as "position". A position left out of this list could be printed but not typed.
    for (AdPosition p : {AdPosition::Top, AdPosition::Bottom, AdPosition::TopLeft, AdPosition::TopRight,
                         AdPosition::BottomLeft, AdPosition::BottomRight, AdPosition::Center}) {
        if (s == ads_sdk::toString(p)) return p;
    }
    return std::nullopt;
}

// Tries the two named sizes first, then splits the text as width, x, height. Like the position
// parser, this specialization must stand before the registrations that take an AdSize, since a
// template may not be specialized after its first implicit use.
template <>
std::optional<ads_sdk::AdSize> fromString<ads_sdk::AdSize>(const std::string& s) {
    if (s == "mediumRectangle") return ads_sdk::AdSize::mediumRectangle();
    if (s == "banner") return ads_sdk::AdSize::banner();
    // For "300x250" x is 3, so the parts are "300" and "250". Only a lower-case x separates them.
    auto x = s.find('x');
    if (x == std::string::npos) return std::nullopt;
    // A missing side, as in "300x", gives parseInteger an empty part. The bounds passed here also
    // keep both numbers well inside int for the casts below.
    auto w = parseInteger(std::string_view(s).substr(0, x), 1, 4096);
    auto h = parseInteger(std::string_view(s).substr(x + 1), 1, 4096);
    if (!w || !h) return std::nullopt;
    return ads_sdk::AdSize{static_cast<int>(*w), static_cast<int>(*h)};
}

}  // namespace sr::console

namespace sr::game {

using console::Value;
using console::toValue;
using game::HalvornAds;

namespace {

// Takes a raw pointer so that one helper serves the interstitial, rewarded and app-open holders.
// An empty holder reads as null instead of being dereferenced.
Value fullScreenAdValue(const ads_sdk::FullScreenAd* ad) {
    if (!ad) return Value::of(nullptr);
    return Value::record({{"adUnitId", toValue(ad->adUnitId())}, {"loaded", toValue(ad->isLoaded())}});
}

// The size comes out as an array of width and height in dp, such as [300, 250], not in the 300x250
// form that the parser above reads.
Value bannerValue(const ads_sdk::BannerView* banner) {
    if (!banner) return Value::of(nullptr);
    return Value::record({
        {"adUnitId", toValue(banner->adUnitId())},
        {"position", toValue(std::string(ads_sdk::toString(banner->position())))},
        {"size", Value::of(console::Json::array({banner->size().widthDp, banner->size().heightDp}))},
        {"loaded", toValue(banner->isLoaded())},
    });
}

}  // namespace

// Binds console names to members of HalvornAds, each spelled as in the class. Plain fields go in
// by member pointer, while ad objects and derived answers go through a function that builds a
// value.
void registerAdsMembers(console::Registry& r) {
    const std::string c = "HalvornAds";

    // Editor values.
    r.member(c, "Android_Primary_BannerAdID", &HalvornAds::Android_Primary_BannerAdID);
    r.member(c, "Android_Primary_Interstial_AdID", &HalvornAds::Android_Primary_Interstial_AdID);
    r.member(c, "Android_Primary_RewardedAdID", &HalvornAds::Android_Primary_RewardedAdID);
    r.member(c, "Android_Primary_AppOpenAdID", &HalvornAds::Android_Primary_AppOpenAdID);
    r.member(c, "IOS_Primary_Banner_AdID", &HalvornAds::IOS_Primary_Banner_AdID);
    r.member(c, "IOS_Primary_Interstial_AdID", &HalvornAds::IOS_Primary_Interstial_AdID);
    r.member(c, "IOS_Primary_Rewarded_AdID", &HalvornAds::IOS_Primary_Rewarded_AdID);
    r.member(c, "IOS_Primary_AppOpenAdID", &HalvornAds::IOS_Primary_AppOpenAdID);
    r.member(c, "Android_Secondary_AdID", &HalvornAds::Android_Secondary_AdID);
    r.member(c, "IOS_Secondary_AdID", &HalvornAds::IOS_Secondary_AdID);
    // InitPrimary copies this into the SDK's request configuration once, so a change made after
    // onStart does not reach the SDK.
    r.member(c, "IsForFamily", &HalvornAds::IsForFamily);
    r.member(c, "UseNewAdsString", &HalvornAds::UseNewAdsString);

    // State.
    r.member(c, "secondaryVideoString", &HalvornAds::secondaryVideoString);
    r.member(c, "secondaryRewardedVideoString", &HalvornAds::secondaryRewardedVideoString);
    r.member(c, "IsSecondaryInterstitialAdLoaded", &HalvornAds::IsSecondaryInterstitialAdLoaded);
    r.member(c, "IsSecondaryRewardedAdLoaded", &HalvornAds::IsSecondaryRewardedAdLoaded);
    // onCreate sets this to true, replacing any earlier value. buildRequest reads it afresh, so a
    // later change affects only requests built after it.
    r.member(c, "IsPersonlizedAds", &HalvornAds::IsPersonlizedAds);
    r.member(c, "isShowingAd", &HalvornAds::isShowingAd);
    // While this is true, the next onPause(false) clears it and returns without trying the
    // app-open ad.
    r.member(c, "ComeFromOtherAd", &HalvornAds::ComeFromOtherAd);
    // Moving this back ages the held ad: 14400 seconds before now is exactly 4 hours, which
    // IsAdAvailable already refuses.
    r.member(c, "loadTime", &HalvornAds::loadTime);
    r.computed<HalvornAds>(c, "PrimaryBannerAd", [](HalvornAds& a) { return bannerValue(a.PrimaryBannerAd.get()); });
    r.computed<HalvornAds>(c, "PrimaryInterstitial", [](HalvornAds& a) { return fullScreenAdValue(a.PrimaryInterstitial.get()); });
    r.computed<HalvornAds>(c, "PrimaryRewardBasedVideoAd",
                           [](HalvornAds& a) { return fullScreenAdValue(a.PrimaryRewardBasedVideoAd.get()); });
    // Can show a loaded ad while IsAdAvailable is false, because an expired ad stays in its
    // holder.
    r.computed<HalvornAds>(c, "appOpenAd", [](HalvornAds& a) { return fullScreenAdValue(a.appOpenAd.get()); });
    r.computed<HalvornAds>(c, "IsAdAvailable", [](HalvornAds& a) { return toValue(a.IsAdAvailable()); });
    // An event has no plain value, so its live listener count stands for it. At 0, an earned
    // reward is raised with nobody to receive it.
    r.computed<HalvornAds>(c, "OnRewardedVideoLoadedSuccfully", [](HalvornAds& a) {
        return toValue(static_cast<long long>(a.OnRewardedVideoLoadedSuccfully.liveListenerCount()));
    });
    // A static, so no manager is needed to read it: it is null before onCreate claims it and again
    // after that manager's onDestroy.
    r.staticValue("HalvornAds.instance", [] { return toValue(HalvornAds::instance); });

    // Operations, as the rest of the game calls them.
    r.operation(c, "IsPrimaryInterstitialLoaded", &HalvornAds::IsPrimaryInterstitialLoaded);
    r.operation(c, "showPrimaryInterstitialAd", &HalvornAds::showPrimaryInterstitialAd);
    r.operation(c, "IsPrimaryRewardedVideoLoaded", &HalvornAds::IsPrimaryRewardedVideoLoaded);
    r.operation(c, "ShowPrimaryRewardeVideoAd", &HalvornAds::ShowPrimaryRewardeVideoAd);
    r.operation(c, "RequestPrimaryInterstitialAds", &HalvornAds::RequestPrimaryInterstitialAds);
    r.operation(c, "RequestPrimaryRewardBasedVideo", &HalvornAds::RequestPrimaryRewardBasedVideo);
    // The text arguments of this and ShowPrimaryBannerAd are why the two fromString
    // specializations above exist.
    r.operation(c, "RequestPrimaryBanner", &HalvornAds::RequestPrimaryBanner);
    r.operation(c, "ShowPrimaryBannerAd", &HalvornAds::ShowPrimaryBannerAd);
    r.operation(c, "HidePrimaryBannerAd", &HalvornAds::HidePrimaryBannerAd);
    r.operation(c, "ShowSecondaryinterstitialAd", &HalvornAds::ShowSecondaryinterstitialAd);
    r.operation(c, "IsSecondaryInterstitialLoaded", &HalvornAds::IsSecondaryInterstitialLoaded);
    r.operation(c, "IsSecondaryRewardedVideoLoaded", &HalvornAds::IsSecondaryRewardedVideoLoaded);
    r.operation(c, "ShowSecondaryRewardedVideo", &HalvornAds::ShowSecondaryRewardedVideo);
    // Returns at once while a fresh ad is held, so repeated calls then request nothing.
    r.operation(c, "LoadAppOpenAd", &HalvornAds::LoadAppOpenAd);
    // Skips the ComeFromOtherAd check, which sits in onPause. It can still do nothing with
    // IsAdAvailable true and isShowingAd false, when an earlier show awaits its answer.
    r.operation(c, "ShowAdIfAvailable", &HalvornAds::ShowAdIfAvailable);
}

}  // namespace sr::game
