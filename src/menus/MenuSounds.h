#pragma once
// The menus' sounds, through the one sound manager. It exists from the first
// scene on; should it be missing (a scene built without the managers) a
// screen stays silent instead of failing.

#include "run/RunServices.h"

namespace sr::game::menu_sounds {

inline void click() {
    if (SoundCues* s = RunServices::sound) s->Play_BtnClick();
}
inline void tick() {
    if (SoundCues* s = RunServices::sound) s->Play_PlayType_1();
}
inline void unlocked() {
    if (SoundCues* s = RunServices::sound) s->Play_unlock();
}

}  // namespace sr::game::menu_sounds
