// What the console reaches in the sound manager, and the facets of a sound
// source (`enabled`, `volume`, `clip`, `playing`) in every object's JSON.
#include "platform/audio/SoundSource.h"
#include "platform/console/Registry.h"
#include "sound/SoundInit.h"
#include "sound/SoundManager.h"

namespace sr::game {
namespace {

using console::Json;
using console::Registry;
using console::toValue;
using game::SoundManager;

// An unassigned clip reads as null, so calling name() on an empty reference is avoided.
console::Value clipName(const ClipRef& clip) {
    return clip ? toValue(clip->name()) : console::Value::of(nullptr);
}

// The lambda captures the member pointer by value, because it runs after this function has
// returned. The clip is looked up at each read, so a clip assigned later shows up too.
void addClip(Registry& r, const char* name, ClipRef SoundManager::*field) {
    r.computed<SoundManager>("SoundManager", name, [field](SoundManager& s) { return clipName(s.*field); });
}

// Adds its keys only to objects that have a SoundSource; the others keep their JSON unchanged. The
// clip is null while the source has none.
void soundSourceFacets(SceneObject& o, Component*, Json& j) {
    auto* s = o.getComponent<SoundSource>();
    if (!s) return;
    j["enabled"] = s->enabled();
    j["volume"] = console::floatJson(s->volume());
    j["clip"] = s->clip() ? Json(s->clip()->name()) : Json(nullptr);
    j["playing"] = s->isPlaying();
}

}  // namespace

// Clips are exposed as computed names, while the two sources are registered as the member
// references themselves. The operations bind the same methods the screens call, so an effect
// started from the console also follows the effects switch.
void registerSoundMembers(Registry& r) {
    const char* c = "SoundManager";
    addClip(r, "BtnClick", &SoundManager::BtnClick);
    addClip(r, "BgMusic_1", &SoundManager::BgMusic_1);
    addClip(r, "type_1", &SoundManager::type_1);
    addClip(r, "type_2", &SoundManager::type_2);
    addClip(r, "unlock", &SoundManager::unlock);
    addClip(r, "CoinsCollect", &SoundManager::CoinsCollect);
    addClip(r, "shoot_slow", &SoundManager::shoot_slow);
    addClip(r, "bloodHit", &SoundManager::bloodHit);
    addClip(r, "ArrowThrow", &SoundManager::ArrowThrow);
    r.member(c, "sourceEffect", &SoundManager::sourceEffect);
    r.member(c, "sourceMusic", &SoundManager::sourceMusic);
    // Read through a lambda at each request: the instance is null until the first manager is
    // created and again after it is destroyed.
    r.staticValue("SoundManager.instance", [] { return toValue(SoundManager::instance); });
    r.operation(c, "Play_BtnClick", &SoundManager::Play_BtnClick);
    r.operation(c, "Play_BgMusic_1", &SoundManager::Play_BgMusic_1);
    r.operation(c, "Play_PlayType_1", &SoundManager::Play_PlayType_1);
    r.operation(c, "Play_PlayType_2", &SoundManager::Play_PlayType_2);
    r.operation(c, "Play_unlock", &SoundManager::Play_unlock);
    r.operation(c, "Play_CoinsCollect", &SoundManager::Play_CoinsCollect);
    r.operation(c, "Play_Shoot_slow", &SoundManager::Play_Shoot_slow);
    r.operation(c, "Play_BloodHit", &SoundManager::Play_BloodHit);
    r.operation(c, "Play_ArrowThrow", &SoundManager::Play_ArrowThrow);
    r.addFacetProvider(soundSourceFacets);
}

}  // namespace sr::game
