#include "sound/SoundManager.h"

#include "platform/core/SceneObject.h"
#include "run/EventManager.h"
#include "run/RunServices.h"

namespace sr::game {

void SoundManager::onCreate() {
    if (instance != nullptr && instance != this) {
        // A copy from entering the first scene again: it takes no part. Its
        // object is marked at once, so its own sources never wake up.
        SceneObject::destroy(&object());
        return;
    }
    instance = this;
    RunServices::sound = this;
    object().keepAcrossScenes();
}

void SoundManager::onStart() {
    if (instance != this || EventManager::instance == nullptr) return;
    EventManager::instance->OnSoundOnOff.addListener(this, &SoundManager::flipEffects);
    EventManager::instance->OnMusicOnOff.addListener(this, &SoundManager::flipMusic);
}

void SoundManager::onDestroy() {
    if (instance != this) return;
    instance = nullptr;
    RunServices::sound = nullptr;
}

void SoundManager::flipEffects() {
    if (SoundSource* s = sourceEffect.get()) s->setEnabled(!s->enabled());
}

void SoundManager::flipMusic() {
    SoundSource* s = sourceMusic.get();
    if (!s) return;
    s->setEnabled(!s->enabled());
    // From the start of the clip; a source the flip just disabled stays silent.
    s->play();
}

void SoundManager::playEffect(const ClipRef& clip) {
    // A disabled source records the start as inaudible and plays nothing.
    if (SoundSource* s = sourceEffect.get()) s->playOneShot(clip, 1.0f);
}

void SoundManager::Play_BtnClick() { playEffect(BtnClick); }
void SoundManager::Play_PlayType_1() { playEffect(type_1); }
void SoundManager::Play_PlayType_2() { playEffect(type_2); }
void SoundManager::Play_unlock() { playEffect(unlock); }
void SoundManager::Play_CoinsCollect() { playEffect(CoinsCollect); }
void SoundManager::Play_Shoot_slow() { playEffect(shoot_slow); }
void SoundManager::Play_BloodHit() { playEffect(bloodHit); }
void SoundManager::Play_ArrowThrow() { playEffect(ArrowThrow); }

void SoundManager::Play_BgMusic_1() {
    SoundSource* s = sourceMusic.get();
    if (!s) return;
    s->setLoop(true);
    s->setClip(BgMusic_1);
    s->play();
}

}  // namespace sr::game
