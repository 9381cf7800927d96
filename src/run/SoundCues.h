#pragma once
// SoundCues: the game's sounds as every screen asks for them. The sound
// manager (sound/) plays them; screens never need to know who does.

namespace sr {
class SoundSource;
}

namespace sr::game {

class SoundCues {
public:
    virtual ~SoundCues() = default;

    virtual void Play_BtnClick() = 0;
    virtual void Play_PlayType_1() = 0;   ///< first typing tick
    virtual void Play_PlayType_2() = 0;   ///< second typing tick
    virtual void Play_unlock() = 0;
    virtual void Play_CoinsCollect() = 0;
    virtual void Play_Shoot_slow() = 0;
    virtual void Play_BloodHit() = 0;
    virtual void Play_ArrowThrow() = 0;
    /// The two long-lived sources (the music and effects switches are their
    /// enabled flags; the music's fades act on its volume); null when missing.
    virtual SoundSource* musicSource() = 0;
    virtual SoundSource* effectSource() = 0;
};

}  // namespace sr::game
