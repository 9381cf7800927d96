#pragma once
// SoundManager: the one component that makes the game's sounds.
//
// It owns the game's clips and two sound sources: `sourceEffect` fires every
// effect as an overlapping one-shot, `sourceMusic` loops the background music
// and starts it by itself whenever it becomes enabled. The music and effects
// switches are nothing but the enabled flags of these two sources: nothing is
// stored, so a new run of the app starts with the sources as the scene makes
// them.
//
// One instance lives for the whole run: the first one created becomes
// `instance` and is kept across scene loads; a copy made when its scene is
// entered again destroys itself before any of its sources wakes up. Every
// screen reaches it through `RunServices::sound` (the game folders) or
// `instance`. Main thread only.

#include "platform/audio/AudioClip.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "run/RunState.h"
#include "run/SoundCues.h"

namespace sr::game {

class SoundManager : public ComponentOf<SoundManager>, public SoundCues {
public:
    /// The surviving instance; null until the first one is created.
    static inline SoundManager*& instance = RunState::current().slot<SoundManager*>();   // run state

    // --- editor values: clips and sources, assigned by the scene ---------------------
    ClipRef BtnClick;       ///< button click
    ClipRef BgMusic_1;      ///< background music (loops)
    ClipRef type_1;         ///< first typing tick
    ClipRef type_2;         ///< second typing tick
    ClipRef unlock;         ///< a mount has been bought
    ClipRef CoinsCollect;   ///< coins received
    ClipRef shoot_slow;     ///< the slow-motion shot
    ClipRef bloodHit;       ///< an animal is hit and killed
    ClipRef ArrowThrow;     ///< an arrow leaves the bow
    Ref<SoundSource> sourceEffect;   ///< effects, as overlapping one-shots
    Ref<SoundSource> sourceMusic;    ///< the music, one clip at a time
    void visitRefs(RefVisitor& v) override { v(sourceEffect); v(sourceMusic); }

    // --- play operations -----------------------------------------------------------
    void Play_BtnClick() override;
    /// Music: looping on, the music clip, played from its start.
    void Play_BgMusic_1();
    void Play_PlayType_1() override;
    void Play_PlayType_2() override;
    void Play_unlock() override;
    void Play_CoinsCollect() override;
    void Play_Shoot_slow() override;
    void Play_BloodHit() override;
    void Play_ArrowThrow() override;
    SoundSource* musicSource() override { return sourceMusic.get(); }
    SoundSource* effectSource() override { return sourceEffect.get(); }

    // --- lifecycle -------------------------------------------------------------------
    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

private:
    void playEffect(const ClipRef& clip);
    /// Hub listeners: the effects and music switches raised as events.
    void flipEffects();
    void flipMusic();
};

}  // namespace sr::game
