// The sound manager as content: the nine clips of the game and its two
// sources. The music source loops "BgMusic_1" at half volume and starts by
// itself whenever it becomes enabled (no code starts the music); the effects
// source fires one-shots at full volume. Both start enabled.
//
// The hunt's soundscape: the ambience bed, the call of every species that
// has one in the species table, and the arrow's strike, heard by the play camera
// and the kill camera (whichever shows), with the horses' hooves on the
// effects switch too.
#include "content/Scenes.h"
#include "content/scenes/HuntScene.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/ClipNames.h"
#include "platform/core/SceneObject.h"
#include "run/SpeciesTable.h"
#include "sound/SoundManager.h"
#include "sound/Soundscape.h"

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

void buildSoundscape(const HuntWorld& world) {
    for (const Ref<SceneObject>& camera : {world.freeCamera, world.bulletCamera})
        if (SceneObject* c = camera.get()) c->addComponent<AudioListener>();

    auto root = SceneObject::create("Soundscape");
    auto* scape = root->addComponent<game::Soundscape>();
    scape->ambience = AudioService::clip(clipnames::kSavannaAmbience);
    scape->arrowImpact = AudioService::clip(clipnames::kArrowImpact);
    for (const game::SpeciesRow& row : game::kSpeciesTable) {   // every species with a call of its own
        if (!row.callClip.empty())
            scape->calls.push_back({std::string(row.name), AudioService::clip(row.callClip)});
        else if (!row.hunterCallClip.empty())
            scape->calls.push_back({std::string(row.name), AudioService::clip(row.hunterCallClip), true});
    }

    auto ambienceObject = SceneObject::create("sourceAmbience", root.get());
    auto* ambience = ambienceObject->addComponent<SoundSource>();
    ambience->setSourceName("ambience");
    ambience->setEnabled(false);   // the soundscape starts it, on the effects switch
    scape->sourceAmbience = Ref<SoundSource>(ambience);

    auto worldObject = SceneObject::create("sourceWorld", root.get());
    auto* placed = worldObject->addComponent<SoundSource>();
    placed->setSourceName("world");
    // Calls carry across the plain: a herd 60 m off is still heard, faintly.
    placed->setFalloff({8.0f, 200.0f});
    scape->sourceWorld = Ref<SoundSource>(placed);

    for (const Ref<SceneObject>& horse : world.horses)
        if (SceneObject* h = horse.get())
            if (auto* hooves = h->getComponent<SoundSource>()) scape->effectsFollowers.emplace_back(hooves);
}

}  // namespace sr::content
