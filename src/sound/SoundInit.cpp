/*
 * Registers the sound manager's console members, then the `sounds` command.
 */
#include "sound/SoundInit.h"

namespace sr::game {

void initSound(AudioService& audio, console::Console& console, console::Registry& registry) {
    registerSoundMembers(registry);
    registerSoundCommands(audio, console);
}

}  // namespace sr::game
