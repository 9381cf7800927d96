#include "menus/MainScene.h"

#include "menus/Loading.h"
#include "menus/MenuSounds.h"
#include "platform/audio/SoundSource.h"
#include "platform/device/Device.h"
#include "platform/settings/BrowserStorage.h"
#include "platform/settings/PrefsStore.h"
#include "platform/settings/UnsavedFiles.h"
#include "platform/ui/Widget.h"
#include "run/LevelCatalogue.h"
#include "run/SceneNames.h"
#include "run/StoredKeys.h"

namespace sr::game {
namespace {

SoundSource* musicSource() {
    return RunServices::sound ? RunServices::sound->musicSource() : nullptr;
}
SoundSource* effectSource() {
    return RunServices::sound ? RunServices::sound->effectSource() : nullptr;
}
bool sounding(SoundSource* s) { return s && s->isActiveAndEnabled(); }

void flip(SoundSource* s) {
    if (s) s->setEnabled(!s->enabled());
}

void setPicture(const Ref<SceneObject>& target, const std::string& sprite) {
    if (SceneObject* o = target.get())
        if (auto* image = o->getComponent<ui::Image>()) image->sprite = sprite;
}

void setShown(const Ref<SceneObject>& target, bool shown) {
    if (SceneObject* o = target.get()) o->setActive(shown);
}

}  // namespace

void MainScene::onStart() {
    levelInfo->MaxLevel(kLevelCount);
    if (ui::Text* t = txt_coins.get())
        t->text = std::to_string(Prefs::get().getInt(keys::kTotalCoins, keys::kTotalCoinsDefault));
    Device::setScreenNeverSleeps(true);
    showMusicState();
    showEffectsState();
    refreshProgressNotSavedLine();
}

void MainScene::onUpdate() { refreshProgressNotSavedLine(); }

// Shown while a change is not on disk: the store cannot write (read-only),
// or a write was refused (a full disk) and is held until there is room, in
// the progress store or the options file beside it; in a browser, also while
// the page's saves fail (storage blocked, full or cleared) and are retried.
void MainScene::refreshProgressNotSavedLine() {
    const bool notSaved = Prefs::get().progressCannotBeSaved() || settings::UnsavedFiles::any() ||
                          settings::browserSavesFailing();
    if (!notSaved && !progressLineMade_) return;  // the usual frame: nothing to look up
    progressLineMade_ = true;
    ui::Text* coins = txt_coins.get();
    SceneObject* line = coins ? coins->object().findChild(kProgressNotSavedName) : nullptr;
    if (notSaved && !line) showProgressNotSavedLine();
    else if (line && line->activeSelf() != notSaved) line->setActive(notSaved);
}

// The store reads the player's progress but cannot write it (a read-only
// data dir, a full disk): the run plays on, and the menu says that its
// changes may not last. The line hangs under the coin box, drawn with it and beneath every
// panel that opens later.
void MainScene::showProgressNotSavedLine() {
    ui::Text* coins = txt_coins.get();
    if (!coins || coins->object().findChild(kProgressNotSavedName)) return;
    auto line = SceneObject::create(kProgressNotSavedName, &coins->object());
    auto* widget = line->addComponent<ui::Widget>();
    widget->size = {1400.0f, 44.0f};
    line->transform().setLocalPosition({485.0f, -85.0f, 0.0f});  // left edge under the coin box's
    auto* text = line->addComponent<ui::Text>();
    text->text = kProgressNotSavedText;
    text->fontSize = 30.0f;
    text->color = {0.55f, 0.12f, 0.08f, 1.0f};
    text->bold = true;
    text->align = ui::TextAlign::Left;
}

void MainScene::showMusicState() {
    setPicture(MusicOnOff, sounding(musicSource()) ? OnMusicSprite : OffMusicSprite);
}

void MainScene::showEffectsState() {
    setPicture(EffectOnOff, sounding(effectSource()) ? OnSoundSprite : OffSoundSprite);
}

void MainScene::Play() {
    menu_sounds::click();
    Loading::GoTo(scenes::kMountSelection);
}

void MainScene::Setting() {
    menu_sounds::click();
    if (SceneObject* w = Window_Setting.get()) w->setActive(!w->activeSelf());
}

void MainScene::MucisOnOff_Click() {
    menu_sounds::click();
    flip(musicSource());
    showMusicState();
}

void MainScene::EffectOnOff_Click() {
    // The click comes first, so it still sounds with the effects' old state.
    menu_sounds::click();
    flip(effectSource());
    showEffectsState();
}

void MainScene::Click_PrivacyPolicy() {
    menu_sounds::click();
    setShown(Panel_PrivacyPolciy, true);
}

void MainScene::Click_Accept() {
    menu_sounds::click();
    setShown(Panel_PrivacyPolciy, false);  // nothing is recorded
}

void MainScene::Click_Visit() {
    menu_sounds::click();
    Device::openUrl(StudioWebPage);
}

void MainScene::Rateus() {
    menu_sounds::click();
    if (Device::platform() == RuntimePlatform::Android) Device::openUrl(AndroidStorePage);
    else if (Device::platform() == RuntimePlatform::IPhone) Device::openUrl(IosStorePage);
}

void MainScene::MoreGame() {
    menu_sounds::click();
    if (Device::platform() == RuntimePlatform::Android) Device::openUrl(AndroidDeveloperPage);
    else if (Device::platform() == RuntimePlatform::IPhone) Device::openUrl(IosDeveloperPage);
}

}  // namespace sr::game
