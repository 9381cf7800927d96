// The sound manager as content: the nine clips of the game and its two
// sources. The music source loops "BgMusic_1" at half volume and starts by
// itself whenever it becomes enabled (no code starts the music); the effects
// source fires one-shots at full volume. Both start enabled.
#include "content/Scenes.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/ClipNames.h"
#include "platform/core/SceneObject.h"
#include "sound/SoundManager.h"

namespace sr::content {

void buildSoundManager() {
    auto root = SceneObject::create("SoundManager");
    // The manager before its sources: a copy made on entering a scene again
    // destroys itself in its onCreate, before either source can wake and play.
    auto* manager = root->addComponent<game::SoundManager>();
    manager->BtnClick = AudioService::clip(clipnames::kBtnClick);
    manager->BgMusic_1 = AudioService::clip(clipnames::kBgMusic1);
    manager->type_1 = AudioService::clip(clipnames::kType1);
    manager->type_2 = AudioService::clip(clipnames::kType2);
    manager->unlock = AudioService::clip(clipnames::kUnlock);
    manager->CoinsCollect = AudioService::clip(clipnames::kCoinsCollect);
    manager->shoot_slow = AudioService::clip(clipnames::kShootSlow);
    manager->bloodHit = AudioService::clip(clipnames::kBloodHit);
    manager->ArrowThrow = AudioService::clip(clipnames::kArrowThrow);

    auto effects = SceneObject::create("sourceEffect", root.get());
    auto* effect = effects->addComponent<SoundSource>();
    effect->setSourceName("effect");
    effect->setVolume(1.0f);
    manager->sourceEffect = Ref<SoundSource>(effect);

    auto musicObject = SceneObject::create("sourceMusic", root.get());
    auto* music = musicObject->addComponent<SoundSource>();
    music->setSourceName("music");
    music->setClip(manager->BgMusic_1);
    music->setLoop(true);
    music->setVolume(0.5f);
    music->setPlayOnEnable(true);
    manager->sourceMusic = Ref<SoundSource>(music);
}

}  // namespace sr::content
