#pragma once
// The sound subsystem's part of the game's start-up: what the console reads
// and calls in the sound manager, and the `sounds` command over the run's
// audio output. The app creates the AudioService (the recorder headless, the
// sound card in a window) before any scene is built and hands it here.

#include "platform/console/ConsoleFwd.h"

namespace sr {
class AudioService;
}  // namespace sr

namespace sr::game {

void initSound(AudioService& audio, console::Console& console, console::Registry& registry);

// The two halves, one file each.
void registerSoundCommands(AudioService& audio, console::Console& console);  // SoundCommands.cpp
void registerSoundMembers(console::Registry& registry);                      // SoundRegistry.cpp

}  // namespace sr::game
