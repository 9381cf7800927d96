// Rewarded extras: when the clock or the bullets run out the hunt offers a
// rewarded video for the level's full time or full bullets again; declining
// fails the level.
#include <limits>

#include "hunt/Gameplay.h"
#include "run/LevelInfo.h"
#include "run/RunServices.h"

namespace sr::game {
namespace {

constexpr const char* kTimeCaller = "time";
constexpr const char* kBulletCaller = "bullet";

void setShown(const Ref<SceneObject>& object, bool shown) {
    if (SceneObject* o = object.get()) o->setActive(shown);
}

void setShown(SceneObject* object, bool shown) {
    if (object) object->setActive(shown);
}

void setText(ui::Text* widget, std::string text) {
    if (widget) widget->text = std::move(text);
}

LevelInfo& level() { return runLevel(); }

}  // namespace

// [SECTION] Opening the offers ------------------------------------------------------------

std::string Gameplay::extraTimeText(float levelSeconds) {
    const int minutes = static_cast<int>(levelSeconds / 60.0f);  // the fraction is cut off
    return "watch ad & get " + std::to_string(minutes) + " minute extra";
}

std::string Gameplay::extraBulletText(std::int32_t bullets) {
    return "Get " + std::to_string(bullets) + " extra Bullet";
}

ui::Text* Gameplay::descriptionOf(SceneObject* panel) {
    SceneObject* window = panel ? panel->findChild("window") : nullptr;
    SceneObject* description = window ? window->findChild("description") : nullptr;
    return description ? description->getComponent<ui::Text>() : nullptr;
}

void Gameplay::Show_GetMoreTime_RewardedVideo() {
    if (huntOver()) return;  // a failed or completed hunt offers nothing more
    clickSound();
    setText(descriptionOf(Panel_Rewarded_Timeout.get()), extraTimeText(level().Time()));
    setShown(Panel_Rewarded_Timeout, true);
}

void Gameplay::Show_GetMoreBullet_RewardedVideo() {
    if (huntOver()) return;
    clickSound();
    setText(descriptionOf(Panel_Rewarded_Bullet.get()), extraBulletText(level().total_bullet));
    setShown(Panel_Rewarded_Bullet, true);  // the clock is not stopped
}

// [SECTION] Watch and cross buttons ---------------------------------------------------------

void Gameplay::click_Rewarded_Time(ui::Text* description) {
    rewardCaller = kTimeCaller;
    requestVideo(description);
}

void Gameplay::click_Rewarded_Bullet(ui::Text* description) {
    rewardCaller = kBulletCaller;
    requestVideo(description);
}

void Gameplay::requestVideo(ui::Text* description) {
    AdOffers* ads = RunServices::ads;
    if (!ads || !ads->ShowRewardedVideo()) setText(description, kAdsNotAvailableText);  // the offer stays open
}

void Gameplay::Click_Cross_Time(SceneObject* panel) {
    clickSound();
    setShown(panel, false);
    endHunt(Panel_Failed);  // the clock stays stopped at 0
}

void Gameplay::Click_Cross_Bullet(SceneObject* panel) {
    clickSound();
    setShown(panel, false);
    endHunt(Panel_Failed);  // the clock stops where it is: no time offer opens over the failed panel
}

// [SECTION] The reward ------------------------------------------------------------------------

void Gameplay::OnRewardedVideoWatched() {
    if (huntOver()) return;  // nothing to go on with: the clock stays stopped
    if (rewardCaller == kBulletCaller) {
        rewardCaller.clear();
        constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
        const std::int32_t extra = level().total_bullet;
        bullet_counter = extra > 0 && bullet_counter > kMax - extra ? kMax : bullet_counter + extra;
        showBulletCount();
        timerIsRunning = true;
        setShown(Panel_Rewarded_Bullet, false);
    } else if (rewardCaller == kTimeCaller) {
        // The offer opens only with the clock at 0, so it restarts at exactly
        // the level's time. `rewardCaller` keeps "time".
        timeRemaining += level().Time();
        setShown(Panel_Rewarded_Timeout, false);
        timerIsRunning = true;
    }
}

}  // namespace sr::game
