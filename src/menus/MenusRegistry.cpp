// What the console reaches in the menus: the main menu, mount selection,
// level selection and the loading screen (members for `get` and `--set`,
// operations for `call`).
#include "menus/GunSelection.h"
#include "menus/MountTraitsPanel.h"
#include "menus/LevelSelection.h"
#include "menus/Loading.h"
#include "menus/MainScene.h"
#include "menus/MenusInit.h"
#include "platform/console/Registry.h"
#include "run/LevelCatalogue.h"
#include "run/LevelInfo.h"

namespace sr::game {
namespace {

using console::Registry;
using console::Value;
using console::toValue;

// Copies the level record into a named console value, so what the console gets is a snapshot and
// changing it leaves the run's record alone. Target and total_bullet are read as plain fields, the
// rest through accessors.
Value levelInfoValue(const game::LevelInfo& l) {
    return Value::record({
        {"LevelNum", toValue(l.LevelNum())},
        {"HouseNum", toValue(l.HouseNum())},
        {"EnvironmentNum", toValue(l.environmentNumForInspection())},
        {"Time", toValue(l.Time())},
        {"ObjectiveSummery", toValue(l.ObjectiveSummery())},
        {"KillCounter", toValue(l.KillCounter())},
        {"Target", toValue(l.Target)},
        {"MaxLevel", toValue(l.MaxLevel())},
        {"total_bullet", toValue(l.total_bullet)},
    });
}

// Registers the main menu under the names the console uses. The strings are independent of the C++
// names: renaming a member breaks the build here, but a changed string compiles and silently
// changes what console commands must say.
void registerMainScene(Registry& r) {
    using game::MainScene;
    const char* c = "MainScene";
    // Passed as a function, so the record is read when the function is called and not frozen at
    // registration. It needs no MainScene component, since levelInfo is static.
    r.staticValue("MainScene.levelInfo", [] { return levelInfoValue(*MainScene::levelInfo); });
    r.component<MainScene>(c);
    r.member(c, "Window_Setting", &MainScene::Window_Setting);
    // These two are the objects that carry the switch pictures. Whether music or effects are on
    // lives in the sound sources' enabled flags, so reading these members does not tell.
    r.member(c, "MusicOnOff", &MainScene::MusicOnOff);
    r.member(c, "EffectOnOff", &MainScene::EffectOnOff);
    r.member(c, "OnMusicSprite", &MainScene::OnMusicSprite);
    r.member(c, "OffMusicSprite", &MainScene::OffMusicSprite);
    r.member(c, "OnSoundSprite", &MainScene::OnSoundSprite);
    r.member(c, "OffSoundSprite", &MainScene::OffSoundSprite);
    r.member(c, "Panel_PrivacyPolciy", &MainScene::Panel_PrivacyPolciy);
    r.member(c, "txt_coins", &MainScene::txt_coins);
    // The click handlers read the link strings at the moment of the click: Rateus the store pages,
    // MoreGame the developer pages, Click_Visit the studio page. A value set before the click is
    // therefore the one opened.
    r.member(c, "AndroidStorePage", &MainScene::AndroidStorePage);
    r.member(c, "IosStorePage", &MainScene::IosStorePage);
    r.member(c, "AndroidDeveloperPage", &MainScene::AndroidDeveloperPage);
    r.member(c, "IosDeveloperPage", &MainScene::IosDeveloperPage);
    r.member(c, "StudioWebPage", &MainScene::StudioWebPage);
    // The operations are the menu's own click handlers, so a console call also plays the click
    // sound and, for Play, leaves for mount selection.
    r.operation(c, "Play", &MainScene::Play);
    r.operation(c, "Setting", &MainScene::Setting);
    r.operation(c, "MucisOnOff_Click", &MainScene::MucisOnOff_Click);
    r.operation(c, "EffectOnOff_Click", &MainScene::EffectOnOff_Click);
    r.operation(c, "Click_PrivacyPolicy", &MainScene::Click_PrivacyPolicy);
    r.operation(c, "Click_Accept", &MainScene::Click_Accept);
    r.operation(c, "Click_Visit", &MainScene::Click_Visit);
    r.operation(c, "Rateus", &MainScene::Rateus);
    r.operation(c, "MoreGame", &MainScene::MoreGame);
}

// Registers two components, the mount carousel and the traits panel, each under its own name.
void registerGunSelection(Registry& r) {
    using game::GunSelection;
    const char* c = "GunSelection";
    r.member(c, "AllHorse3d", &GunSelection::AllHorse3d);
    // The counter is private, so no member pointer can be taken here; the getter supplies a value
    // to read, from 1 to 8.
    r.computed<GunSelection>(c, "clickCounter", [](GunSelection& g) { return toValue(g.shownMount()); });
    r.member(c, "btn_play", &GunSelection::btn_play);
    r.member(c, "Panel_Popup", &GunSelection::Panel_Popup);
    r.member(c, "AllHorseLock", &GunSelection::AllHorseLock);
    r.member(c, "txt_coins", &GunSelection::txt_coins);
    r.operation(c, "click_farward", &GunSelection::click_farward);
    r.operation(c, "click_backward", &GunSelection::click_backward);
    // Takes the price as text, just as the control passes it; text that parsePrice rejects ends
    // the call with no purchase.
    r.operation(c, "Click_Unlock_Gun", &GunSelection::Click_Unlock_Gun);
    r.operation(c, "Click_OK", &GunSelection::Click_OK);
    r.operation(c, "Click_Play", &GunSelection::Click_Play);
    r.operation(c, "Click_Back", &GunSelection::Click_Back);

    using game::MountTraitsPanel;
    // The rows below must pass t and not c, or the panel's members would be filed under
    // GunSelection.
    const char* t = "MountTraitsPanel";
    r.computed<MountTraitsPanel>(t, "mount", [](MountTraitsPanel& p) { return toValue(p.shownMount()); });
    r.member(t, "txt_title", &MountTraitsPanel::txt_title);
    r.member(t, "txt_gallop", &MountTraitsPanel::txt_gallop);
    r.member(t, "txt_stamina", &MountTraitsPanel::txt_stamina);
    r.member(t, "txt_noise", &MountTraitsPanel::txt_noise);
    r.member(t, "gallopFill", &MountTraitsPanel::gallopFill);
    r.member(t, "staminaFill", &MountTraitsPanel::staminaFill);
    r.member(t, "noiseFill", &MountTraitsPanel::noiseFill);
}

// Registers the level screen, including one value, content, that is reached through another object
// instead of being a member of the screen.
void registerLevelSelection(Registry& r) {
    using game::LevelSelection;
    const char* c = "LevelSelection";
    r.member(c, "allLevels", &LevelSelection::allLevels);
    r.member(c, "Scroll_Rect", &LevelSelection::Scroll_Rect);
    r.computed<LevelSelection>(c, "content", [](LevelSelection& s) {
        ui::ScrollView* sv = s.Scroll_Rect.get();
        // Without a scroll view this yields an empty reference, so the value can still be asked
        // for in a scene that lacks the strip.
        return toValue(sv ? sv->content : Ref<SceneObject>());
    });
    r.member(c, "txt_coins", &LevelSelection::txt_coins);
    r.operation(c, "Click_Back", &LevelSelection::Click_Back);
    // The level number comes straight from the caller. One outside the catalogue still starts the
    // hunt, with the level record as it was.
    r.operation(c, "Click_Level", &LevelSelection::Click_Level);
}

void registerLoading(Registry& r) {
    using game::Loading;
    // SceneName refers to the run's shared state, so the pending target can be read while no
    // loading screen exists.
    r.staticValue("Loading.SceneName", [] { return toValue(Loading::SceneName); });
    r.component<Loading>("Loading");
    r.member("Loading", "progressFill", &Loading::progressFill);
    r.member("Loading", "txt_tip", &Loading::txt_tip);
    r.member("Loading", "tips", &Loading::tips);
}

}  // namespace

// Registration stores names, member pointers and functions, so no menu component has to exist yet
// when this runs.
void initMenus(Registry& r) {
    // The record's last level is fixed before any scene runs, not only when
    // the main menu first starts: a Play pressed (or a level won) before the
    // menu's first frame would otherwise clamp the unlocked level to 0.
    MainScene::levelInfo->MaxLevel(kLevelCount);
    registerMainScene(r);
    registerGunSelection(r);
    registerLevelSelection(r);
    registerLoading(r);
}

}  // namespace sr::game
