#pragma once
// The menus' sounds, through the one sound manager. It exists from the first
// scene on; should it be missing (a scene built without the managers) a
// screen stays silent instead of failing.

#include "sound/SoundManager.h"

namespace sr::game::menu_sounds {

inline void click() {
    if (SoundManager* s = SoundManager::instance) s->Play_BtnClick();
}
inline void tick() {
    if (SoundManager* s = SoundManager::instance) s->Play_PlayType_1();
}
inline void unlocked() {
    if (SoundManager* s = SoundManager::instance) s->Play_unlock();
}

}  // namespace sr::game::menu_sounds
