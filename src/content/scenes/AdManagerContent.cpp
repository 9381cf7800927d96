// The ad manager as placed in every scene, with its editor values: the ad
// unit ids of the primary network, the secondary network's game ids and the
// two switches. Only the first copy lives; the others destroy themselves.
#include "ads/HalvornAds.h"
#include "content/Scenes.h"
#include "platform/core/SceneObject.h"

namespace sr::content {

void buildAdManager() {
    auto object = SceneObject::create("HalvornAds");
    auto* ads = object->addComponent<game::HalvornAds>();
    ads->Android_Primary_BannerAdID = "savanna-rider/android/primary/banner";
    ads->Android_Primary_Interstial_AdID = "savanna-rider/android/primary/interstitial";
    ads->Android_Primary_RewardedAdID = "savanna-rider/android/primary/rewarded";
    ads->Android_Primary_AppOpenAdID = "savanna-rider/android/primary/app-open";
    ads->IOS_Primary_Banner_AdID = "savanna-rider/ios/primary/banner";
    ads->IOS_Primary_Interstial_AdID = "savanna-rider/ios/primary/interstitial";
    ads->IOS_Primary_Rewarded_AdID = "savanna-rider/ios/primary/rewarded";
    ads->IOS_Primary_AppOpenAdID = "savanna-rider/ios/primary/app-open";
    ads->Android_Secondary_AdID = "savanna-rider-android";
    ads->IOS_Secondary_AdID = "savanna-rider-ios";
    ads->IsForFamily = false;
    ads->UseNewAdsString = false;
}

}  // namespace sr::content
